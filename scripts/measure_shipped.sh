#!/usr/bin/env bash
# Measures the shipped learning data (game/learning/) against a fresh tree, for every pairing of
# the shipped fighters on every shipped stage, the learner being player 2 as against a player:
# - idle: player 1 presses nothing (tests/fixtures/fighters/idle_p1.txt); one match per seed,
#   counted when player 1 is knocked out within round 1;
# - jab: player 1 only jabs (jab_p1.txt); one --train MATCHES run per seed, the learner going
#   on learning from match to match, counting the rounds player 1 wins.
# Each case runs from the shipped data installed as scripts/install_learning.sh installs them,
# and from no data (a fresh tree), with the same seeds (1 to SEEDS).
#
# Usage: scripts/measure_shipped.sh [SEEDS [MATCHES]]   (defaults 10 10)
# Uses build/vostri, or the binary named by VOSTRI_BIN; one job per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${VOSTRI_BIN:-$root/build/vostri}
seeds=${1:-10}
matches=${2:-10}
[ -x "$bin" ] || { echo "measure_shipped: no game binary at $bin" >&2; exit 1; }
for n in "$seeds" "$matches"; do
  [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SEEDS [MATCHES]]" >&2; exit 2; }
done
fixtures=$root/tests/fixtures/fighters
fighters=(kestra gorran)
stages=(harbour temple)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A game folder, its learning data as DATA says: shipped (installed) or fresh (none).
game_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  (cd "$root/game" && tar --exclude='./chars/*/*.ai' -cf - .) | (cd "$1" && tar -xf -)
  if [ "$2" = shipped ]; then "$root/scripts/install_learning.sh" "$1"; fi
}

# 1 when the state log shows player 1 with no life left in the fight of round 1, else 0.
ko_in_round_one() {
  awk '$2 == 500 && $4 == 1 && $10 == 0 { ko = 1; exit } END { print ko + 0 }' "$1"
}

# measure LEARNER OPPONENT STAGE DATA: "IDLE_KOS JAB_ROUNDS" into $work/LEARNER.OPPONENT.STAGE.DATA
measure() {
  local learner=$1 opponent=$2 stage=$3 data=$4 name="$work/$1.$2.$3.$4" kos=0 rounds=0 s
  local fight=(--fight "$opponent" "$learner" "stages/$stage.def")
  for ((s = 1; s <= seeds; s++)); do
    game_folder "$name.game" "$data"
    "$bin" --dir "$name.game" --train 1 --seed "$s" --p1-keys "$fixtures/idle_p1.txt" --ticks 20000 \
      --state-log "$name.log" "${fight[@]}" > /dev/null
    kos=$((kos + $(ko_in_round_one "$name.log")))
    game_folder "$name.game" "$data"
    rounds=$((rounds + $("$bin" --dir "$name.game" --train "$matches" --seed "$s" \
      --ticks $((matches * 20000)) --p1-keys "$fixtures/jab_p1.txt" "${fight[@]}" | awk '{ n += $8 } END { print n + 0 }')))
  done
  rm -rf "$name.game" "$name.log"
  echo "$kos $rounds" > "$name"
}

jobs_max=$(nproc 2>/dev/null || echo 2)
for learner in "${fighters[@]}"; do
  for opponent in "${fighters[@]}"; do
    for stage in "${stages[@]}"; do
      for data in shipped fresh; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
        measure "$learner" "$opponent" "$stage" "$data" &
      done
    done
  done
done
wait

echo "Player 2 learning, player 1 idle ($seeds matches: knocked out in round 1) or jabbing"
echo "($seeds seeds x $matches matches: rounds won by player 1); shipped data against a fresh tree"
printf '%-18s %-9s %13s %13s %13s %13s\n' "P2 against P1" stage "idle shipped" "idle fresh" "jab shipped" "jab fresh"
total=(0 0 0 0)
for learner in "${fighters[@]}"; do
  for opponent in "${fighters[@]}"; do
    for stage in "${stages[@]}"; do
      for data in shipped fresh; do
        [ -s "$work/$learner.$opponent.$stage.$data" ] ||
          { echo "measure_shipped: no figures for $learner against $opponent on $stage ($data)" >&2; exit 1; }
      done
      read -r ks js < "$work/$learner.$opponent.$stage.shipped"
      read -r kf jf < "$work/$learner.$opponent.$stage.fresh"
      printf '%-18s %-9s %13s %13s %13s %13s\n' "$learner vs $opponent" "$stage" "$ks/$seeds" "$kf/$seeds" "$js" "$jf"
      total=($((total[0] + ks)) $((total[1] + kf)) $((total[2] + js)) $((total[3] + jf)))
    done
  done
done
runs=$((seeds * ${#fighters[@]} * ${#fighters[@]} * ${#stages[@]}))
printf '%-28s %13s %13s %13s %13s\n' "all" "${total[0]}/$runs" "${total[1]}/$runs" "${total[2]}" "${total[3]}"
