#!/usr/bin/env bash
# The roster faults that end the program, through the real binary: a character named with an
# extension but no folder ("check select.def"), and a select grid of more than 1000 cells. Each
# shows its message and ends with exit code 0 before the first tick; a grid of exactly 1000
# cells starts.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# case NAME EXPECTED-MESSAGE EDIT...: a copy of the fixture game changed by the sed EDITs
# ("FILE:SCRIPT"), run headless for a few ticks; an empty EXPECTED-MESSAGE means a normal start.
case_run() {
  local name=$1 message=$2 dir="$work/$1"
  shift 2
  mkdir -p "$dir/data"
  cp -r "$src/tests/fixtures/screens/." "$dir/"
  cp "$src/game/data/"{fight.def,system.sff,system.snd} "$dir/data/"
  for edit in "$@"; do sed -i "${edit#*:}" "$dir/${edit%%:*}"; done
  (cd "$dir" && "$bin" --headless --ticks 5 --state-log "$work/$name.states" --shot "1:$work/$name.pcx" \
     2>"$work/$name.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: exit code $rc"
  if [ -n "$message" ]; then
    grep -qxF "vostri: $message" "$work/$name.err" || fail "$name: expected '$message', got: $(cat "$work/$name.err")"
    [ ! -e "$work/$name.pcx" ] || fail "$name: a frame was drawn"
    [ -z "$(grep -v '^#' "$work/$name.states" 2>/dev/null)" ] || fail "$name: ticks ran"
  else
    [ -e "$work/$name.pcx" ] || fail "$name: no frame was drawn"
    [ "$(grep -vc '^#' "$work/$name.states")" -eq 5 ] || fail "$name: expected 5 ticks"
  fi
}

# The fixture roster's characters are not there (only their names are read before the fault).
case_run extension "check select.def" 'data/select.def:s/^nobody$/nobody.def/'
case_run folder_only "check select.def" 'data/select.def:s/^nobody$/nobody\/nobody/'
# One row of three cells: the fourth line is past the grid and never read.
case_run past_capacity "" 'data/select.def:s/^nobody$/mannequin\nbad.def/' 'data/screens.def:s/^rows = .*/rows = 1/'
case_run big_grid "Can't load so many characters, check columns and rows in your motif file" \
  'data/screens.def:s/^rows = .*/rows = 40/' 'data/screens.def:s/^columns = .*/columns = 30/'
case_run thousand_cells "" 'data/screens.def:s/^rows = .*/rows = 25/' 'data/screens.def:s/^columns = .*/columns = 40/'

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "screens_roster: ok"
