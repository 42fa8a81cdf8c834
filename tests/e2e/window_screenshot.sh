#!/usr/bin/env bash
# The real binary in a window on its own virtual X display: P writes 1.pcx, Esc ends the program.
set -uo pipefail
bin=${VOSTRI_BIN:?VOSTRI_BIN must name the game binary}
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it); no window test run"
    exit 0
  fi
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
die() { echo "FAIL: $*"; [ -f "$work/game.err" ] && sed 's/^/game: /' "$work/game.err"; exit 1; }

# wait_for SECONDS COMMAND...: polls COMMAND every tenth of a second.
wait_for() {
  local tenths=$(($1 * 10))
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The first display from :97 on whose server starts; another test may hold a number.
display=""
for n in $(seq 97 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if wait_for 10 test -e "/tmp/.X11-unix/X$n" && kill -0 "$xvfb_pid" 2>/dev/null; then
    display=":$n"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
[ -n "$display" ] || die "no X display could be started"
export DISPLAY=$display

# The shipped motif, roster and fight screen, so that no start-up message box waits for a click;
# a quiet configuration: no sound device is needed for this test.
mkdir -p "$work/run/data"
cp -r "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/game/." "$work/run/"
printf '[Options]\nmotif = data/system.def\n[Video]\nWidth = 640\nHeight = 480\nDepth = 16\n[Sound]\nSound = 0\n' >"$work/run/data/vostri.cfg"
"$bin" --dir "$work/run" 2>"$work/game.err" &
game_pid=$!

window=""
find_window() { window=$(xdotool search --name 'vostri.example.org' 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_for 20 find_window || die "no game window appeared"
xdotool windowfocus "$window" 2>/dev/null
sleep 0.5

press() {  # press KEY SECONDS: hold a key for several logic ticks
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

press p 0.4
wait_for 10 test -s "$work/run/1.pcx" || die "P wrote no 1.pcx"
sleep 0.3
[ ! -e "$work/run/2.pcx" ] || die "one press of P wrote more than one screenshot"

press Escape 0.2
wait_for 10 sh -c "! kill -0 $game_pid 2>/dev/null" || die "Esc did not end the program"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || die "the program exited with $rc"
echo "window test passed on display $display"
