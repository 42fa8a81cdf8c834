#!/usr/bin/env bash
# Takes the README's TRAINING screenshot from the real program, headless, in a copy of game/:
# Kestra lands a jab and a strong punch on the Gorran dummy (2 hits, 84 damage, +3 on hit), a
# quarter circle fills the history, and the F5 menu is open on its second row. Writes
# docs/screens/training.png.
# Usage: docs/screens/take_training.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/game" "$work/game"
# The pictures show the game as shipped, not what matches played in game/ taught.
rm -f "$work"/game/chars/*/*.ai
run() {  # run TICKS KEYFILE LOG [--shot ...]
  local ticks=$1 keys=$2 log=$3
  shift 3
  (cd "$work/game" && "$build/vostri" --headless --seed 3 --ticks "$ticks" --keys "$keys" --state-log "$log" \
     "$@" --training kestra gorran stages/harbour.def)
}

# The first tick both fighters have control; the inputs count from it.
: >"$work/none.keys"
run 900 "$work/none.keys" "$work/probe.log"
c=$(awk '$2 == 500 && $3 == 820 && $14 == 1 && $23 == 1 { print $1; exit }' "$work/probe.log")
[ -n "$c" ] || { echo "take_training.sh: the fighters never got control" >&2; exit 1; }
for line in "0 RIGHT" "54" "64 Q" "65" "76 W" "77" "112 DOWN" "118 DOWN RIGHT" "121 RIGHT" \
            "124" "128 F5" "129" "131 DOWN" "132"; do
  echo "$((c + ${line%% *}))${line#"${line%% *}"}"
done >"$work/shot.keys"
run $((c + 136)) "$work/shot.keys" "$work/shot.log" --shot "$((c + 134)):$work/training.pcx"
"$build/gen" --png "$work/training.pcx" "$root/docs/screens/training.png"
echo "take_training.sh: docs/screens/training.png"
