#!/usr/bin/env bash
# --check through the real binary: the shipped game folder loads without a message (exit 0);
# copies of it broken one way each, and in all ways at once, print exactly the lines of their
# faults, each after the file being checked, and exit 1. Nothing is played: no tick runs, no
# display is needed, nothing is written into the game folder.
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

# check NAME DIR: runs --check on DIR without a display; output (both streams) in NAME.out.
check() {
  env -u DISPLAY "$bin" --check --dir "$2" --state-log "$work/$1.states" >"$work/$1.out" 2>&1
  echo $? >"$work/$1.rc"
  if grep -qv '^#' "$work/$1.states"; then fail "$1: logic ticks ran"; fi
}

# The shipped folder, checked in place: silent, exit 0, and left as it was.
ls -lR "$src/game" >"$work/listing.before"
check shipped "$src/game"
[ "$(cat "$work/shipped.rc")" = 0 ] || fail "shipped: exit code $(cat "$work/shipped.rc")"
[ -s "$work/shipped.out" ] && fail "shipped: printed $(head -5 "$work/shipped.out")"
ls -lR "$src/game" >"$work/listing.after"
cmp -s "$work/listing.before" "$work/listing.after" || fail "shipped: --check changed the game folder"

# The number of the first line of a shipped file that reads exactly TEXT: line_of FILE TEXT.
line_of() { grep -n -m1 -x -F -- "$2" "$src/game/$1" | cut -d: -f1; }
box1=$(line_of chars/kestra/kestra.air ' Clsn2[1] = -22, -47, 22, 3')
box2=$(line_of chars/kestra/kestra.air ' Clsn2[1] = -23, -47, 21, 3')
[ -n "$box1" ] && [ -n "$box2" ] || fail "kestra.air no longer has the box lines the cases break"

# The faults: NAME, the sed edits ("FILE:SCRIPT", in the copy, one a line), the lines expected
# in order.
# A missing sprite archive is reported twice: by the roster (the portraits) and by the fight load.
names=() edits=() expected=()
add_case() { names+=("$1"); edits+=("$2"); expected+=("$3"); }
add_case bad_config 'data/vostri.cfg:s/^Life = 100 /Life = abc /' \
  "vostri: data/vostri.cfg: error: LIFE value in configuration file [OPTIONS] is not an integer"
add_case missing_motif_sounds 'data/system.def:s/^snd = system.snd/snd = lost.snd/' \
  "vostri: data/system.def: Can't find file: data/lost.snd"
add_case missing_character 'data/select.def:s/^gorran$/gorran\nghost/' \
  "vostri: data/select.def: Can't find character file chars/ghost/ghost.def"
add_case missing_stage_file 'data/select.def:s|^stages/temple.def$|stages/temple.def\nstages/nowhere.def|' \
  "vostri: data/select.def: Can't find stage file stages/nowhere.def"
add_case missing_hud_effects 'data/fight.def:s/^fightfx.sff = fightfx.sff/fightfx.sff = lostfx.sff/' \
  "vostri: data/fight.def: Can't find file: data/lostfx.sff"
add_case bad_box_line 'chars/kestra/kestra.air:0,/^ Clsn2\[1\] = -22, -47, 22, 3$/s// Clsn2[1] = -22, -47, x, 3/' \
  "vostri: chars/kestra/kestra.def: error: bad collision box in chars/kestra/kestra.air line $box1: Clsn2[1] = -22, -47, x, 3"
# A character in several cells (by both of its roster names) is checked once.
add_case bad_box_line_in_three_cells 'data/select.def:s/^gorran$/gorran\nkestra\nkestra\/kestra.def/
chars/kestra/kestra.air:0,/^ Clsn2\[1\] = -23, -47, 21, 3$/s// Clsn2[1] = -23, -47, 21, y/' \
  "vostri: chars/kestra/kestra.def: error: bad collision box in chars/kestra/kestra.air line $box2: Clsn2[1] = -23, -47, 21, y"
add_case missing_common_states 'chars/kestra/kestra.def:s/^stcommon = common.cns/stcommon = lost.cns/' \
  "vostri: chars/kestra/kestra.def: Can't find file: data/lost.cns"
add_case missing_commands 'chars/kestra/kestra.def:s/^cmd = kestra.cmd/cmd = lost.cmd/' \
  "vostri: chars/kestra/kestra.def: Can't find file: chars/kestra/lost.cmd"
add_case missing_animations 'chars/gorran/gorran.def:s/^anim = gorran.air/anim = lost.air/' \
  "vostri: chars/gorran/gorran.def: Can't find file: chars/gorran/lost.air"
# The roster reads its names inside chars/: a line that names the folder itself is told so.
add_case roster_line_with_folder 'data/select.def:s/^gorran$/gorran\nchars\/kestra\/kestra.def/' \
  "vostri: data/select.def: Can't find character file chars/chars/kestra/kestra.def: roster names are read inside chars/, so write kestra/kestra.def, not chars/kestra/kestra.def"
add_case bad_trigger 'chars/kestra/kestra.cns:0,/^trigger1 = /s//trigger1 = Const(no.such) = 1 \&\& /' \
  "vostri: chars/kestra/kestra.def: undefined constant found loading player cns"
add_case missing_palette 'chars/kestra/kestra.def:s/^pal6 = kestra6.act/pal6 = lost.act/' \
  "vostri: chars/kestra/kestra.def: Can't load palette file chars/kestra/lost.act (768 bytes)"
add_case missing_sprite_archive 'chars/gorran/gorran.def:s/^sprite = gorran.sff/sprite = lost.sff/' \
  "vostri: data/select.def: Can't find file: chars/gorran/lost.sff
vostri: chars/gorran/gorran.def: Can't find file: chars/gorran/lost.sff"
add_case missing_background_sprites 'stages/temple.def:s/^spr = temple.sff/spr = lost.sff/' \
  "vostri: stages/temple.def: Can't find file: stages/lost.sff"
# Music a run would stay silent on: missing, or a file in no music format.
add_case missing_stage_music 'stages/temple.def:s|^bgmusic = sound/temple.ogg|bgmusic = sound/lost.ogg|' \
  "vostri: stages/temple.def: can't play the music sound/lost.ogg named by bgmusic: can't find it"
add_case title_music_no_music 'data/system.def:s|^title.bgm = sound/title.ogg|title.bgm = data/select.def|' \
  "vostri: data/system.def: can't play the music data/select.def named by title.bgm: not in a music format the game plays (Ogg Vorbis, MP3, MOD, S3M, XM, IT)"

# broken NAME EDIT...: a fresh copy of the shipped folder with the edits made, each of which
# must change its file.
broken() {
  local dir="$work/$1"
  shift
  cp -r "$src/game" "$dir"
  for edit in "$@"; do
    local file="$dir/${edit%%:*}"
    cp "$file" "$work/unchanged"
    sed -i "${edit#*:}" "$file"
    cmp -s "$file" "$work/unchanged" && fail "the edit '$edit' changed nothing"
  done
}

for i in "${!names[@]}"; do
  name=${names[i]}
  mapfile -t case_edits <<<"${edits[i]}"
  broken "$name" "${case_edits[@]}"
  check "$name" "$work/$name"
  [ "$(cat "$work/$name.rc")" = 1 ] || fail "$name: exit code $(cat "$work/$name.rc")"
  printf '%s\n' "${expected[i]}" >"$work/$name.want"
  diff "$work/$name.want" "$work/$name.out" >/dev/null ||
    fail "$name: expected:"$'\n'"$(cat "$work/$name.want")"$'\n'"got:"$'\n'"$(cat "$work/$name.out")"
done

# All faults at once: every line of every case, none lost and none added.
mapfile -t all_edits < <(printf '%s\n' "${edits[@]}")
broken all "${all_edits[@]}"
check all "$work/all"
[ "$(cat "$work/all.rc")" = 1 ] || fail "all: exit code $(cat "$work/all.rc")"
printf '%s\n' "${expected[@]}" | sort >"$work/all.want"
sort "$work/all.out" | diff "$work/all.want" - >/dev/null ||
  fail "all: expected (sorted):"$'\n'"$(cat "$work/all.want")"$'\n'"got:"$'\n'"$(cat "$work/all.out")"

# An empty folder: no configuration, so no motif and no roster; each fault is told in the context
# of the file that should have named the missing one.
mkdir "$work/empty"
check empty "$work/empty"
[ "$(cat "$work/empty.rc")" = 1 ] || fail "empty: exit code $(cat "$work/empty.rc")"
printf '%s\n' "vostri: data/vostri.cfg: Can't find configuration file data/vostri.cfg" \
  "vostri: data/vostri.cfg: Can't find motif file" \
  "vostri: data/vostri.cfg: Can't find file: the motif names no roster file ([Files] select)" >"$work/empty.want"
diff "$work/empty.want" "$work/empty.out" >/dev/null || fail "empty: got:"$'\n'"$(cat "$work/empty.out")"

# --check is an option like the others: no value, and listed in the usage.
"$bin" --check=1 >/dev/null 2>"$work/value.err"
[ $? = 2 ] || fail "--check=1 did not exit 2"
grep -q -- "--check takes no value" "$work/value.err" || fail "no reason for --check=1: $(cat "$work/value.err")"
grep -q -- "^  --check " "$work/value.err" || fail "--check is not in the usage"

finish check_content
