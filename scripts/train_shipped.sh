#!/usr/bin/env bash
# Trains the learning data that ship with the game, game/learning/chars/C/C_vs_O.ai, for every
# pairing of the shipped fighters, from fresh trees. The learner C is player 2, as against a
# player; player 1 plays O and, in turns, stands still and only jabs, on every shipped stage,
# CYCLES times MATCHES matches each: the learner is credited for the attacks that land and charged
# for the ones that get it hit, and as the jabbing player's states are young while a still one's
# grow old, it can learn to attack the one and wait for the other. Then MATCHES x 2 more matches
# against the still player 1 (as many on each stage) make it finish what it starts.
#
# The scores credit whatever was in use when a life changed, so a run can end with a learner that
# has stopped attacking, or one that runs into every jab; each pairing is therefore trained
# CANDIDATES times from fresh trees (each with its own seeds), every candidate and a fresh tree
# play validation matches (seeds other than those of scripts/measure_shipped.sh and the tests),
# and the shipped candidate is, among those that lose no more rounds to a player 1 who only jabs
# than the fresh tree does (all of them when none does), the one that knocks out the most idle
# players 1 within round 1, then the one that loses the fewest rounds to the jabs; the first wins
# a tie. Every run has a fixed seed, so the same binary and content train the same files.
#
# Usage: scripts/train_shipped.sh [CYCLES [MATCHES [CANDIDATES]]]   (defaults 2 10 20)
# Uses build/vostri, or the binary named by VOSTRI_BIN; one job per core, each in a temporary
# copy of game/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${VOSTRI_BIN:-$root/build/vostri}
cycles=${1:-2}
matches=${2:-10}
candidates=${3:-20}
[ -x "$bin" ] || { echo "train_shipped: no game binary at $bin" >&2; exit 1; }
for n in "$cycles" "$matches" "$candidates"; do
  [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [CYCLES [MATCHES [CANDIDATES]]]" >&2; exit 2; }
done
fixtures=$root/tests/fixtures/fighters
fighters=(kestra gorran)
stages=(harbour temple)
validation_seeds=(9001 9002 9003 9004 9005 9006)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fresh_game DIR: the game folder without any learning data, the shipped ones included.
fresh_game() {
  rm -rf "$1"
  mkdir -p "$1"
  (cd "$root/game" && tar --exclude=./learning --exclude='*.ai' -cf - .) | (cd "$1" && tar -xf -)
}

# fight DIR SEED P1_OPTION... -- FIGHT...: one --train run; a learner that has stopped
# attacking a player who stands still draws round after round, so --ticks ends the run (its
# last match unsaved) after about twice its usual length.
train_run() {
  local dir=$1 n=$2 seed=$3
  shift 3
  "$bin" --dir "$dir" --train "$n" --seed "$seed" --ticks $((n * 20000)) "$@" 2>> "$dir.err"
}

# candidate LEARNER OPPONENT NUMBER K: trains candidate K and writes its score, then its file.
candidate() {
  local learner=$1 opponent=$2 number=$3 k=$4 dir="$work/$1_vs_$2.$4" run=0 c stage p1
  local file="chars/$learner/${learner}_vs_$opponent.ai"
  fresh_game "$dir"
  local diet=(
    "--p1-keys $fixtures/idle_p1.txt"
    "--p1-keys $fixtures/jab_p1.txt"
  )
  for ((c = 1; c <= cycles; c++)); do
    for stage in "${stages[@]}"; do
      for p1 in "${diet[@]}"; do
        run=$((run + 1))
        # shellcheck disable=SC2086  # the diet's options split on blanks on purpose
        train_run "$dir" "$matches" $((number * 1000000 + k * 10000 + run)) $p1 \
          --fight "$opponent" "$learner" "stages/$stage.def" >> "$dir.log"
      done
    done
  done
  for stage in "${stages[@]}"; do
    run=$((run + 1))
    train_run "$dir" "$matches" $((number * 1000000 + k * 10000 + run)) --p1-keys "$fixtures/idle_p1.txt" \
      --fight "$opponent" "$learner" "stages/$stage.def" >> "$dir.log"
  done
  [ -s "$dir/$file" ] || { echo "train_shipped: candidate $k of $learner against $opponent learned nothing" >&2; return 1; }
  cp "$dir/$file" "$dir.ai"
  validate "$learner" "$opponent" "$dir" "$dir.ai"
}

# validate LEARNER OPPONENT DIR DATA: writes "KOS JAB_ROUNDS" of DATA (a file, or none: a fresh
# tree) into DIR.score: on every validation seed and stage, a first match from DATA against a
# player 1 who stands still (KOS counts those knocked out in round 1) and one against a player 1
# who only jabs (JAB_ROUNDS counts the rounds player 1 wins), as a player's first match would be.
validate() {
  local learner=$1 opponent=$2 dir=$3 data=$4 kos=0 jab=0 seed stage
  local file="chars/$learner/${learner}_vs_$opponent.ai"
  [ -d "$dir" ] || fresh_game "$dir"
  start() { rm -f "$dir/$file"; if [ -n "$data" ]; then cp "$data" "$dir/$file"; fi; }
  for seed in "${validation_seeds[@]}"; do
    for stage in "${stages[@]}"; do
      start
      train_run "$dir" 1 "$seed" --p1-keys "$fixtures/idle_p1.txt" --state-log "$dir.states" \
        --fight "$opponent" "$learner" "stages/$stage.def" > /dev/null
      kos=$((kos + $(awk '$2 == 500 && $4 == 1 && $10 == 0 { ko = 1; exit } END { print ko + 0 }' "$dir.states")))
      start
      jab=$((jab + $(train_run "$dir" 1 "$seed" --p1-keys "$fixtures/jab_p1.txt" \
        --fight "$opponent" "$learner" "stages/$stage.def" | awk '{ n += $8 } END { print n + 0 }')))
    done
  done
  rm -rf "$dir" "$dir.states"
  [ -s "$dir.err" ] && { echo "train_shipped: $learner against $opponent: $(head -1 "$dir.err")" >&2; return 1; }
  echo "$kos $jab" > "$dir.score"
}

jobs_max=$(nproc 2>/dev/null || echo 2)
number=0
for learner in "${fighters[@]}"; do
  for opponent in "${fighters[@]}"; do
    number=$((number + 1))
    while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
    validate "$learner" "$opponent" "$work/${learner}_vs_$opponent.fresh" "" &
    for ((k = 1; k <= candidates; k++)); do
      while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
      candidate "$learner" "$opponent" "$number" "$k" &
    done
  done
done
wait

for learner in "${fighters[@]}"; do
  mkdir -p "$root/game/learning/chars/$learner"
  for opponent in "${fighters[@]}"; do
    pairing=${learner}_vs_$opponent best=0 best_kos=-1 best_jab=0 scores=""
    [ -s "$work/$pairing.fresh.score" ] || { echo "train_shipped: the fresh tree of $pairing failed" >&2; exit 1; }
    read -r fresh_kos fresh_jab < "$work/$pairing.fresh.score"
    for pass in within any; do
      for ((k = 1; k <= candidates; k++)); do
        [ -s "$work/$pairing.$k.score" ] || { echo "train_shipped: candidate $k of $pairing failed" >&2; exit 1; }
        read -r kos jab < "$work/$pairing.$k.score"
        [ "$pass" = any ] || scores+=" $kos/$jab"
        [ "$pass" = any ] || [ "$jab" -le "$fresh_jab" ] || continue
        if [ "$kos" -gt "$best_kos" ] || { [ "$kos" -eq "$best_kos" ] && [ "$jab" -lt "$best_jab" ]; }; then
          best=$k best_kos=$kos best_jab=$jab
        fi
      done
      [ "$best" -eq 0 ] || break
    done
    cp "$work/$pairing.$best.ai" "$root/game/learning/chars/$learner/$pairing.ai"
    echo "$pairing: candidate $best of $candidates, $(stat -c %s "$work/$pairing.$best.ai") bytes;" \
      "idle players knocked out in round 1 / rounds lost to jabs: $best_kos/$best_jab" \
      "(fresh $fresh_kos/$fresh_jab, candidates$scores)"
  done
done
