#!/usr/bin/env bash
# The title menu and the character select in a real window, on a virtual X display of its own,
# with keys sent by xdotool: Down and Up move the menu's box, Enter opens the arcade's select
# screen, P2's keys move its cursor, P writes screenshots, and Esc ends the program.
set -uo pipefail
bin=${VOSTRI_BIN:?VOSTRI_BIN must name the game binary}
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
gen="$build/gen"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it); no window test run"
    exit 0
  fi
done
[ -x "$gen" ] || { echo "FAIL: $gen is not built"; exit 1; }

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
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
die() { echo "FAIL: $*"; [ -f "$work/game.err" ] && sed 's/^/game: /' "$work/game.err"; exit 1; }

wait_for() {  # wait_for SECONDS COMMAND...: polls COMMAND every tenth of a second
  local tenths=$(($1 * 10))
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The fixture game of the headless screens test (tests/e2e/screens_flow.sh).
game="$work/game"
mkdir -p "$game/chars/mannequin"
cp -r "$src/game/data" "$game/"
cp -r "$src/tests/fixtures/screens/." "$game/"
cp "$src/tests/content/mannequin/"mannequin.{def,cmd,cns} "$game/chars/mannequin/"
"$gen" --test-fighter "$game/chars/mannequin" >/dev/null || die "gen --test-fighter failed"

# The first display from :181 on whose server starts; another test may hold a number.
display=""
for n in $(seq 181 220); do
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

"$bin" --dir "$game" 2>"$work/game.err" &
game_pid=$!
window=""
find_window() { window=$(xdotool search --name 'vostri.example.org' 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_for 20 find_window || die "no game window appeared"
xdotool windowfocus "$window" 2>/dev/null
sleep 0.5

press() {  # press KEY: held for several logic ticks, then a pause for the game to draw
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
  sleep 0.25
}

# shot N: P writes N.pcx in the game's folder.
shot() {
  press p
  wait_for 10 test -s "$game/$1.pcx" || die "P wrote no $1.pcx"
}
probe() { "$gen" --probe "$1" $((2 * $2 + 1)) $((2 * $3 + 1)); }
colour_is() {  # colour_is IMAGE X Y TEST WHAT (scene coordinates)
  local r g b
  read -r r g b < <(probe "$1" "$2" "$3")
  if [ -z "${b:-}" ] || ! (( $4 )); then
    fail "$5: colour at ($2, $3) is ${r:-?} ${g:-?} ${b:-?}, expected $4"
  fi
}

press Down
shot 1
colour_is "$game/1.pcx" 105 131 'r > 0 && b > 99' "the box on the second item after Down"
colour_is "$game/1.pcx" 105 115 'r == 0 && g == 0 && b > 90' "no box on the first item"
press Up
press Return
press i  # P2 up and left, from cell 5 to cell 1
press j
shot 2
s="$game/2.pcx"
colour_is "$s" 160 20 'r == 0 && g == 65 && b == 0' "the select screen's backdrop"
colour_is "$s" 111 79 'b > 180 && r < 150' "P1's cursor on cell 0"
colour_is "$s" 143 79 'r > 180 && g < 140' "P2's cursor on cell 1"
colour_is "$s" 124 92 'r > 180 && g > 150' "the small portrait in cell 0"
colour_is "$s" 272 110 'b > 100 && g != 65' "P2's big portrait"

press Escape
wait_for 10 sh -c "! kill -0 $game_pid 2>/dev/null" || die "Esc did not end the program"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the program exited with $rc"
[ -s "$work/game.err" ] && fail "the game printed: $(head -3 "$work/game.err")"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "screens_window: ok on display $display"
