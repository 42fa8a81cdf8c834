#!/usr/bin/env bash
# Measures how the learning opponent improves with the shipped fighters, and prints the table of
# docs/authoring.md. Player 1 plays a looping key script (--p1-keys), player 2 is the computer.
#
# Learning: one --train run of MATCHES matches per seed, from a fresh pairing (no .ai file), so
#   player 2 keeps what it learned from match to match; its wins are counted per BLOCK matches.
# Control: BLOCK matches per seed, each a --train 1 run of its own after the learning data are
#   deleted, so player 2 is a fresh opponent every time.
# Both sides of the comparison play as many matches per column (SEEDS x BLOCK) on the same
# set-up: a copy of game/ with rounds of 15 seconds, the harbour stage.
#
# Usage: scripts/learning_curve.sh [SEEDS [MATCHES [BLOCK]]]   (defaults 4 100 20)
# Uses build/vostri, or the binary named by VOSTRI_BIN; runs one job per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${VOSTRI_BIN:-$root/build/vostri}
seeds=${1:-4}
matches=${2:-100}
block=${3:-20}
[ -x "$bin" ] || { echo "learning_curve: no game binary at $bin" >&2; exit 1; }
for n in "$seeds" "$matches" "$block"; do
  [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SEEDS [MATCHES [BLOCK]]]" >&2; exit 2; }
done
[ $((matches % block)) -eq 0 ] || { echo "learning_curve: MATCHES must be a multiple of BLOCK" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# learner, scripted player 1, its key script, and how the table names the pairing
pairings=(
  "kestra gorran gorran_p1.txt Kestra_learning_against_Gorran's_script"
  "gorran kestra kestra_p1.txt Gorran_learning_against_Kestra's_script"
)

# The number of matches player 2 won, one per line of a --train output.
p2_wins() { awk '{ print ($4 == "P2,") ? 1 : 0 }'; }

# run_seed LEARNER P1 KEYS SEED: the learning run and the control of one seed, into $work.
run_seed() {
  local learner=$1 p1=$2 keys=$3 seed=$4 dir="$work/$1.$4"
  cp -r "$root/game" "$dir"
  rm -f "$dir"/chars/*/*.ai
  sed -i 's/^Time *=[^;]*/Time = 15 /' "$dir/data/vostri.cfg"
  local fight=(--p1-keys "$root/tests/fixtures/fighters/$keys"
               --fight "chars/$p1/$p1.def" "chars/$learner/$learner.def" stages/harbour.def)
  "$bin" --dir "$dir" --train "$matches" --seed "$seed" "${fight[@]}" | p2_wins > "$dir.learn"
  : > "$dir.control"
  for ((i = 1; i <= block; i++)); do
    rm -f "$dir"/chars/*/*.ai
    "$bin" --dir "$dir" --train 1 --seed $((seed * 1000 + i)) "${fight[@]}" | p2_wins >> "$dir.control"
  done
  [ "$(wc -l < "$dir.learn")" -eq "$matches" ] && [ "$(wc -l < "$dir.control")" -eq "$block" ] &&
    touch "$dir.ok"
}

jobs_max=$(nproc 2>/dev/null || echo 2)
for pairing in "${pairings[@]}"; do
  read -r learner p1 keys _ <<< "$pairing"
  for ((s = 1; s <= seeds; s++)); do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
    run_seed "$learner" "$p1" "$keys" "$s" &
  done
done
wait
for pairing in "${pairings[@]}"; do
  read -r learner _ <<< "$pairing"
  for ((s = 1; s <= seeds; s++)); do
    [ -e "$work/$learner.$s.ok" ] ||
      { echo "learning_curve: the runs of $learner with seed $s did not report every match" >&2; exit 1; }
  done
done

echo "Matches won by player 2, of $((seeds * block)) in each column ($seeds seeds, $block matches each)"
header=$(printf '%-40s %7s' "" "fresh")
for ((b = 0; b < matches / block; b++)); do header+=$(printf ' %7s' "$((b * block + 1))-$(((b + 1) * block))"); done
echo "$header"
for pairing in "${pairings[@]}"; do
  read -r learner _ _ label <<< "$pairing"
  row=$(printf '%-40s %7d' "${label//_/ }" "$(cat "$work/$learner".*.control | awk '{ n += $1 } END { print n }')")
  for ((b = 0; b < matches / block; b++)); do
    wins=$(for ((s = 1; s <= seeds; s++)); do
             sed -n "$((b * block + 1)),$(((b + 1) * block))p" "$work/$learner.$s.learn"
           done | awk '{ n += $1 } END { print n }')
    row+=$(printf ' %7d' "$wins")
  done
  echo "$row"
done
