#!/usr/bin/env bash
# Trains the learning data that ship with the game, game/learning/chars/C/C_vs_O.ai, for every
# pairing of the shipped fighters. The learner C is player 2, as against a player; player 1 plays
# O and, in turns, only jabs and stands still, on every shipped stage, CYCLES times MATCHES
# matches each: the learner is credited for the attacks that land and charged for the ones that
# get it hit. Then MATCHES x 2 more matches against the still player 1 (as many on each stage)
# make it finish what it starts.
#
# Each tree starts with one node for every state either fighter has, with a state age and a
# distance wider than any fight (1000000 ticks and pixels): each of those nodes then has one
# situation, so a window's result is credited to the very commands decided for it. With the
# usual thresholds (10 and 90) the result lands on the situation of the moment it happens, a
# hit on the opponent's first tick in its hit state, which is the "young" one, while the
# decisions that made it were taken when the opponent's standing state had grown old: what
# a still opponent teaches then goes to commands drawn for earlier decisions. Nodes the game
# adds later, for states no fighter file names, get the usual thresholds.
#
# The scores credit whatever was in use when a life changed, so some runs end with a learner
# that dawdles, or one that runs into every jab; each pairing is therefore trained CANDIDATES
# times (each with its own seeds), every candidate and a fresh tree play validation matches
# (seeds other than those of scripts/measure_shipped.sh and the tests), and the shipped
# candidate is, among those that lose no more rounds to a player 1 who only jabs than the fresh
# tree does (all of them when none does), the one that knocks out the most idle players 1 within
# round 1, then the one that loses the fewest rounds to the jabs, then the one that knocks out
# soonest; the first wins a tie. Every run has a fixed seed, so the same binary and content
# train the same files.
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

# le32 N: N as four bytes, little-endian.
le32() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}

# state_numbers FIGHTER...: every state number the fighters' state files and the common states
# define, in ascending order.
state_numbers() {
  local f files=("$root/game/data/common.cns")
  for f in "$@"; do files+=("$root/game/chars/$f"/*.cns); done
  grep -h -i -o '^ *\[statedef *[0-9][0-9]*' "${files[@]}" | tr -dc '0-9\n' | sort -n -u
}

# seed_tree FILE COUNT KEY...: learning data holding one node per KEY, each covering COUNT
# commands with no score yet, with the wide thresholds above.
seed_tree() {
  local file=$1 count=$2 key s
  shift 2
  {
    printf 'Vostri60701.exe\0'
    head -c 16 /dev/zero
    for key in "$@"; do
      le32 "$key"; le32 1000000; le32 1000000; le32 0
      for s in 1 2 3 4; do
        le32 "$count"; le32 0
        head -c $((9 * count)) /dev/zero
      done
    done
  } > "$file"
}

# command_count LEARNER: how many commands the game gives LEARNER's learning data, read from the
# first node of the file a short fresh match writes.
command_count() {
  local dir="$work/count.$1" file="chars/$1/$1_vs_$1.ai"
  fresh_game "$dir"
  "$bin" --dir "$dir" --train 1 --seed 1 --p1-keys "$fixtures/idle_p1.txt" --ticks 20000 \
    --fight "$1" "$1" "stages/${stages[0]}.def" > /dev/null
  [ "$(stat -c %s "$dir/$file" 2> /dev/null || echo 0)" -gt 52 ] ||
    { echo "train_shipped: a match of $1 wrote no learning data" >&2; return 1; }
  od -An -t d4 -j 48 -N 4 "$dir/$file" | tr -d ' '
  rm -rf "$dir"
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
  # shellcheck disable=SC2046  # one argument per state number
  seed_tree "$dir/$file" "${counts[$learner]}" $(state_numbers "$learner" "$opponent")
  local diet=(
    "--p1-keys $fixtures/jab_p1.txt"
    "--p1-keys $fixtures/idle_p1.txt"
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

# validate LEARNER OPPONENT DIR DATA: writes "KOS JAB_ROUNDS KO_TICKS" of DATA (a file, or none:
# a fresh tree) into DIR.score: on every validation seed and stage, a first match from DATA
# against a player 1 who stands still (KOS counts those knocked out in round 1, KO_TICKS adds up
# the ticks at which round 1 ended) and one against a player 1 who only jabs (JAB_ROUNDS counts
# the rounds player 1 wins), as a player's first match would be.
validate() {
  local learner=$1 opponent=$2 dir=$3 data=$4 kos=0 jab=0 ticks=0 seed stage ko
  local file="chars/$learner/${learner}_vs_$opponent.ai"
  [ -d "$dir" ] || fresh_game "$dir"
  start() { rm -f "$dir/$file"; if [ -n "$data" ]; then cp "$data" "$dir/$file"; fi; }
  for seed in "${validation_seeds[@]}"; do
    for stage in "${stages[@]}"; do
      start
      train_run "$dir" 1 "$seed" --p1-keys "$fixtures/idle_p1.txt" --state-log "$dir.states" \
        --fight "$opponent" "$learner" "stages/$stage.def" > /dev/null
      # "KO TICK": 1 and its tick when player 1 was knocked out in round 1, else 0 and round 1's end
      ko=$(awk '$2 == 500 && $4 == 1 { t = $1 } $2 == 500 && $4 == 1 && $10 == 0 { ko = 1; exit }
        END { print (ko ? 1 : 0), t + 0 }' "$dir.states")
      kos=$((kos + ${ko% *})) ticks=$((ticks + ${ko#* }))
      start
      jab=$((jab + $(train_run "$dir" 1 "$seed" --p1-keys "$fixtures/jab_p1.txt" \
        --fight "$opponent" "$learner" "stages/$stage.def" | awk '{ n += $8 } END { print n + 0 }')))
    done
  done
  rm -rf "$dir" "$dir.states"
  [ -s "$dir.err" ] && { echo "train_shipped: $learner against $opponent: $(head -1 "$dir.err")" >&2; return 1; }
  echo "$kos $jab $ticks" > "$dir.score"
}

declare -A counts
for learner in "${fighters[@]}"; do counts[$learner]=$(command_count "$learner"); done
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
    pairing=${learner}_vs_$opponent best=0 best_kos=-1 best_jab=0 best_ticks=0 scores=""
    [ -s "$work/$pairing.fresh.score" ] || { echo "train_shipped: the fresh tree of $pairing failed" >&2; exit 1; }
    read -r fresh_kos fresh_jab _ < "$work/$pairing.fresh.score"
    for pass in within any; do
      for ((k = 1; k <= candidates; k++)); do
        [ -s "$work/$pairing.$k.score" ] || { echo "train_shipped: candidate $k of $pairing failed" >&2; exit 1; }
        read -r kos jab ticks < "$work/$pairing.$k.score"
        [ "$pass" = any ] || scores+=" $kos/$jab"
        [ "$pass" = any ] || [ "$jab" -le "$fresh_jab" ] || continue
        if [ "$kos" -gt "$best_kos" ] || { [ "$kos" -eq "$best_kos" ] && { [ "$jab" -lt "$best_jab" ] ||
          { [ "$jab" -eq "$best_jab" ] && [ "$ticks" -lt "$best_ticks" ]; }; }; }; then
          best=$k best_kos=$kos best_jab=$jab best_ticks=$ticks
        fi
      done
      [ "$best" -eq 0 ] || break
    done
    cp "$work/$pairing.$best.ai" "$root/game/learning/chars/$learner/$pairing.ai"
    echo "$pairing: candidate $best of $candidates, $(stat -c %s "$work/$pairing.$best.ai") bytes;" \
      "idle players knocked out in round 1 / rounds lost to jabs: $best_kos/$best_jab" \
      "(fresh $fresh_kos/$fresh_jab, candidates$scores); round 1 ended at tick $((best_ticks / ${#validation_seeds[@]} / ${#stages[@]})) on average"
  done
done
