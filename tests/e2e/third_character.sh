#!/usr/bin/env bash
# third_character.sh: the worked example of docs/authoring.md. The guide's own block (the one
# after "<!-- example: third character -->") builds a game folder with Wren, a fighter made from
# Kestra by editing text files only; --check finds nothing in it, and a headless --fight with the
# example's key script enters her new command, whose states show in the state log.
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

# The block runs from a top folder holding a copy of the game folder, the source tree's docs/ and, as
# build/, the build under test; "/tmp/" in it stands for this test's own folder.
root="$work/root"
mkdir -p "$root" "$work/tmp"
cp -r "$src/game" "$root/game"  # a copy: the block copies it in turn, and must not reach the source
ln -s "$src/docs" "$root/docs"
ln -s "$build" "$root/build"
awk '/^<!-- example: third character -->$/ { marked = 1; next }
     marked && /^```sh$/ { inblock = 1; next }
     inblock && /^```$/ { exit }
     inblock { print }
     marked && !inblock && !/^[ \t]*$/ && !/^```/ { marked = 0 }' \
  "$src/docs/authoring.md" | sed "s#/tmp/#$work/tmp/#g" > "$work/make.sh"
grep -q 'chars/wren' "$work/make.sh" || { echo "FAIL: the guide's example block was not found"; exit 1; }
(cd "$root" && bash -e -o pipefail "$work/make.sh") > "$work/make.out" 2>&1 ||
  { echo "FAIL: the guide's block failed: $(tail -5 "$work/make.out")"; exit 1; }
game="$work/tmp/third"
[ -f "$game/chars/wren/wren.def" ] || { echo "FAIL: the block made no chars/wren"; exit 1; }

# Clean: no line, exit 0.
env -u DISPLAY "$bin" --check --dir "$game" > "$work/check.out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "--check exited with $rc"
[ -s "$work/check.out" ] && fail "--check printed: $(head -5 "$work/check.out")"

# Played headless: the key script enters "reaper" after the fighters get control.
env -u DISPLAY "$bin" --dir "$game" --headless --seed 1 --ticks 520 \
  --keys "$src/docs/example/third/reaper.keys" --state-log "$work/states.log" \
  --fight wren gorran stages/harbour.def > "$work/run.out" 2>&1 ||
  fail "the fight run failed: $(tail -5 "$work/run.out")"
[ -s "$work/run.out" ] && fail "the fight run printed: $(head -5 "$work/run.out")"
first() { awk -v col="$1" -v want="$2" '!/^#/ && $col == want { print $1; exit }' "$work/states.log"; }
move=$(first 9 1200)
recovery=$(first 9 1210)
fallen=$(first 18 5050)
if [ -z "$move" ]; then
  fail "Wren never entered the Heel Reaper (1200); last line: $(tail -1 "$work/states.log")"
else
  # Entered from the command, not before the motion's last key (b at tick 441).
  [ "$move" -gt 441 ] || fail "state 1200 entered at tick $move, before the command was complete"
  [ -n "$recovery" ] && [ "$recovery" -gt "$move" ] || fail "no recovery state 1210 after tick $move"
  [ -n "$fallen" ] && [ "$fallen" -gt "$move" ] || fail "Gorran was not knocked down by the move"
  life=$(awk -v t="$fallen" '$1 == t { print $19 }' "$work/states.log")
  [ "$life" = 1010 ] || fail "Gorran's life after the hit is $life, not 1100 - 90"
fi

finish "third_character (move at tick $move, knock-down at $fallen, recovery at $recovery)"
