#!/usr/bin/env bash
# The shipped game in play, end to end: headless runs of the real binary in a copy of game/ go
# title -> select -> versus -> fight with a key script, once on every stage of the roster, Kestra
# against Gorran. The state log shows each step on its tick; the screenshots of each screen show
# the shipped art at points of known colour, and each fight frame shows its own stage.
# (screens_flow.sh runs the same road on the fixture motif, with the match to its end.)
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

# A copy: a match may save the learning opponent's data in the game folder.
game="$work/game"
cp -r "$src/game" "$game"

# The roster's stages, in their order on the select screen; every shipped stage is one of them.
mapfile -t stages < <(awk '/^\[/ { on = (tolower($0) == "[extrastages]"); next }
                           on && NF && $1 !~ /^;/ { print $1 }' "$game/data/select.def")
[ "${#stages[@]}" -gt 0 ] || fail "the roster lists no stage"
for def in "$src"/game/stages/*.def; do
  listed=0
  for s in "${stages[@]}"; do [ "$s" = "stages/$(basename "$def")" ] && listed=1; done
  [ "$listed" = 1 ] || fail "stages/$(basename "$def") is shipped but not in the roster"
done

# probe IMAGE X Y: the colour "r g b" at scene point (X, Y) of a 640x480 screenshot.
probe() { "$gen" --probe "$1" $((2 * $2 + 1)) $((2 * $3 + 1)); }
# holds IMAGE X Y TEST: TEST, an arithmetic test of r, g and b, holds at (X, Y).
holds() {
  local r g b
  read -r r g b < <(probe "$1" "$2" "$3")
  [ -n "${b:-}" ] && (( $4 ))
}
# colour_is IMAGE X Y TEST WHAT
colour_is() {
  holds "$@" || fail "$5: colour at ($2, $3) of $(basename "$1") is $(probe "$1" "$2" "$3"), expected $4"
}
# text_on IMAGE Y X1 X2 WHAT: white letters somewhere on scene row Y between X1 and X2.
text_on() {
  local x points=()
  for ((x = $3; x <= $4; x++)); do points+=($((2 * x + 1)) $((2 * $2 + 1))); done
  "$gen" --probe "$1" "${points[@]}" | grep -qx '255 255 255' || fail "$5: no text on row $2 of $(basename "$1")"
}
steps() { awk '!/^#/ { print $2 }' "$1" | uniq | paste -sd' '; }
first_tick() { awk -v col="$2" -v v="$3" '!/^#/ && $col == v { print $1; exit }' "$1"; }

# What each stage's fight frame shows of its background where no fighter stands: its sky and
# its floor. Every roster stage needs a row; each stage's frame must fail every other's tests.
stage_shows() {  # stage_shows STAGE IMAGE
  case $1 in
    harbour) holds "$2" 20 100 'r > g + 40 && b > g' && holds "$2" 160 230 'r > g && g > b + 20' ;;  # dusk, dock
    temple) holds "$2" 20 100 'b > 200 && b > r + 40' && holds "$2" 160 230 'r > 100 && r - b < 20 && b - r < 20' ;;  # morning, stone
    *) return 2 ;;
  esac
}

# One match on the stage that is MOVES steps to the right of the first: Enter on the title's
# first item (arcade) at 20; P1 takes Kestra (cell 0) with A (palette 4) at 40, P2 Gorran
# (cell 1) with its A (the comma) at 45; P1 moves the stage and Enter takes it at 70; the versus
# screen stays 150 ticks; the round's intro, then P1 walks in and kicks. The seed makes the
# computer opponent's choices the same in every run.
run_match() {
  local name=$1 moves=$2 t=50 m
  {
    echo "20 ENTER"; echo "21"
    echo "40 A"; echo "41"
    echo "45 COMMA"; echo "46"
    for ((m = 0; m < moves; m++)); do echo "$t RIGHT"; echo "$((t + 1))"; t=$((t + 4)); done
    echo "70 ENTER"; echo "71"
    echo "480 RIGHT"; echo "500 RIGHT A"; echo "501 RIGHT"; echo "520 RIGHT A"; echo "521 RIGHT"; echo "540"
  } >"$work/$name.keys"
  (cd "$game" && "$bin" --headless --ticks 560 --seed 7 --keys "$work/$name.keys" --state-log "$work/$name.states" \
     --shot "15:$work/$name-title.pcx" --shot "66:$work/$name-select.pcx" \
     --shot "150:$work/$name-versus.pcx" --shot "440:$work/$name-fight.pcx" 2>"$work/$name.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: the run exited $rc"
  [ -s "$work/$name.err" ] && fail "$name: messages: $(head -3 "$work/$name.err")"
  for shot in title select versus fight; do
    [ -s "$work/$name-$shot.pcx" ] || fail "$name: no $shot screenshot"
  done
  # Select (the title's ticks log it too), versus from the Enter, the fight once the versus
  # time is over; the round's fight phase (820) gives control after the intro, and P1 walks in.
  local states="$work/$name.states"
  expect_eq "$(steps "$states")" "600 700 500" "$name: arcade steps"
  expect_eq "$(first_tick "$states" 2 700)" 70 "$name: first versus tick"
  expect_eq "$(first_tick "$states" 2 500)" 221 "$name: first fight tick"
  [ -n "$(first_tick "$states" 3 820)" ] || fail "$name: the round never reached its fight phase"
  awk '!/^#/ { x = $12 } END { exit !(x > -70) }' "$states" || fail "$name: P1 did not walk in"
}

names=()
for i in "${!stages[@]}"; do
  name=$(basename "${stages[i]}" .def)
  names+=("$name")
  run_match "$name" "$i"
done

for name in "${names[@]}"; do
  # Title: the logo over the night sky, the menu panel, the box cursor on ARCADE, not VERSUS.
  t="$work/$name-title.pcx"
  colour_is "$t" 40 45 'r > 200 && b < 160' "$name: title logo"
  colour_is "$t" 100 60 'r > 200 && b < 100' "$name: title logo"
  colour_is "$t" 20 20 'r < 80 && g < 80 && b < 90' "$name: title night sky"
  colour_is "$t" 100 205 'b > r && r < 70' "$name: title menu panel"
  colour_is "$t" 105 137 'r > 70' "$name: box cursor on ARCADE"
  colour_is "$t" 105 149 'r < 60' "$name: no box on VERSUS"
  # Select, both sides chosen: header band, P1's blue cursor on cell 0 and P2's red one on
  # cell 1 over the two small portraits, an empty cell, both big portraits (Kestra's dark
  # backdrop, Gorran's skin), both names, the stage's name.
  s="$work/$name-select.pcx"
  colour_is "$s" 5 20 'b > r && b > 60' "$name: select header band"
  colour_is "$s" 97 77 'b > 180 && r < 200' "$name: P1's cursor on cell 0"
  colour_is "$s" 130 80 'r > 200 && g < 180 && b < 180' "$name: P2's cursor on cell 1"
  colour_is "$s" 112 92 'r > g && g > b' "$name: Kestra's small portrait"
  colour_is "$s" 144 92 'r > g && g > b' "$name: Gorran's small portrait"
  colour_is "$s" 200 84 'b > r && r < 90' "$name: an empty cell"
  colour_is "$s" 50 56 'b > r' "$name: P1's big portrait"
  colour_is "$s" 270 100 'r > 200 && r > b + 50' "$name: P2's big portrait"
  text_on "$s" 160 10 80 "$name: P1's name on the select screen"
  text_on "$s" 160 240 310 "$name: P2's name on the select screen"
  text_on "$s" 202 110 210 "$name: the stage's name"
  # Versus: the blue and the red halves, Kestra's headband and Gorran's skin, both names.
  v="$work/$name-versus.pcx"
  colour_is "$v" 20 100 'b > r + 40' "$name: versus blue half"
  colour_is "$v" 300 100 'r > b + 40' "$name: versus red half"
  colour_is "$v" 75 100 'r > 150 && g < 80' "$name: P1's portrait on the versus screen"
  colour_is "$v" 260 100 'r > 180 && r > b + 60' "$name: P2's portrait on the versus screen"
  text_on "$v" 206 20 110 "$name: P1's name on the versus screen"
  text_on "$v" 206 210 300 "$name: P2's name on the versus screen"
  # Fight, before control: both life bars, faces and names, both fighters at their start
  # (Kestra's light shirt and dark trousers, Gorran's skin and blue boots), the stage.
  f="$work/$name-fight.pcx"
  colour_is "$f" 100 18 'r > 200 && g > 120 && b < 140' "$name: P1's life bar"
  colour_is "$f" 220 18 'r > 200 && g > 120 && b < 140' "$name: P2's life bar"
  colour_is "$f" 16 22 'r > 150 && r > b + 50' "$name: P1's face"
  colour_is "$f" 300 22 'r > 150 && r > b + 50' "$name: P2's face"
  text_on "$f" 38 35 85 "$name: P1's name in the fight"
  text_on "$f" 38 235 285 "$name: P2's name in the fight"
  colour_is "$f" 95 160 'r > 200 && g > 200 && b > 200' "$name: Kestra's shirt"
  colour_is "$f" 85 190 'r < 60 && g < 60 && b < 70' "$name: Kestra's trousers"
  colour_is "$f" 215 140 'r > 200 && g > 180' "$name: Gorran's skin"
  colour_is "$f" 240 200 'b > r + 20 && r < 60' "$name: Gorran's boots"
  for other in "${names[@]}"; do
    stage_shows "$other" "$f"
    case "$?:$other" in
      "0:$name") ;;
      "2:$other") fail "no check of what stage $other shows"; break ;;
      "1:$name") fail "$name: the fight frame does not show its stage" ;;
      "0:$other") fail "$name: the fight frame shows $other's background" ;;
    esac
  done
done
# The stages' select frames differ in the stage's name: each run took the stage it moved to.
for ((i = 1; i < ${#names[@]}; i++)); do
  a="$work/${names[i - 1]}-select.pcx" b="$work/${names[i]}-select.pcx"
  pa=()
  for ((x = 110; x <= 210; x++)); do pa+=($((2 * x + 1)) 405); done
  [ "$("$gen" --probe "$a" "${pa[@]}")" != "$("$gen" --probe "$b" "${pa[@]}")" ] ||
    fail "${names[i - 1]} and ${names[i]}: the same stage name on the select screen"
done

finish content_flow
