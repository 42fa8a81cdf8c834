#!/usr/bin/env bash
# VERSUS, WATCH and TRAINING from the title menu, headless with key scripts on the shipped game
# with short rounds. VERSUS: both pick with their own keys, a two-round match that player 2's
# keys win with nobody played by the computer and no learning file read or written, then the
# select screen again. WATCH: R picks both sides and the stage, then match after match runs
# unattended and the learning data are saved; the same seed picks the same. TRAINING: player 1
# picks the fighter and then, with the same keys, player 2's dummy. Each menu match is kept in
# replays/ and plays again from there.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# fresh_game DIR: the shipped game without learning data, with rounds of five seconds.
fresh_game() {
  rm -rf "$1"
  cp -r "$src/game" "$1"
  rm -f "$1"/chars/*/*.ai
  sed -i 's/^Time = [0-9]*/Time = 5/' "$1/data/vostri.cfg"
}
# play NAME DIR TICKS KEYS: the menus for TICKS ticks in DIR under the key script KEYS.
play() {
  (cd "$2" && "$bin" --headless --ticks "$3" --seed "${seed:-7}" --keys "$4" --state-log "$work/$1.states" \
     >"$work/$1.out" 2>"$work/$1.err")
  expect_eq "$?" 0 "$1: exit code"
}
# on_steps LOG STEP N: the distinct values of field N on the ticks of that arcade step.
on_steps() { awk -v s="$2" -v n="$3" '!/^#/ && $2 == s { print $n }' "$1" | sort -u | paste -sd' '; }
# matches LOG: the matches that ended (a fight tick followed by a select or versus tick).
matches() { awk '!/^#/ { if (prev == 500 && ($2 == 600 || $2 == 700)) n++; prev = $2 } END { print n + 0 }' "$1"; }
# title_keys DOWNS: Down pressed that many times on the title menu, then Enter.
title_keys() {
  local t=10 i
  for ((i = 0; i < $1; i++)); do echo "$t DOWN"; echo "$((t + 1))"; t=$((t + 10)); done
  echo "$t ENTER"; echo "$((t + 1))"
}

# ---- VERSUS: the second item. The cursors swap cells with their own keys: player 1 (Right)
# onto gorran and player 2 (J, its left) onto kestra; player 1 picks with a (A), player 2 with
# x (U), Enter takes the stage. Gorran has more life: left alone he would win on time, but in
# the fight player 2 walks in (J) and punches (U).
fresh_game "$work/versus"
echo "not learning data" >"$work/versus/chars/kestra/kestra_vs_gorran.ai"
echo "not learning data" >"$work/versus/chars/gorran/gorran_vs_kestra.ai"
{
  title_keys 1
  echo "90 RIGHT J"; echo "91"
  echo "100 A U"; echo "101"; echo "110 ENTER"; echo "111"
  for ((t = 200; t <= 2400; t += 12)); do echo "$t J U"; echo "$((t + 1)) J"; done
  echo "2401"
} >"$work/versus.keys"
play versus "$work/versus" 3000 "$work/versus.keys"
expect_eq "$(cat "$work/versus.err")" "" "versus: messages (a learning file read says so)"
for f in kestra/kestra_vs_gorran gorran/gorran_vs_kestra; do
  expect_eq "$(cat "$work/versus/chars/$f.ai")" "not learning data" "versus: $f.ai"
done
states="$work/versus.states"
expect_eq "$(awk '!/^#/ && $1 > 30 { print $27 }' "$states" | sort -u)" "50" "versus: the mode after the title"
expect_eq "$(on_steps "$states" 500 16) $(on_steps "$states" 500 25)" "0 0" "versus: the sides' computer flags"
expect_eq "$(matches "$states")" 1 "versus: matches played"
# The round wins as the match ends, and the select screen for the rest of the run.
expect_eq "$(awk '!/^#/ { if (prev == 500 && $2 == 600) print w; prev = $2; w = $5 " " $6 }' "$states")" "0 2" \
  "versus: the rounds won by player 1 and player 2"
expect_eq "$(awk '!/^#/ { s = $2 } END { print s }' "$states")" 600 "versus: the select screen after the match"
expect_eq "$(ls "$work/versus/replays")" "0001.vrp" "versus: the match kept in replays/"
(cd "$work/versus" && "$bin" --headless --replay replays/0001.vrp --state-log "$work/versus.replayed" \
   2>"$work/versus.replay.err") || fail "versus: the replay failed: $(head -3 "$work/versus.replay.err")"
expect_eq "$(on_steps "$work/versus.replayed" 500 16) $(on_steps "$work/versus.replayed" 500 25)" "0 0" \
  "versus: the replay's computer flags"
expect_eq "$(awk '!/^#/ && $2 == 500 { $1 = ""; print }' "$work/versus.replayed" | md5sum)" \
  "$(awk '!/^#/ && $2 == 500 { $1 = ""; print }' "$states" | md5sum)" "versus: the replayed fight"

# ---- WATCH: the fourth item; R picks everything, then nothing more is pressed. Seed 2 draws
# two different fighters (a mirror match of two idle learners can draw round after round).
{ title_keys 3; echo "100 R"; echo "101"; } >"$work/watch.keys"
fresh_game "$work/watch"
seed=2 play watch "$work/watch" 5000 "$work/watch.keys"
expect_eq "$(cat "$work/watch.err")" "" "watch: messages"
states="$work/watch.states"
expect_eq "$(awk '!/^#/ && $1 > 50 { print $27 }' "$states" | sort -u)" "120" "watch: the mode after the title"
expect_eq "$(on_steps "$states" 500 16) $(on_steps "$states" 500 25)" "1 1" "watch: the sides' computer flags"
[ "$(matches "$states")" -ge 2 ] || fail "watch: $(matches "$states") matches unattended, expected 2 or more"
expect_eq "$(on_steps "$states" 600 2)" "600" "watch: the select screen"
[ "$(awk '!/^#/ && $2 == 600 { n++ } END { print n }' "$states")" -lt 100 ] ||
  fail "watch: the select screen came back between matches"
[ -n "$(cd "$work/watch" && ls chars/*/*.ai 2>/dev/null)" ] || fail "watch: no learning data saved"
[ "$(ls "$work/watch/replays" | wc -l)" -ge 2 ] || fail "watch: fewer than two matches kept in replays/"
(cd "$work/watch" && "$bin" --headless --replay replays/0002.vrp --state-log "$work/watch.replayed" \
   2>"$work/watch.replay.err") || fail "watch: the replay failed: $(head -3 "$work/watch.replay.err")"
expect_eq "$(on_steps "$work/watch.replayed" 500 16) $(on_steps "$work/watch.replayed" 500 25)" "1 1" \
  "watch: the replay's computer flags"
# The random picks come from the seeded generator: the same seed, the same picks and matches.
fresh_game "$work/watch2"
seed=2 play watch2 "$work/watch2" 5000 "$work/watch.keys"
cmp -s "$states" "$work/watch2.states" || fail "watch: the same seed went another way"

# ---- TRAINING: the third item. Player 1 picks kestra with A, moves player 2's cursor with its
# own Right onto gorran (player 2's cursor starts there: Right, then Left), picks it with A,
# and Enter takes the stage.
{
  title_keys 2
  echo "100 A"; echo "101"
  echo "110 RIGHT"; echo "111"; echo "120 LEFT"; echo "121"
  echo "130 A"; echo "131"; echo "140 ENTER"; echo "141"
} >"$work/training.keys"
fresh_game "$work/training"
play training "$work/training" 1200 "$work/training.keys"
expect_eq "$(cat "$work/training.err")" "" "training: messages"
states="$work/training.states"
expect_eq "$(awk '!/^#/ && $1 > 40 { print $27 }' "$states" | sort -u)" "110" "training: the mode after the title"
expect_eq "$(on_steps "$states" 500 16) $(on_steps "$states" 500 25)" "0 0" "training: the sides' computer flags"
# Each side's life at the fight's start tells the fighter: kestra's and gorran's differ.
lives=$(awk '!/^#/ && $2 == 500 { print $10, $19; exit }' "$states")
[ -n "$lives" ] || fail "training: no fight; last line: $(tail -1 "$states")"
read -r p1_life p2_life <<<"$lives"
[ "${p1_life:-0}" != "${p2_life:-0}" ] || fail "training: both sides have life $p1_life: the dummy is not gorran"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "versus, watch and training from the menus: ok"
