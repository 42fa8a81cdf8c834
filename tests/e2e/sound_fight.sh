#!/usr/bin/env bash
# What a fight sounds like, read from --sound-log: the round announcements start at the delays
# the fight screen gives them, every jab that lands plays its hit sound on the tick of the hit,
# a move's own sound is heard where the fighter stands on the screen, and the same keys give the
# same log.
# Runs headless (no sound driver: the lines are written, nothing plays), then once in a window
# with sound enabled on a machine without a sound device.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
gen="$build/gen"
[ -x "$gen" ] || { echo "FAIL: $gen is not built"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
trap 'window_cleanup; rm -rf "$work"' EXIT

# The shipped game with the Mannequin test fighter on both sides.
game="$work/game"
cp -r "$src/game" "$game"
mkdir -p "$game/chars/mannequin"
cp "$src/tests/content/mannequin/"mannequin.{def,cmd,cns} "$game/chars/mannequin/"
"$gen" --test-fighter "$game/chars/mannequin" >/dev/null || { echo "FAIL: gen --test-fighter"; exit 1; }

fight_args=(--fight chars/mannequin/mannequin.def chars/mannequin/mannequin.def stages/harbour.def)
col() { awk -v c="$1" -v want="$2" '!/^#/ && $c == want { print $1; exit }' "$3"; }

# A first run without keys finds when the fight step and its fight phase begin (after the
# motif's versus time and the fighters' intros).
(cd "$game" && "$bin" --headless --ticks 600 --seed 1 --state-log "$work/probe.states" "${fight_args[@]}" 2>/dev/null)
fight_step=$(col 2 500 "$work/probe.states")
control=$(col 3 820 "$work/probe.states")
[ -n "$fight_step" ] && [ -n "$control" ] || { echo "FAIL: the probe run reached no fight"; exit 1; }

# P2 is handed back to the keys on the fight step's first tick and stands still; P1 walks in
# and jabs every 20 ticks once it has control (keys before that are ignored).
{
  echo "$((fight_step + 1)) LSHIFT F2"
  echo "$((fight_step + 2))"
  echo "$((fight_step + 3)) RIGHT"
  for ((t = control + 20; t <= control + 220; t += 20)); do echo "$t RIGHT A"; echo "$((t + 1)) RIGHT"; done
} >"$game/keys.txt"
ticks=$((control + 270))

# run NAME: one headless match; sound log $work/NAME.sounds, state log $work/NAME.states.
run() {
  (cd "$game" && "$bin" --headless --ticks "$ticks" --keys keys.txt --state-log "$work/$1.states" \
     --sound-log "$work/$1.sounds" "${fight_args[@]}" 2>"$work/$1.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$1: the run exited $rc"
  [ -s "$work/$1.err" ] && fail "$1: messages: $(head -3 "$work/$1.err")"
  [ -s "$work/$1.sounds" ] || fail "$1: no sound log"
}
run first
sounds="$work/first.sounds"
states="$work/first.states"

# [Round] values of the fight screen (one integer each).
round_value() { awk -F= -v k="$1" '{ key = $1; gsub(/[ \t]/, "", key) } key == k { v = $2; sub(/;.*/, "", v); gsub(/[ \t]/, "", v); print v; exit }' "$game/data/fight.def"; }
round_time=$(round_value round.time)
round_sndtime=$(round_value round.sndtime)
displaytime=$(round_value round.default.displaytime)
fight_time=$(round_value fight.time)
fight_sndtime=$(round_value fight.sndtime)
ctrl_time=$(round_value ctrl.time)
text_end=$((round_time + displaytime))
ctrl_at=$((text_end + fight_time + ctrl_time))

# The announcements are queued on the intro tick whose counter is 0; the fight phase begins
# ctrl_at ticks later. A sound queued with delay n starts n + 1 ticks after it was queued.
first_fight=$(awk '!/^#/ && $2 == 500 && $3 == 820 { print $1; exit }' "$states")
[ -n "$first_fight" ] || fail "the fight phase never began"
announced=$((${first_fight:-0} - ctrl_at))
expect_eq "$(awk '$2 == "fight"' "$sounds" | head -2 | paste -sd,)" \
  "$((announced + round_time + round_sndtime + 1)) fight 1 1 128 128 1000 0,$((announced + text_end + fight_sndtime + 1)) fight 2 0 128 128 1000 0" \
  "round 1 and fight announcements at their delays"

# Each landed jab (P2's life drops) plays the jab's hit sound, 1,0 of the common sounds, on that
# very tick, and no hit sound plays without a hit.
hits=$(awk '!/^#/ && $2 == 500 { if (seen && $19 < life) print $1; life = $19; seen = 1 }' "$states" | paste -sd' ')
[ -n "$hits" ] || fail "no jab landed"
expect_eq "$(awk '$2 == "common" && $3 == 1 && $4 == 0 { print $1 }' "$sounds" | paste -sd' ')" "$hits" \
  "hit sounds on the ticks of the hits"
expect_eq "$(awk '$2 == "common" && $3 == 1 && $4 == 0 { print $5, $6, $7, $8 }' "$sounds" | sort -u)" \
  "128 128 1000 0" "hit sounds at the base volume, centred, at their own rate"

# The jab's own swing (PlaySnd F3,0) is heard where P1 stands on the screen: the screen's 320
# columns spread over the pans 0 to 255, its centre at 128. The camera stays at the stage's
# startx 0 until a fighter goes past 160 - tension from it (the jabs push P2 there in the end):
# the swings before that tick are checked.
stage_value() { awk -F= -v k="$1" '{ key = $1; gsub(/[ \t]/, "", key) } key == k { v = $2; sub(/;.*/, "", v); gsub(/[ \t]/, "", v); print v; exit }' "$game/stages/harbour.def"; }
[ "$(stage_value startx)" = 0 ] || fail "the harbour's camera does not start at 0"
reach=$((160 - $(stage_value tension)))
still=$(awk -v r="$reach" '!/^#/ && $2 == 500 && ($12 < -r || $12 > r || $21 < -r || $21 > r) { print $1; exit }
                          END { print 1e9 }' "$states" | head -1)
swings=$(awk -v t="$still" '$2 == "common" && $3 == 3 && $4 == 0 && $1 < t { print $1, $6 }' "$sounds")
[ "$(grep -c . <<<"$swings")" -ge 3 ] || fail "fewer than 3 swings before the camera moves: $swings"
while read -r tick pan; do
  x=$(awk -v t="$tick" '!/^#/ && $1 == t && $2 == 500 { print $12; exit }' "$states")
  want=$(awk -v x="$x" 'BEGIN { p = 128 + int(x * 128 / 160); if (p < 0) p = 0; if (p > 255) p = 255; print p }')
  expect_eq "$pan" "$want" "swing at tick $tick, P1 at x $x"
done <<<"$swings"

# The same keys give the same sounds.
run second
cmp -s "$sounds" "$work/second.sounds" || fail "the same keys gave another sound log"

# A log that cannot be written stops the run before it starts.
(cd "$game" && "$bin" --headless --ticks 5 --sound-log "$work/no/such/dir/sounds.log" >/dev/null 2>"$work/bad.err")
expect_eq "$?" 2 "an unwritable sound log"
grep -q "sounds.log" "$work/bad.err" || fail "the refusal does not name the file: $(cat "$work/bad.err")"

# In a window with sound enabled and no sound device, the game runs silent and says nothing of
# its own (the sound library may report what it did not find); the log is written all the same.
if missing=$(window_tools_missing); then
  echo "note: $missing is not installed; the windowed run is skipped"
elif xvfb_start; then
  sed -i 's/^Sound *=.*/Sound = 1/' "$game/data/vostri.cfg"
  (cd "$game" && timeout 240 "$bin" --ticks "$((control + 5))" --keys keys.txt \
     --sound-log "$work/window.sounds" "${fight_args[@]}" 2>"$work/window.err")
  rc=$?
  expect_eq "$rc" 0 "the windowed run"
  grep -q '^vostri:' "$work/window.err" && fail "the windowed run reported: $(grep '^vostri:' "$work/window.err" | head -2)"
  expect_eq "$(awk '$2 == "fight"' "$work/window.sounds" | head -2 | cut -d' ' -f2-4 | paste -sd,)" "fight 1 1,fight 2 0" \
    "the windowed run's announcements"
else
  fail "no X display for the windowed run"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "sound_fight: ok"
