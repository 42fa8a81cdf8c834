#!/usr/bin/env bash
# The shipped world in play: headless runs of the real binary in a copy of game/ with the
# Mannequin test fighter in the roster go title -> select -> versus -> fight, once on each
# stage, and the screenshots of each screen show its art (points of known colour).
# Waits for the screens and the match flow: once they exist it moves to
# tests/e2e/content_flow.sh, where CTest runs it (same environment variables).
set -uo pipefail
bin=${VOSTRI_BIN:?VOSTRI_BIN must name the game binary}
# shellcheck source=common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

game_with_mannequin "$work/game"
# Two cells of the same fighter, so both sides start on a character.
sed -i 's/^\[Characters\]$/[Characters]\nmannequin\nmannequin/' "$work/game/data/select.def"

# colour_is IMAGE SCENE_X SCENE_Y TEST WHAT: the screenshot is the 640x480 frame, the scene
# doubled; TEST is an arithmetic test of r, g and b.
colour_is() {
  local img=$1 x=$2 y=$3 test=$4 what=$5 r g b
  read -r r g b < <("$gen" --probe "$img" $((2 * x + 1)) $((2 * y + 1)))
  if [ -z "${b:-}" ] || ! (( $test )); then
    fail "$what: colour at ($x, $y) of $(basename "$img") is ${r:-?} ${g:-?} ${b:-?}, expected $test"
  fi
}

# One match: Enter on the title's first item (arcade), both sides pick the Mannequin, the
# stage is moved `moves` times to the right and taken with Enter, then the fight runs.
run_match() {
  local name=$1 moves=$2 keys="$work/$name.keys"
  {
    echo "20 ENTER"
    echo "21"
    echo "40 A"        # P1 picks (palette 4)
    echo "41"
    echo "45 COMMA"    # P2 picks with its A button
    echo "46"
    local t=50
    for ((m = 0; m < moves; m++)); do echo "$t RIGHT"; echo "$((t + 1))"; t=$((t + 4)); done
    echo "70 ENTER"
    echo "71"
    echo "480 RIGHT"   # P1 walks in and jabs
    echo "500 A"
    echo "501"
    echo "520 A"
    echo "521"
  } > "$keys"
  (cd "$work/game" && "$bin" --headless --ticks 700 --keys "$keys" \
     --shot "15:$work/$name-title.pcx" --shot "60:$work/$name-select.pcx" \
     --shot "150:$work/$name-versus.pcx" --shot "470:$work/$name-fight.pcx" 2>"$work/$name.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: the run exited $rc"
  [ -s "$work/$name.err" ] && fail "$name: messages: $(head -3 "$work/$name.err")"
  for shot in title select versus fight; do
    [ -s "$work/$name-$shot.pcx" ] || fail "$name: no $shot screenshot"
  done
}

run_match harbour 0
run_match temple 1

for name in harbour temple; do
  t="$work/$name-title.pcx"
  colour_is "$t" 40 45 'r > 200 && b < 160' "title logo"
  colour_is "$t" 100 60 'r > 200 && b < 100' "title logo"
  colour_is "$t" 100 205 'b > r && r < 70' "title menu panel"
  colour_is "$t" 20 20 'r < 80 && g < 80 && b < 90' "title night sky"
  s="$work/$name-select.pcx"
  colour_is "$s" 5 20 'b > r && b > 60' "select header band"
  colour_is "$s" 97 77 'b > 180' "P1 cursor"
  colour_is "$s" 158 77 'r > 180 && g < 140' "P2 cursor"
  colour_is "$s" 200 84 'b > r && r < 90' "an empty cell"
  colour_is "$s" 50 56 'b > r' "P1's big portrait"
  v="$work/$name-versus.pcx"
  colour_is "$v" 20 100 'b > r + 40' "versus blue half"
  colour_is "$v" 300 100 'r > b + 40' "versus red half"
  colour_is "$v" 64 80 'b > r' "P1's portrait on the versus screen"
  f="$work/$name-fight.pcx"
  colour_is "$f" 100 18 'r > 200 && g > 120 && b < 140' "P1 life bar"
  colour_is "$f" 220 18 'r > 200 && g > 120 && b < 140' "P2 life bar"
  colour_is "$f" 16 22 'b > r' "P1 face"
done
colour_is "$work/harbour-fight.pcx" 160 230 'r > g && g > b' "the harbour's wooden dock"
colour_is "$work/temple-fight.pcx" 160 230 'r > 80 && g > 80 && b > 80' "the temple's stone terrace"
colour_is "$work/temple-fight.pcx" 160 40 'b > 150 && b > r' "the temple's morning sky"

finish content_flow
