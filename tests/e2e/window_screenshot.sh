#!/usr/bin/env bash
# The real binary in a window on its own virtual X display: P held down writes 1.pcx and no
# other, Esc ends the program; without a display the program says which one it could not open.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
trap 'window_cleanup; rm -rf "$work"' EXIT
die() { echo "FAIL: $*"; window_report; exit 1; }

# No X server to talk to: exit 1 with a reason that names the display (Allegro gives none).
# The display number is far beyond any a server picks for itself.
for display in ":65000" ""; do
  DISPLAY=$display timeout 120 "$bin" --ticks 1 --dir "$src/game" >/dev/null 2>"$work/nodisplay.err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "with DISPLAY='$display' the program exited $rc, not 1"
  grep -q "^vostri: can't start Allegro: .*DISPLAY" "$work/nodisplay.err" ||
    fail "with DISPLAY='$display' the reason names no display: $(head -n 2 "$work/nodisplay.err")"
done

if missing=$(window_tools_missing); then
  echo "SKIPPED: $missing is not installed (scripts/deps.sh installs it); no window test run"
  [ "$failures" -eq 0 ] || exit 1
  exit 0
fi
xvfb_start || exit 1

# The shipped motif, roster and fight screen, so that no start-up message box waits for a click;
# a quiet configuration: no sound device is needed for this test.
mkdir -p "$work/run/data"
cp -r "$src/game/." "$work/run/"
printf '[Options]\nmotif = data/system.def\n[Video]\nWidth = 640\nHeight = 480\nDepth = 16\n[Sound]\nSound = 0\n' >"$work/run/data/vostri.cfg"
game_start "$work/run" || die "the game did not start"

# Held from before the first screenshot to 30 ticks after it: one press, one file.
key down p
wait_for "$window_deadline" shot_written || die "P held down wrote no 1.pcx within $window_deadline s: $seen"
logged=$(last_tick)
wait_for "$window_deadline" ticks_after $((${logged:-0} + 30)) || die "P not held for 30 ticks after 1.pcx: $seen"
key up p
game_quit Escape || die "the program did not end"
[ "$game_rc" -eq 0 ] || fail "the program exited with $game_rc"
[ -s "$work/run/1.pcx" ] || fail "1.pcx is empty"
# Looked for once the program has ended: every tick it ran could have written one.
extra=$(cd "$work/run" && ls ./*.pcx | grep -v '^./1.pcx$')
[ -z "$extra" ] || fail "one press of P wrote more than one screenshot: $extra"
[ -s "$work/window.states" ] || fail "no state log in a window"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "window test passed on display $DISPLAY"
