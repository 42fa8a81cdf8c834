#!/usr/bin/env bash
# The shipped art and sounds, the fighters' included, are what the generator makes: running it
# again reproduces the committed files byte for byte (so nobody edits them by hand and the
# generator stays deterministic), and every file the game's text files name exists.
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

generated=(data/system.sff data/system.snd data/fight.sff data/fightfx.sff data/common.snd
           stages/harbour.sff stages/temple.sff
           sound/title.ogg sound/select.ogg sound/harbour.ogg sound/temple.ogg sound/victory.ogg)
for c in kestra gorran; do
  generated+=("chars/$c/$c.sff" "chars/$c/$c.air" "chars/$c/$c.snd")
  for k in 1 2 3 4 5 6; do generated+=("chars/$c/$c$k.act"); done
done
mkdir -p "$work/game/data" "$work/game/stages"

voices=()
if command -v espeak-ng >/dev/null; then
  # The same lines regen.sh records.
  mkdir -p "$work/voices"
  say() { espeak-ng -v en-us+m3 -s 125 -p 32 -a 180 -w "$work/voices/$1.wav" "$2"; }
  say round1 "Round one"; say round2 "Round two"; say round3 "Final round"; say fight "Fight!"
  say ko "K. O."; say doubleko "Double K. O."; say timeover "Time over"
  voices=(--voices "$work/voices")
  generated+=(data/fight.snd)
else
  echo "note: espeak-ng is not installed; data/fight.snd is not compared"
fi

"$gen" "$work/game" "${voices[@]}" >"$work/log" 2>&1 || fail "gen failed: $(tail -3 "$work/log")"
for f in "${generated[@]}"; do
  if [ ! -s "$work/game/$f" ]; then
    fail "gen did not write $f"
  elif ! cmp -s "$work/game/$f" "$src/game/$f"; then
    fail "game/$f differs from what tools/gen makes (run tools/gen/regen.sh and commit)"
  fi
done

# A second run into another folder gives the same bytes.
mkdir -p "$work/again/data" "$work/again/stages"
"$gen" "$work/again" >/dev/null 2>&1 || fail "second gen run failed"
for f in data/system.sff data/fightfx.sff stages/temple.sff chars/kestra/kestra.sff chars/gorran/gorran.air sound/harbour.ogg; do
  cmp -s "$work/game/$f" "$work/again/$f" || fail "$f differs between two runs"
done

# Every file named by the motif, the HUD, the roster and the stages is shipped.
named=(data/system.def data/select.def data/fight.def data/fightfx.air data/common.cns
       stages/harbour.def stages/temple.def)
for f in "${named[@]}"; do [ -s "$src/game/$f" ] || fail "game/$f is missing"; done
while read -r file key value; do
  case "$value" in */*) path="$value" ;; *) path="$(dirname "$file")/$value" ;; esac
  [ -s "$src/game/$path" ] || fail "$file names $value, which is not shipped"
done < <(cd "$src/game" && grep -H -i -E '^(spr|snd|select|fight|fightfx\.sff|fightfx\.air|common\.snd|sff|[a-z]+\.bgm|bgmusic) *=' \
           data/system.def data/fight.def stages/*.def | grep -v -i '= *\.loop' | sed -E 's/:([^ =]+) *= */ \1 /')
while read -r stage; do
  [ -s "$src/game/$stage" ] || fail "the roster lists $stage, which is not shipped"
done < <(sed -n '/^\[ExtraStages\]/,/^\[/{/^[^[;]/p}' "$src/game/data/select.def")

finish content_generated
