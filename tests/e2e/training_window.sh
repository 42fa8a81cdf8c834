#!/usr/bin/env bash
# TRAINING in a window on a virtual X display: once the fighters have control, F5 opens the
# dummy's menu, Down moves to Crouch, player 1's x (Q) takes it and the dummy crouches; a
# screenshot is taken (P); Esc ends the run. Every step waits for what the state log shows.
set -uo pipefail
bin=${VOSTRI_BIN:?VOSTRI_BIN must name the game binary}
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
trap 'window_cleanup; rm -rf "$work"' EXIT
die() { echo "FAIL: $*"; window_report; exit 1; }

if missing=$(window_tools_missing); then
  echo "SKIPPED: $missing is not installed (scripts/deps.sh installs it); no window test run"
  exit 0
fi

game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
sed -i 's/^Sound = 1/Sound = 0/' "$game/data/vostri.cfg"

# last_field N: field N of the state log's newest whole line; T+K: the K-th field after "T:",
# where the training group starts (7 the dummy's mode, 9 the menu's open row from 1).
last_field() {
  local t
  t=$(last_tick)
  [ -n "$t" ] || return 1
  awk -v t="$t" -v f="$1" '$1 == t {
      if (f ~ /^T\+/) { for (i = 1; i <= NF; i++) if ($i == "T:") { print $(i + substr(f, 3)); exit } exit }
      print $f; exit }' "$work/window.states"
}
# field_is N VALUE: that field has that value now (14 and 23 the fighters' control, 18 the
# dummy's state).
field_is() {
  local v
  v=$(last_field "$1")
  [ "$v" = "$2" ] && return 0
  seen="field $1 is '${v:-none}' at tick $(last_tick), waiting for '$2'"
  game_alive || return $?
  return 1
}
both_in_control() { field_is 14 1 && field_is 23 1 && field_is 3 820; }

xvfb_start || exit 1
game_start "$game" --training kestra gorran stages/harbour.def || { window_report; exit 1; }
wait_for 120 both_in_control || die "the fighters never had control: $seen"
press_until F5 field_is T+9 1 || die "F5 opened no menu: $seen"
press_until Down field_is T+9 2 || die "Down did not move the menu: $seen"
press_until q field_is T+7 1 || die "Q did not choose Crouch: $seen"
field_is T+9 0 || die "the menu stayed open: $seen"
wait_for "$window_deadline" field_is 18 11 || die "the dummy does not crouch: $seen"
take_shot || die "no screenshot"
[ -s "$shot" ] || die "empty screenshot $shot"
game_quit Escape || die "Esc did not end the run"
echo "training in a window on display $DISPLAY: ok"
