#!/usr/bin/env bash
# A gamepad, through a pad script written where the joystick driver's state is read: with
# P1.Joystick.type set, player 1's pad moves the title menu to VERSUS and enters it, picks Kestra
# on the select screen and takes the stage with Start, and in the fight enters Kestra's Gale Kick
# (down, down-forward, forward, A: state 1000) once the round gives control; player 2 picks on the keyboard meanwhile. The
# same scripts with no pad asked for leave the title untouched. On the OPTIONS screen, player 1's
# pad A is set to button 9 by pressing it on the pad; saved, the same match played with button 9
# for A enters the Gale Kick again.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# game DIR TYPE: the shipped game, short rounds, player 1's joystick type as given.
game() {
  cp -r "$src/game" "$1"
  rm -f "$1"/chars/*/*.ai
  sed -i -e 's/^Time = [0-9]*/Time = 5/' -e "s/^P1.Joystick.type = [0-9]*/P1.Joystick.type = $2/" "$1/data/vostri.cfg"
}
game "$work/pad" 1
game "$work/nopad" 0

# The shipped pad map: A is button 1, Start button 7. Kestra faces right as player 1.
cat >"$work/pad.script" <<'SCRIPT'
10 PAD1.DOWN
11
20 PAD1.B7
21
60 PAD1.B1
61
80 PAD1.B7
81
520 PAD1.DOWN
523 PAD1.DOWN PAD1.RIGHT
526 PAD1.RIGHT
529 PAD1.RIGHT PAD1.B1
532
SCRIPT
# Player 2 picks gorran with x (U) on the keyboard.
printf '60 U\n61\n' >"$work/p2.keys"

run() {
  (cd "$work/$1" && "$bin" --headless --ticks 700 --seed 3 --pad-script "$work/pad.script" --keys "$work/p2.keys" \
     --state-log "$work/$1.states" >"$work/$1.out" 2>"$work/$1.err")
  expect_eq "$?" 0 "$1: exit code ($(tail -1 "$work/$1.err"))"
}
run pad
run nopad

steps=$(awk '!/^#/ { s = $2 " " $27; if (s != prev) printf "%s, ", s; prev = s }' "$work/pad.states")
expect_eq "$steps" "600 20, 600 30, 600 50, 700 50, 500 50, " "pad: the title, VERSUS's select and versus screens, the fight"
expect_eq "$(awk '!/^#/ && $2 == 500 && $9 == 1000 { print $9; exit }' "$work/pad.states")" 1000 \
  "pad: the Gale Kick entered on the pad"
expect_eq "$(awk '!/^#/ && $2 == 500 && $9 == 1000 && $1 < 529 { n++ } END { print n + 0 }' "$work/pad.states")" 0 \
  "pad: no Gale Kick before its last button"
expect_eq "$(awk '!/^#/ { print $27 }' "$work/nopad.states" | sort -u | paste -sd' ')" "20 30" \
  "no pad asked for: the title throughout"

# OPTIONS is the title's fifth item (Down four times), Enter at 20 opens it; "P1 pad A" is row
# 41 (five settings, 32 key rows, then Jump Crouch Left Right A of the pad): Down 41 times, Enter
# waits for the button, the pad presses 9, Esc saves and leaves.
options_keys=$(
  for t in 10 12 14 16; do printf '%s DOWN\n%s\n' $t $((t + 1)); done
  printf '20 ENTER\n21\n'
  for ((t = 24; t <= 104; t += 2)); do printf '%s DOWN\n%s\n' $t $((t + 1)); done
  printf '108 ENTER\n109\n118 ESC\n119\n'
)
printf '%s\n' "$options_keys" >"$work/options.keys"
printf '112 PAD1.B9\n113\n' >"$work/options.script"
cp "$work/pad/data/vostri.cfg" "$work/before.cfg"
(cd "$work/pad" && "$bin" --headless --ticks 130 --pad-script "$work/options.script" --keys "$work/options.keys" \
   --state-log "$work/options.states" >"$work/options.out" 2>"$work/options.err")
expect_eq "$?" 0 "options: exit code ($(tail -1 "$work/options.err"))"
expect_eq "$(diff "$work/before.cfg" "$work/pad/data/vostri.cfg" | grep '^[<>]')" "< A = 1
> A = 9" "options: the saved configuration's change"
expect_eq "$(awk '!/^#/ && ($1 == 110 || $1 == 129) { print $27 }' "$work/options.states" | paste -sd' ')" "130 30" \
  "options: on the OPTIONS screen while waiting, then back on the title"
sed 's/PAD1.B1$/PAD1.B9/' "$work/pad.script" >"$work/pad9.script"
grep -q 'B9' "$work/pad9.script" || fail "options: the match script has no B9"
(cd "$work/pad" && "$bin" --headless --ticks 700 --seed 3 --pad-script "$work/pad9.script" --keys "$work/p2.keys" \
   --state-log "$work/pad9.states" >/dev/null 2>"$work/pad9.err")
expect_eq "$?" 0 "pad 9: exit code ($(tail -1 "$work/pad9.err"))"
expect_eq "$(awk '!/^#/ && $2 == 500 && $9 == 1000 { print $9; exit }' "$work/pad9.states")" 1000 \
  "pad 9: the Gale Kick entered with button 9 as A"

# A bad pad script is refused before anything runs.
echo "5 PAD9.B1" >"$work/bad.script"
(cd "$work/pad" && "$bin" --headless --ticks 10 --pad-script "$work/bad.script" >/dev/null 2>"$work/bad.err")
expect_eq "$?" 2 "bad script: exit code, as for a bad key script"
grep -q "unknown pad item 'PAD9.B1'" "$work/bad.err" || fail "bad script: no reason: $(cat "$work/bad.err")"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "pad script: all passed"
