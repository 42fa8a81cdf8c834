#!/usr/bin/env bash
# A replay shown in a window on a virtual X display: a --fight run recorded headless plays back
# in the window at the game's own pace, ends by itself on the last recorded tick, and writes
# the recording's state log and sound log byte for byte.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
trap 'window_cleanup; rm -rf "$work"' EXIT
die() { echo "FAIL: $*"; window_report; exit 1; }

if missing=$(window_tools_missing); then
  echo "SKIPPED: $missing is not installed (scripts/deps.sh installs it); no window test run"
  exit 0
fi

# The shipped game without a sound device to look for; the sound log is written all the same.
game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
sed -i 's/^Sound = 1/Sound = 0/' "$game/data/vostri.cfg"
{
  echo "380 RIGHT"; echo "400 RIGHT Q"; echo "401 RIGHT"; echo "420"; echo "430 A"; echo "431"
  echo "440 DOWN S"; echo "441"; echo "450 UP"; echo "451"
} >"$work/p1.keys"
(cd "$game" && "$bin" --headless --ticks 480 --keys "$work/p1.keys" --record "$work/fight.vrp" \
   --state-log "$work/recorded.states" --sound-log "$work/recorded.sounds" \
   --fight kestra gorran stages/temple.def 2>"$work/record.err") ||
  { echo "FAIL: the recording run failed: $(head -3 "$work/record.err")"; exit 1; }

xvfb_start || exit 1
# Nothing is pressed: the replay ends by itself, so the test only waits for its exit.
"$bin" --dir "$game" --replay "$work/fight.vrp" --state-log "$work/window.states" \
  --sound-log "$work/window.sounds" 2>"$work/game.err" &
game_pid=$!
wait_for 120 game_ended || die "the replay had not ended after 120 s: $seen"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || die "the replay in a window exited $rc"
[ -s "$work/game.err" ] && fail "the replay printed: $(head -3 "$work/game.err")"
cmp -s "$work/recorded.states" "$work/window.states" ||
  fail "state logs differ: $(cmp "$work/recorded.states" "$work/window.states" 2>&1 | head -1)"
cmp -s "$work/recorded.sounds" "$work/window.sounds" ||
  fail "sound logs differ: $(cmp "$work/recorded.sounds" "$work/window.sounds" 2>&1 | head -1)"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "replay in a window on display $DISPLAY: ok"
