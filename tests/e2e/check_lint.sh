#!/usr/bin/env bash
# --check as a lint, through the real binary: copies of the shipped game folder, each broken by
# one edit an author could make, print exactly the line of that fault ("FILE:LINE: message",
# warnings marked) and exit 1 for an error, 0 for a warning alone (1 with --strict). The
# shipped folder itself is checked clean by check_content.sh.
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

# The number of the first line of a shipped file that reads exactly TEXT: line_of FILE TEXT.
line_of() {
  local n
  n=$(grep -n -m1 -x -F -- "$2" "$src/game/$1" | cut -d: -f1)
  [ -n "$n" ] || fail "$1 no longer has the line '$2' that a case breaks"
  echo "${n:-0}"
}
# The first line reading TEXT at or after line FROM: line_after FILE FROM TEXT.
line_after() {
  local n
  n=$(tail -n "+$2" "$src/game/$1" | grep -n -m1 -x -F -- "$3" | cut -d: -f1)
  [ -n "$n" ] || fail "$1 has no line '$3' after line $2"
  echo $((${n:-1} + $2 - 1))
}

k=chars/kestra/kestra
explod=$(line_of $k.cns 'type = Explod')
elem2=$(line_of $k.cns 'trigger1 = AnimElem = 2')
anim200=$(line_of $k.cns 'anim = 200')
sparkxy=$(line_of $k.cns 'sparkxy = -2, -74')
statedef200=$(line_of $k.cns '[Statedef 200]')
statedef210=$(line_of $k.cns '[Statedef 210]')
voice=$(line_of $k.cns '[State 200, voice]')
end200=$(line_of $k.cns '[State 200, end]')
end200_value=$(line_after $k.cns "$end200" 'value = 0')
end200_trigger=$(line_after $k.cns "$end200" 'trigger1 = AnimTime >= 0')
random=$(line_of $k.cns 'trigger1 = AnimElem = 2 && Random < 350')
voice_value=$(line_of $k.cns 'value = 0, 0')
swing_value=$(line_of $k.cns 'value = F3, 0')
hitsound=$(line_of $k.cns 'hitsound = 1, 0')
explod_anim=$(line_of $k.cns 'anim = F1')
frame=$(line_of $k.air '0,0, 0,0, 10')
gale=$(line_of $k.cmd 'command = D, DF, F, a')
gale_time=$(line_after $k.cmd "$gale" 'time = 18')
gale_trigger=$(line_of $k.cmd 'triggerall = Command = "gale_a" || Command = "gale_b"')
sky=$(line_of stages/temple.def 'spriteno = 0,0')
banner=$(line_of stages/temple.def 'actionno = 40')
cell=$(line_of data/system.def 'cell.bg.spr = 9,0')
fight_anim=$(line_of data/fight.def 'fight.anim = 10')
life=$(line_of $k.cns 'life = 950')
walk=$(line_of $k.cns 'walk.fwd = 3.0')
startx=$(line_of stages/temple.def 'startx = 0')
sky_delta=$(line_of stages/temple.def 'delta = 0,0')
spacing=$(line_of data/system.def 'menu.item.spacing = 0,12')
def_cns=$(line_of $k.def 'cns = kestra.cns')
def_st=$(line_of $k.def 'st = kestra.cns')

# The cases: NAME, the sed edits ("FILE:SCRIPT", one a line), the exit code, the lines expected.
names=() edits=() codes=() expected=()
add_case() { names+=("$1"); edits+=("$2"); codes+=("$3"); expected+=("$4"); }

add_case constant_not_a_number "$k.cns:0,/^life = 950\$/s//life = lots/" 1 \
  "vostri: $k.cns:$life: life = lots: \"lots\" is not a number, and reads as 0"
add_case constant_with_more_values "$k.cns:0,/^walk.fwd = 3.0\$/s//walk.fwd = 2,6/" 1 \
  "vostri: $k.cns:$walk: walk.fwd = 2,6: 2 values where 1 is read; the rest is ignored"
add_case misspelt_constant "$k.cns:0,/^life = 950\$/s//lfie = 950/" 1 \
  "vostri: $k.cns:$life: unknown key lfie (did you mean LIFE?): the line is not read"
add_case misspelt_header_key "$k.cns:$((anim200 - 1)),$((anim200 + 3))s/^ctrl = 0\$/crtl = 0/" 1 \
  "vostri: $k.cns:$((anim200 + 2)): unknown key crtl (did you mean ctrl?): the line is not read"
add_case stage_key_unknown "stages/temple.def:0,/^startx = 0\$/s//colour = 0/" 0 \
  "vostri: stages/temple.def:$startx: warning: unknown key colour: the line is not read"
add_case stage_key_misspelt "stages/temple.def:0,/^startx = 0\$/s//startz = 0/" 1 \
  "vostri: stages/temple.def:$startx: unknown key startz (did you mean startx?): the line is not read"
add_case background_pair_not_numbers "stages/temple.def:0,/^delta = 0,0\$/s//delta = 0,slow/" 1 \
  "vostri: stages/temple.def:$sky_delta: delta = 0,slow: \"slow\" is not a number, and reads as 0"
add_case motif_key_misspelt "data/system.def:0,/^menu.item.spacing = 0,12\$/s//menu.itme.spacing = 0,12/" 1 \
  "vostri: data/system.def:$spacing: unknown key menu.itme.spacing (did you mean menu.item.spacing?): the line is not read"
add_case motif_key_unknown "data/system.def:0,/^menu.item.spacing = 0,12\$/s//sparkle = 1/" 0 \
  "vostri: data/system.def:$spacing: warning: unknown key sparkle: the line is not read"
add_case def_key_misspelt "$k.def:0,/^cns = kestra.cns\$/s//cnss = kestra.cns/" 1 \
  "vostri: $k.def:$def_cns: unknown key cnss (did you mean cns?): the line is not read"
add_case def_stcommon_misspelt "$k.def:0,/^st = kestra.cns\$/s//stcomon = kestra.cns/" 1 \
  "vostri: $k.def:$def_st: key stcomon names one more state file (did you mean stcommon?)"
add_case unknown_controller "$k.cns:0,/^type = Explod\$/s//type = Explode/" 1 \
  "vostri: $k.cns:$explod: unknown controller type Explode (did you mean Explod?): the controller does nothing"
add_case misspelt_trigger "$k.cns:0,/^trigger1 = AnimElem = 2\$/s//trigger1 = AnimElemt = 2/" 1 \
  "vostri: $k.cns:$elem2: unknown name AnimElemt (did you mean AnimElem?)"
add_case missing_action "$k.cns:0,/^anim = 200\$/s//anim = 1399/" 1 \
  "vostri: $k.cns:$anim200: action 1399 is not in $k.air"
add_case missing_sprite "$k.air:0,/^0,0, 0,0, 10\$/s//0,9, 0,0, 10/" 1 \
  "vostri: $k.air:$frame: sprite 0,9 of action 0 is not in $k.sff"
add_case misspelt_hitdef_key "$k.cns:0,/^sparkxy = /s//sparkxz = /" 1 \
  "vostri: $k.cns:$sparkxy: unknown parameter sparkxz for HitDef (did you mean sparkxy?): it is ignored"
add_case statedef_twice "$k.cns:0,/^\[Statedef 210\]\$/s//[Statedef 200]\n[Statedef 210]/" 1 \
  "vostri: $k.cns:$statedef210: Statedef 200 is defined again (first at $k.cns:$statedef200): the first one's controllers are dropped"
add_case misspelt_state_header "$k.cns:s/^\[State 200, voice\]\$/[Stat 200, voice]/" 1 \
  "vostri: $k.cns:$voice: unknown header [Stat 200, voice] (did you mean [State?): its section is not read"
add_case hold_commands_removed "$k.cmd:s/^name = \"hold\(fwd\|back\|up\|down\)\"\$/name = \"walk\1\"/" 1 \
  "vostri: $k.cmd: no command holdfwd: the fighter cannot walk forward
vostri: $k.cmd: no command holdback: the fighter cannot walk back or guard
vostri: $k.cmd: no command holdup: the fighter cannot jump
vostri: $k.cmd: no command holddown: the fighter cannot crouch"
add_case stage_sprite "stages/temple.def:s/^spriteno = 0,0\$/spriteno = 0,7/" 1 \
  "vostri: stages/temple.def:$sky: sprite 0,7 is not in stages/temple.sff"
add_case stage_action "stages/temple.def:0,/^actionno = 40\$/s//actionno = 41/" 1 \
  "vostri: stages/temple.def:$banner: action 41 is not in stages/temple.def"
add_case motif_sprite "data/system.def:s/^cell.bg.spr = 9,0\$/cell.bg.spr = 9,5/" 1 \
  "vostri: data/system.def:$cell: sprite 9,5 is not in data/system.sff"
add_case hud_action "data/fight.def:s/^fight.anim = 10\$/fight.anim = 19/" 1 \
  "vostri: data/fight.def:$fight_anim: action 19 is not in data/fight.def"
add_case unknown_state "$k.cns:$end200_value s/^value = 0\$/value = 4321/" 1 \
  "vostri: $k.cns:$end200_value: state 4321 is defined neither by the character nor by the common states"
add_case missing_own_sound "$k.cns:0,/^value = 0, 0\$/s//value = 0, 77/" 1 \
  "vostri: $k.cns:$voice_value: sound 0,77 is not in $k.snd"
add_case missing_common_sound "$k.cns:0,/^value = F3, 0\$/s//value = F3, 99/" 1 \
  "vostri: $k.cns:$swing_value: sound 3,99 is not in data/common.snd"
add_case missing_hitsound "$k.cns:0,/^hitsound = 1, 0\$/s//hitsound = 1, 55/" 1 \
  "vostri: $k.cns:$hitsound: sound 1,55 is not in data/common.snd"
add_case missing_common_effect "$k.cns:0,/^anim = F1\$/s//anim = F9999/" 1 \
  "vostri: $k.cns:$explod_anim: action 9999 is not in the common effects data/fightfx.air"
add_case argument_count "$k.cns:${random}s/Random/Var(1, 2)/" 1 \
  "vostri: $k.cns:$random: Var takes one argument, not 2: AnimElem = 2 && Var(1, 2) < 350"
add_case argument_not_taken "$k.cns:${random}s/Random/Random(3)/" 1 \
  "vostri: $k.cns:$random: Random takes no argument: AnimElem = 2 && Random(3) < 350"
add_case does_not_compile "$k.cns:${random}s/AnimElem = 2/AnimElem=-2/" 1 \
  "vostri: $k.cns:$random: expression does not compile: AnimElem=-2 && Random < 350"
add_case missing_needed_key "$k.cns:${end200_value}d" 1 \
  "vostri: $k.cns:$end200: ChangeState without value: it does nothing"
add_case never_fires "$k.cns:${end200_trigger}d" 0 \
  "vostri: $k.cns:$end200: warning: controller without a trigger1 (or any triggerN): it never fires"
add_case controller_before_states "$k.cmd:1i [State 0, early]\ntype = Null\ntrigger1 = 1" 1 \
  "vostri: $k.cmd:1: controller before any Statedef: it is dropped"
add_case controller_before_file_states "$k.cns:1i [State 0, early]\ntype = Null\ntrigger1 = 1" 0 \
  "vostri: $k.cns:1: warning: controller before any Statedef of this file: it joins the last state read"
add_case command_symbol "$k.cmd:s/^command = D, DF, F, a\$/command = D, DF, F, A/" 1 \
  "vostri: $k.cmd:$gale: unknown symbol A in command gale_a (did you mean a?): D, DF, F, A"
add_case command_empty_step "$k.cmd:s/^command = D, DF, F, a\$/command = D, DF, , a/" 1 \
  "vostri: $k.cmd:$gale: command gale_a has an empty step: D, DF, , a"
add_case command_too_short "$k.cmd:${gale_time}s/^time = 18\$/time = 3/" 1 \
  "vostri: $k.cmd:$gale: command gale_a has 4 steps but a time of 3: it can never be entered"
add_case unknown_command_name "$k.cmd:${gale_trigger}s/\"gale_a\"/\"gale_aa\"/" 1 \
  "vostri: $k.cmd:$gale_trigger: unknown command \"gale_aa\" (did you mean gale_a?): the trigger never holds"
add_case header_after_spaces "$k.cns:s/^\[State 200, voice\]\$/ [State 200, voice]/" 1 \
  "vostri: $k.cns:$voice: a header must start in the first column: this line is not read as one"

# check NAME DIR [OPTION]: --check on DIR without a display; both streams in NAME.out.
check() {
  env -u DISPLAY "$bin" --check ${3:+"$3"} --dir "$2" >"$work/$1.out" 2>&1
  echo $? >"$work/$1.rc"
}

for i in "${!names[@]}"; do
  name=${names[i]}
  dir="$work/$name"
  cp -r "$src/game" "$dir"
  while IFS= read -r edit; do
    file="$dir/${edit%%:*}"
    cp "$file" "$work/unchanged"
    sed -i "${edit#*:}" "$file"
    cmp -s "$file" "$work/unchanged" && fail "$name: the edit '$edit' changed nothing"
  done <<<"${edits[i]}"
  check "$name" "$dir"
  [ "$(cat "$work/$name.rc")" = "${codes[i]}" ] || fail "$name: exit code $(cat "$work/$name.rc"), not ${codes[i]}"
  printf '%s\n' "${expected[i]}" >"$work/$name.want"
  diff "$work/$name.want" "$work/$name.out" >/dev/null ||
    fail "$name: expected:"$'\n'"$(cat "$work/$name.want")"$'\n'"got:"$'\n'"$(head -20 "$work/$name.out")"
  # A warning alone passes, unless --strict is given.
  if [ "${codes[i]}" = 0 ]; then
    check "$name.strict" "$dir" --strict
    [ "$(cat "$work/$name.strict.rc")" = 1 ] || fail "$name: --strict exit code $(cat "$work/$name.strict.rc")"
    diff "$work/$name.want" "$work/$name.strict.out" >/dev/null || fail "$name: --strict printed other lines"
  fi
  rm -rf "$dir"
done

# The shipped folder is clean under --strict too: no warning either.
check shipped_strict "$src/game" --strict
[ "$(cat "$work/shipped_strict.rc")" = 0 ] || fail "shipped --strict: exit code $(cat "$work/shipped_strict.rc")"
[ -s "$work/shipped_strict.out" ] && fail "shipped --strict printed: $(head -5 "$work/shipped_strict.out")"

# --strict is documented and only goes with --check.
"$bin" --strict >/dev/null 2>"$work/strict.err"
[ $? = 2 ] || fail "--strict without --check did not exit 2"
grep -q -- "--strict goes with --check" "$work/strict.err" || fail "no reason for --strict alone: $(cat "$work/strict.err")"
grep -q -- "^  --strict " "$work/strict.err" || fail "--strict is not in the usage"

finish check_lint
