#!/usr/bin/env bash
# The screens around the fight in headless runs of the real binary, on the fixture motif and
# roster (tests/fixtures/screens, with the Mannequin in two cells): from the title menu to the
# arcade, both cursors moved, two characters with their palettes and a stage chosen, the versus
# screen, a match of two rounds won on time, and the select screen again. Screenshots are checked
# at points of known colour against the fixture's plain backdrops; the sound log shows every menu
# sound on its tick. Also: Esc on the select screen, and --fight with roster names.
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

# The shipped data (fight screen, common states, the motif's art and sounds) under the fixture's
# configuration, motif, roster and stages, with the Mannequin made by the generator.
game="$work/game"
mkdir -p "$game/chars/mannequin"
cp -r "$src/game/data" "$game/"
cp -r "$src/tests/fixtures/screens/." "$game/"
cp "$src/tests/content/mannequin/"mannequin.{def,cmd,cns} "$game/chars/mannequin/"
"$gen" --test-fighter "$game/chars/mannequin" >/dev/null || fail "gen --test-fighter failed"

# probe IMAGE X Y: the colour "r g b" at scene point (X, Y) of a 640x480 screenshot.
probe() { "$gen" --probe "$1" $((2 * $2 + 1)) $((2 * $3 + 1)); }
# colour_is IMAGE X Y TEST WHAT: TEST is an arithmetic test of r, g and b.
colour_is() {
  local r g b
  read -r r g b < <(probe "$1" "$2" "$3")
  if [ -z "${b:-}" ] || ! (( $4 )); then
    fail "$5: colour at ($2, $3) of $(basename "$1") is ${r:-?} ${g:-?} ${b:-?}, expected $4"
  fi
}
same_colour() {  # same_colour IMAGE X1 Y1 X2 Y2: true when both points have one colour
  [ "$(probe "$1" "$2" "$3")" = "$(probe "$1" "$4" "$5")" ]
}

# run NAME KEYS TICKS [OPTIONS...]: a headless run in the game folder; logs and shots under $work.
run() {
  local name=$1 keys=$2 ticks=$3
  shift 3
  printf '%s\n' "$keys" >"$work/$name.keys"
  (cd "$game" && "$bin" --headless --ticks "$ticks" --keys "$work/$name.keys" --state-log "$work/$name.states" \
     --sound-log "$work/$name.sounds" "$@" 2>"$work/$name.err")
  echo $? >"$work/$name.rc"
}
steps() { awk '!/^#/ { print $2 }' "$1" | uniq | paste -sd' '; }

# Ticks 1 and 2 start the game; the title menu runs from tick 3. ENTER at 20 chooses ARCADE.
# P2 (I, J, K, L; Y is O, B is the full stop) goes up and left to cell 1; P1 (arrows; Y is W)
# goes right and back. P1 takes cell 0 with Y (palette 2), P2 cell 1 with B (palette 5), P1 moves
# the stage to the second one and Enter takes it. In the fight P2 is handed back to the keys
# (Shift+F2); both walk in, P1 jabs every 20 ticks and wins each two-count round on time.
flow_keys=$(
  echo "12 DOWN"; echo "13"; echo "16 UP"; echo "17"; echo "20 ENTER"; echo "21"
  echo "24 I"; echo "25"; echo "26 J"; echo "27"; echo "28 RIGHT"; echo "29"; echo "30 LEFT"; echo "31"
  echo "32 W"; echo "33"; echo "34 STOP"; echo "35"; echo "36 RIGHT"; echo "37"; echo "40 ENTER"; echo "41"
  echo "75 LSHIFT F2"; echo "76 RIGHT J"
  for ((t = 80; t <= 1240; t += 20)); do echo "$t RIGHT J A"; echo "$((t + 1)) RIGHT J"; done
  echo "1250"
)
shots=()
for s in title:10 title_down:14 select:31 chosen:38 versus:50 fight:300 again:1300; do
  shots+=(--shot "${s#*:}:$work/${s%%:*}.pcx")
done
run flow "$flow_keys" 1300 "${shots[@]}"
expect_eq "$(cat "$work/flow.rc")" 0 "the flow run's exit code"
[ -s "$work/flow.err" ] && fail "the flow run printed messages: $(head -3 "$work/flow.err")"
for s in title title_down select chosen versus fight again; do
  [ -s "$work/$s.pcx" ] || fail "no $s screenshot"
done

# Arcade steps: select (the title's ticks log it too), versus from tick 40, the fight from the
# versus time (30) later, and the select again once P1 has won both rounds.
states="$work/flow.states"
expect_eq "$(steps "$states")" "600 700 500 600" "arcade steps"
expect_eq "$(awk '!/^#/ && $2 == 700 { print $1; exit }' "$states")" 40 "first versus tick"
expect_eq "$(awk '!/^#/ && $2 == 500 { print $1; exit }' "$states")" 71 "first fight tick"
expect_eq "$(awk '!/^#/ && $2 == 500 { last = $5 " " $6 } END { print last }' "$states")" "2 0" \
  "rounds won when the match ended"
expect_eq "$(awk '!/^#/ && $2 == 600 && $1 > 100 { print $5, $6, $7; exit }' "$states")" "0 0 0" \
  "the match reset on the way back to the select screen"

# Menu sounds from the motif's archive, each on the tick of its key: title move, choice;
# select moves, choices, stage move, stage choice.
expect_eq "$(awk '$2 == "motif" { print $1 ":" $3 "," $4 }' "$work/flow.sounds" | paste -sd' ')" \
  "12:1,0 16:1,0 20:1,1 24:2,0 26:2,0 28:2,0 30:2,0 32:2,1 34:2,1 36:2,2 40:2,3" "menu sounds"

# Title: the box cursor lights the selected item's row, first ARCADE, then VERSUS; three of the
# four items are inside the visible band (EXIT is below it).
t="$work/title.pcx"
colour_is "$t" 105 115 'r > 0 && b > 99' "box cursor on ARCADE"
colour_is "$t" 105 131 'r == 0 && g == 0 && b > 90' "no box on VERSUS"
colour_is "$t" 130 148 'b < 90 || r > 200' "TRAINING in the band"
colour_is "$t" 160 164 'r == 0 && g == 0 && b > 90' "EXIT below the band"
colour_is "$work/title_down.pcx" 105 131 'r > 0 && b > 99' "box cursor on VERSUS after Down"
colour_is "$work/title_down.pcx" 105 115 'r == 0 && g == 0 && b > 90' "box left ARCADE"

# Select: the cursors at their cells (P1's blue at cell 0, P2's red at cell 1 after its moves),
# small portraits in the Mannequin's two cells and none in the missing character's, the big
# portraits (P2's mirrored) and both names, no stage name before a choice, the screen's title.
s="$work/select.pcx"
colour_is "$s" 111 79 'b > 180 && r < 150' "P1 cursor on cell 0"
colour_is "$s" 143 79 'r > 180 && g < 140' "P2 cursor on cell 1"
colour_is "$s" 124 92 'r > 180 && g > 150' "small portrait in cell 0"
colour_is "$s" 156 92 'r > 180 && g > 150' "small portrait in cell 1"
colour_is "$s" 188 92 'r < 80 && b > r' "no portrait in cell 2"
colour_is "$s" 124 124 'r < 80 && b > r' "no portrait in cell 3"
colour_is "$s" 48 110 'b > 100 && g != 65' "P1 big portrait"
colour_is "$s" 272 110 'b > 100 && g != 65' "P2 big portrait"
mirrored=0 asymmetric=0
for x in 5 20 40 60 75; do
  for y in 30 85; do
    same_colour "$s" $((8 + x)) $((60 + y)) $((232 + 79 - x)) $((60 + y)) && mirrored=$((mirrored + 1))
    same_colour "$s" $((8 + x)) $((60 + y)) $((8 + 79 - x)) $((60 + y)) || asymmetric=$((asymmetric + 1))
  done
done
expect_eq "$mirrored" 10 "P2's big portrait is P1's mirrored"
[ "$asymmetric" -gt 0 ] || fail "the portrait is symmetric, so the mirror check proves nothing"
colour_is "$s" 10 172 'g != 65' "P1's name"
colour_is "$s" 310 172 'g != 65' "P2's name"
colour_is "$s" 150 206 'r == 0 && g == 65 && b == 0' "no stage name before a choice"
colour_is "$s" 150 36 'g != 65' "the Arcade title"

# After both choices: each cursor shows its done sprite, and the chosen stage's name is written.
c="$work/chosen.pcx"
[ "$(probe "$s" 111 79)" != "$(probe "$c" 111 79)" ] || fail "P1's cursor did not change on its choice"
[ "$(probe "$s" 143 79)" != "$(probe "$c" 143 79)" ] || fail "P2's cursor did not change on its choice"
colour_is "$c" 150 206 'g != 65' "the stage name (Dusk)"

# Versus: both big portraits, P2's mirrored, over the red backdrop; the names below them.
v="$work/versus.pcx"
colour_is "$v" 160 100 'r > 50 && g == 0 && b == 0' "versus backdrop"
colour_is "$v" 40 145 'b > r' "P1's portrait on the versus screen"
mirrored=0
for x in 5 20 40 60 75; do
  same_colour "$v" $((30 + x)) 145 $((210 + 79 - x)) 145 && mirrored=$((mirrored + 1))
done
expect_eq "$mirrored" 5 "P2's versus portrait is P1's mirrored"
colour_is "$v" 70 186 'g != 0 || b != 0' "P1's name on the versus screen"
colour_is "$v" 250 186 'g != 0 || b != 0' "P2's name on the versus screen"

# Back on the select screen after the match: cursors at their start cells with their active
# sprites again, nothing chosen.
a="$work/again.pcx"
expect_eq "$(probe "$a" 111 79)" "$(probe "$s" 111 79)" "P1's cursor back at its start"
colour_is "$a" 175 111 'r > 180 && g < 140' "P2's cursor back at its start cell"
colour_is "$a" 150 206 'r == 0 && g == 65 && b == 0' "no stage name after the reset"

# Esc on the select screen plays the cancel sound and hands the arcade its leave step; with one
# tick per frame the loop's end test sees the same Esc, so the run ends after that frame.
run esc "$(printf '20 ENTER\n21\n30 ESC\n')" 100 --shot "30:$work/esc30.pcx" --shot "31:$work/esc31.pcx"
expect_eq "$(cat "$work/esc.rc")" 0 "the Esc run's exit code"
expect_eq "$(awk '$2 == "motif" { print $1 ":" $3 "," $4 }' "$work/esc.sounds" | paste -sd' ')" "20:1,1 30:2,4" \
  "choice and cancel sounds"
expect_eq "$(awk '!/^#/ { t = $1 } END { print t }' "$work/esc.states")" 30 "last tick of the Esc run"
[ -s "$work/esc30.pcx" ] || fail "the frame of the Esc tick was not presented"
[ ! -e "$work/esc31.pcx" ] || fail "the run went on after Esc"

# --fight with roster names: the cells' characters, with their portraits, on a roster stage.
run named "" 60 --fight mannequin mannequin/mannequin.def STAGES/DUSK.DEF --shot "20:$work/named.pcx"
expect_eq "$(cat "$work/named.rc")" 0 "the --fight run's exit code"
[ -s "$work/named.err" ] && fail "the --fight run printed messages: $(head -3 "$work/named.err")"
expect_eq "$(steps "$work/named.states")" "700 500" "--fight steps"
colour_is "$work/named.pcx" 40 145 'b > r' "P1's portrait from its roster cell"
colour_is "$work/named.pcx" 270 145 'b > r' "P2's portrait from its roster cell"
run unknown "" 10 --fight nobody mannequin stages/plain.def
expect_eq "$(cat "$work/unknown.rc")" 1 "--fight with a name that is no character"
grep -q "can't find nobody" "$work/unknown.err" || fail "no message for the unknown name: $(cat "$work/unknown.err")"

finish screens_flow
