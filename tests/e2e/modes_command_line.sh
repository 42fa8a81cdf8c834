#!/usr/bin/env bash
# --versus, --training and --watch on the shipped game with five-second rounds: each runs the
# arcade's steps in its own mode code (the state log's last field), with its sides: versus two
# humans and no learning data read or written, watch two computers that save what they
# learned and play match after match, training a round that neither the clock nor a KO ends.
# Recorded with --record, each plays again from its replay with the same state log.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
sed -i 's/^Time = [0-9]*/Time = 5/' "$game/data/vostri.cfg"
set_up=(kestra gorran stages/harbour.def)
# Gorran has more life than Kestra: played by player 1 and left alone, he wins on time unless
# player 2's Kestra takes enough of it.
versus_set_up=(gorran kestra stages/harbour.def)

# run NAME TICKS OPTIONS...: a headless run in the game folder, its state log NAME.states.
run() {
  local name=$1 ticks=$2
  shift 2
  (cd "$game" && "$bin" --headless --ticks "$ticks" --seed 11 --state-log "$work/$name.states" "$@" \
     >"$work/$name.out" 2>"$work/$name.err")
  expect_eq "$?" 0 "$name: exit code"
}
# fight_field LOG N: the distinct values of field N on the fight's ticks (step 500).
fight_field() { awk -v n="$2" '!/^#/ && $2 == 500 { print $n }' "$1" | sort -u | paste -sd' '; }
# matches LOG: the matches that ended (a fight tick followed by a select tick).
matches() { awk '!/^#/ { if (prev == 500 && $2 == 600) n++; prev = $2 } END { print n + 0 }' "$1"; }
# last_line LOG: the last tick's line, for reports.
last_line() { tail -1 "$1"; }

# Watch: both sides played by the computer, in mode 120, match after match on the one set-up,
# each match's learning data saved.
run watch 5000 --record "$work/watch.vrp" --watch "${set_up[@]}"
[ -s "$work/watch.err" ] && fail "watch: messages: $(head -3 "$work/watch.err")"
expect_eq "$(fight_field "$work/watch.states" 27)" "120" "watch: the mode of its fight ticks"
expect_eq "$(fight_field "$work/watch.states" 16)" "1" "watch: player 1 played by the computer"
expect_eq "$(fight_field "$work/watch.states" 25)" "1" "watch: player 2 played by the computer"
[ "$(matches "$work/watch.states")" -ge 2 ] ||
  fail "watch: $(matches "$work/watch.states") matches in 5000 ticks, expected 2 or more; last: $(last_line "$work/watch.states")"
expect_eq "$(wc -l <"$work/watch.states")" 5001 "watch: the run went on to --ticks"
learned=$(cd "$game" && ls chars/*/*.ai 2>/dev/null | paste -sd' ')
[ -n "$learned" ] || fail "watch: no learning data saved"

# Versus: two humans, mode 50, one match and the program ends; the learning files, made
# unreadable as learning data, are neither read (no message) nor written. Player 2 walks in
# (J) and punches (U).
for f in $learned; do echo "not learning data" >"$game/$f"; done
{ echo "1"; for ((t = 100; t <= 3000; t += 12)); do echo "$t J U"; echo "$((t + 1)) J"; done; } >"$work/p2.keys"
run versus 6000 --record "$work/versus.vrp" --keys "$work/p2.keys" --versus "${versus_set_up[@]}"
expect_eq "$(cat "$work/versus.err")" "" "versus: messages (a learning file read says so)"
for f in $learned; do expect_eq "$(cat "$game/$f")" "not learning data" "versus: $f"; done
expect_eq "$(fight_field "$work/versus.states" 27)" "50" "versus: the mode of its fight ticks"
expect_eq "$(fight_field "$work/versus.states" 16) $(fight_field "$work/versus.states" 25)" "0 0" \
  "versus: the sides' computer flags"
[ "$(wc -l <"$work/versus.states")" -lt 6001 ] || fail "versus: the run did not end with its match"
expect_eq "$(awk '!/^#/ { if (prev == 500 && $2 == 600) print w; prev = $2; w = $5 " " $6 }' "$work/versus.states")" \
  "0 2" "versus: the rounds won by each side as the match ended (player 2's keys won both)"

# Training: mode 110, both sides on the keys, and the round goes on past its time.
run training 1500 --record "$work/training.vrp" --training "${set_up[@]}"
expect_eq "$(cat "$work/training.err")" "" "training: messages"
expect_eq "$(fight_field "$work/training.states" 27)" "110" "training: the mode of its fight ticks"
expect_eq "$(fight_field "$work/training.states" 3)" "800 810 820" "training: the round's phases"
expect_eq "$(awk 'END { print $2, $3 }' "$work/training.states")" "500 820" "training: the round at --ticks"

# Each replays to the same state log, its kind and sides from the file.
for name in watch versus training; do
  (cd "$game" && "$bin" --headless --replay "$work/$name.vrp" --state-log "$work/$name.replayed" \
     2>"$work/$name.replay.err") || fail "$name: the replay failed: $(head -3 "$work/$name.replay.err")"
  cmp -s "$work/$name.states" "$work/$name.replayed" ||
    fail "$name: the replay went another way: $(cmp "$work/$name.states" "$work/$name.replayed" 2>&1 | head -1)"
done

# One set-up option per run.
(cd "$game" && "$bin" --headless --versus "${set_up[@]}" --watch "${set_up[@]}" 2>"$work/two.err")
expect_eq "$?" 2 "two set-ups: exit code"
expect_eq "$(head -1 "$work/two.err")" "vostri: --watch and --versus both set up the match: choose one" \
  "two set-ups: message"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "versus, training and watch from the command line, recorded and replayed: ok"
