#!/usr/bin/env bash
# The title menu and the character select in a real window, on a virtual X display of its own,
# with keys sent by xdotool: Down and Up move the menu's box, Enter opens the arcade's select
# screen, P2's keys move its cursor, P writes screenshots, and Esc ends the program. Each key is
# held until a screenshot shows what it did, and only then is the next one sent.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
gen="$build/gen"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
trap 'window_cleanup; rm -rf "$work"' EXIT
if missing=$(window_tools_missing); then
  echo "SKIPPED: $missing is not installed (scripts/deps.sh installs it); no window test run"
  exit 0
fi
[ -x "$gen" ] || { echo "FAIL: $gen is not built"; exit 1; }
die() { echo "FAIL: $*"; window_report; exit 1; }

# The fixture game of the headless screens test (tests/e2e/screens_flow.sh).
game="$work/game"
mkdir -p "$game/chars/mannequin"
cp -r "$src/game/data" "$game/"
cp -r "$src/tests/fixtures/screens/." "$game/"
cp "$src/tests/content/mannequin/"mannequin.{def,cmd,cns} "$game/chars/mannequin/"
"$gen" --test-fighter "$game/chars/mannequin" >/dev/null || die "gen --test-fighter failed"

# looks X Y TEST: the colour at scene (X, Y) of the newest screenshot passes TEST, in r, g, b.
looks() {
  local r g b
  read -r r g b < <("$gen" --probe "$shot" $((2 * $1 + 1)) $((2 * $2 + 1)) 2>/dev/null)
  seen="colour at ($1, $2) in $(basename "$shot") is ${r:-?} ${g:-?} ${b:-?}, expected $3"
  [ -n "${b:-}" ] && (($3))
}
colour_is() {  # colour_is X Y TEST WHAT
  looks "$1" "$2" "$3" || fail "$4: $seen"
}
title_backdrop='r == 0 && g == 0 && b > 90'
title_box='r > 0 && b > 99'
p2_cursor='r > 180 && g < 140'

xvfb_start || exit 1
game_start "$game" || die "the game did not start"

hold_until Down "the box on the second item after Down" looks 105 131 "$title_box" || die "stopped at Down"
colour_is 105 115 "$title_backdrop" "no box on the first item after Down"
hold_until Up "the box back on the first item after Up" looks 105 115 "$title_box" || die "stopped at Up"
colour_is 105 131 "$title_backdrop" "no box on the second item after Up"
hold_until Return "the select screen's backdrop after Enter" looks 160 20 'r == 0 && g == 65 && b == 0' ||
  die "stopped at Enter"
# P2's keys, up and left: from cell 5 (row 1, column 2) to cell 2, then to cell 1.
hold_until i "P2's cursor on cell 2 after its up key" looks 175 79 "$p2_cursor" || die "stopped at P2's up key"
hold_until j "P2's cursor on cell 1 after its left key" looks 143 79 "$p2_cursor" || die "stopped at P2's left key"
colour_is 111 79 'b > 180 && r < 150' "P1's cursor on cell 0"
colour_is 175 79 '!('"$p2_cursor"')' "P2's cursor gone from cell 2"
colour_is 124 92 'r > 180 && g > 150' "the small portrait in cell 0"
colour_is 272 110 'b > 100 && g != 65' "P2's big portrait"

game_quit Escape || die "stopped at Esc"
[ "$game_rc" -eq 0 ] || fail "the program exited with $game_rc"
[ -s "$work/game.err" ] && fail "the game printed: $(head -3 "$work/game.err")"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "screens_window: ok on display $DISPLAY"
