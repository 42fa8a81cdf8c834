#!/usr/bin/env bash
# Takes the README's screenshots from the real program, headless, in a copy of game/: the
# title menu, the character select screen, the versus screen and a fight at the moment a hit
# spark shows, as PNG files in docs/screens/ (the program saves PCX; gen --png converts).
# Usage: docs/screens/take.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out="$root/docs/screens"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/game" "$work/game"
# The pictures show the game as shipped, not what matches played in game/ taught.
rm -f "$work"/game/chars/*/*.ai

# The title menu shows until Enter on its first item (arcade) at tick 60; player 1 takes Kestra
# with its A button, player 2 (the computer) Gorran with its own; Enter takes the first stage.
menus=("60 ENTER" "61" "80 A" "81" "85 COMMA" "86" "110 ENTER" "111")
run() {  # run TICKS KEYFILE LOG [--shot ...]
  local ticks=$1 keys=$2 log=$3
  shift 3
  (cd "$work/game" && "$build/vostri" --headless --seed 7 --ticks "$ticks" --keys "$keys" --state-log "$log" "$@")
}

# Where the fight begins (the arcade step 500), then player 1 walks in and kicks.
printf '%s\n' "${menus[@]}" > "$work/menus.keys"
run 600 "$work/menus.keys" "$work/menus.log"
start=$(awk 'NR > 1 && $2 == 500 { print $1; exit }' "$work/menus.log")
{ printf '%s\n' "${menus[@]}"
  printf '%d RIGHT\n%d\n%d S\n%d\n' $((start + 228)) $((start + 280)) $((start + 284)) $((start + 285)); } > "$work/fight.keys"
run $((start + 400)) "$work/fight.keys" "$work/fight.log"
# The first tick in which either fighter loses life: its hit spark shows on the next frames.
hit=$(awk -v s="$start" 'NR > 1 && $1 > s + 200 && p1 > 0 && ($10 < p1 || $19 < p2) { print $1; exit }
  NR > 1 { p1 = $10; p2 = $19 }' "$work/fight.log")
[ -n "$hit" ] || { echo "take.sh: no hit in the fight" >&2; exit 1; }

run $((hit + 5)) "$work/fight.keys" "$work/shots.log" --shot "50:$work/title.pcx" --shot "78:$work/select.pcx" \
  --shot "$((start - 20)):$work/versus.pcx" --shot "$((hit + 2)):$work/fight.pcx"
for shot in title select versus fight; do
  "$build/gen" --png "$work/$shot.pcx" "$out/$shot.png"
done
echo "take.sh: title, select, versus and fight (hit at tick $hit) in $out"
