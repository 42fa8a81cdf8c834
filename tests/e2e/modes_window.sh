#!/usr/bin/env bash
# VERSUS and WATCH in a real window on a virtual X display: a key script takes the title menu
# and the select screen, the test follows the run through its state log, P (sent through the X
# server) saves a frame of the fight, and Esc ends the program. VERSUS fights with nobody on
# the computer; WATCH, both sides on the computer, goes on from one match into the next.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
trap 'window_cleanup; rm -rf "$work"' EXIT
if missing=$(window_tools_missing); then
  echo "SKIPPED: $missing is not installed (scripts/deps.sh installs it); no window test run"
  exit 0
fi
die() { echo "FAIL: $*"; window_report; exit 1; }

# The shipped game, silent, with two-second rounds and no learning data.
new_game() {
  rm -rf "$1"
  cp -r "$src/game" "$1"
  rm -f "$1"/chars/*/*.ai
  sed -i 's/^Sound = 1/Sound = 0/; s/^Time = [0-9]*/Time = 2/' "$1/data/vostri.cfg"
}
# title_keys DOWNS: Down pressed that many times on the title menu, then Enter.
title_keys() {
  local t=10 i
  for ((i = 0; i < $1; i++)); do echo "$t DOWN"; echo "$((t + 1))"; t=$((t + 10)); done
  echo "$t ENTER"; echo "$((t + 1))"
}
# logged AWK: the state log has a whole line that AWK's condition picks.
logged() {
  awk "!/^#/ && NF == 27 && ($1) { found = 1 } END { exit !found }" "$work/window.states" 2>/dev/null && return 0
  seen="state log at tick $(last_tick): $(tail -n 1 "$work/window.states" 2>/dev/null)"
  game_alive || return $?
  return 1
}
# second_match: a fight, a versus screen after it, and a fight again.
second_match() {
  awk '!/^#/ && NF == 27 { if ($2 == 500 && !vs) f = 1; if ($2 == 700 && f) vs = 1; if ($2 == 500 && vs) found = 1 }
       END { exit !found }' "$work/window.states" 2>/dev/null && return 0
  seen="state log at tick $(last_tick): $(tail -n 1 "$work/window.states" 2>/dev/null)"
  game_alive || return $?
  return 1
}
# fight_flags: the computer flags of both sides on the fight's ticks.
fight_flags() { awk '!/^#/ && $2 == 500 && NF == 27 { print $16, $25 }' "$work/window.states" | sort -u | paste -sd,; }

xvfb_start || exit 1

# ---- VERSUS: the cursors swap cells, both pick, Enter takes the stage.
new_game "$work/versus"
{ title_keys 1; echo "90 RIGHT J"; echo "91"; echo "100 A U"; echo "101"; echo "110 ENTER"; echo "111"; } \
  >"$work/versus.keys"
game_start "$work/versus" --keys "$work/versus.keys" || die "versus: the game did not start"
wait_for 120 logged '$2 == 500 && $3 == 820 && $27 == 50' || die "versus: no fight in mode 50: $seen"
take_shot || die "versus: no screenshot"
game_quit Escape || die "versus: stopped at Esc"
[ "$game_rc" -eq 0 ] || fail "versus: the program exited with $game_rc"
[ -s "$work/game.err" ] && fail "versus: the game printed: $(head -3 "$work/game.err")"
[ "$(fight_flags)" = "0 0" ] || fail "versus: the sides' computer flags in the fight: $(fight_flags)"
[ -n "$(ls "$work/versus"/chars/*/*.ai 2>/dev/null)" ] && fail "versus: learning data were written"
mv "$work/window.states" "$work/versus.states"

# ---- WATCH: R picks at random (seed 2: two different fighters); then nothing is pressed
# until a second match has begun.
new_game "$work/watch"
{ title_keys 3; echo "100 R"; echo "101"; } >"$work/watch.keys"
shot_no=0
window=""  # the first run's window is gone
game_start "$work/watch" --seed 2 --keys "$work/watch.keys" || die "watch: the game did not start"
wait_for 120 logged '$2 == 500 && $27 == 120 && $3 == 820' || die "watch: no fight in mode 120: $seen"
take_shot || die "watch: no screenshot"
# The first match's end goes straight to the versus screen, and from there into the next fight.
wait_for 180 second_match || die "watch: no second match: $seen"
game_quit Escape || die "watch: stopped at Esc"
[ "$game_rc" -eq 0 ] || fail "watch: the program exited with $game_rc"
[ -s "$work/game.err" ] && fail "watch: the game printed: $(head -3 "$work/game.err")"
[ "$(fight_flags)" = "1 1" ] || fail "watch: the sides' computer flags in the fight: $(fight_flags)"
[ -n "$(ls "$work/watch"/chars/*/*.ai 2>/dev/null)" ] || fail "watch: no learning data saved"
# Between the first fight and the last, no select step. (After the last, the Esc that ends the
# run may come back through the title when a slow frame ran several ticks.)
awk '!/^#/ && NF == 27 { if ($2 == 500) { if (sel) bad = 1; fought = 1 } else if ($2 == 600 && fought) sel = 1 }
     END { exit bad }' "$work/window.states" ||
  fail "watch: the select screen came back between matches"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "versus and watch in a window on display $DISPLAY: ok"
