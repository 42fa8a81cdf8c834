#!/usr/bin/env bash
# A training run draws only the frames its --shot asks for, yet such a frame shows what a normal
# run shows at that tick, the HUD's life and power bars included (they slide while frames are
# drawn). Both runs play the same fight (same seed, same state log); their shots are compared
# point by point below the status line, which counts the frames really drawn.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
gen="$build/gen"
[ -x "$gen" ] || { echo "FAIL: $gen is not built"; exit 1; }

fight_args=(--fight kestra gorran stages/harbour.def)
# Each run in its own copy: a match end writes learning data into the folder.
for run in probe normal train; do cp -r "$src/game" "$work/$run"; done

# The probe finds the fight phase; the shot is taken a little after it begins, when a normal
# run's bars have long reached their full length.
"$bin" --headless --dir "$work/probe" --ticks 900 --seed 1 --state-log "$work/probe.states" \
  "${fight_args[@]}" 2>/dev/null
control=$(awk '!/^#/ && $2 == 500 && $3 == 820 { print $1; exit }' "$work/probe.states")
[ -n "$control" ] || { echo "FAIL: the probe run reached no fight phase"; exit 1; }
tick=$((control + 5))

"$bin" --headless --dir "$work/normal" --ticks "$tick" --seed 1 --state-log "$work/normal.states" \
  --shot "$tick:$work/normal.pcx" "${fight_args[@]}" 2>"$work/normal.err" ||
  fail "the normal run exited $?: $(head -3 "$work/normal.err")"
"$bin" --dir "$work/train" --train 1 --ticks "$tick" --seed 1 --state-log "$work/train.states" \
  --shot "$tick:$work/train.pcx" "${fight_args[@]}" >"$work/train.out" 2>"$work/train.err" ||
  fail "the training run exited $?: $(head -3 "$work/train.err")"
[ -s "$work/normal.pcx" ] && [ -s "$work/train.pcx" ] || { fail "a shot is missing"; exit 1; }
cmp -s "$work/normal.states" "$work/train.states" ||
  fail "the two runs played different fights: $(diff "$work/normal.states" "$work/train.states" | head -3)"

# Every other point of the 640x480 frame below the status line's 16 rows.
awk 'BEGIN { for (y = 16; y < 480; y += 2) for (x = 0; x < 640; x += 2) print x, y }' >"$work/points"
mapfile -t args < <(tr ' ' '\n' <"$work/points")
"$gen" --probe "$work/normal.pcx" "${args[@]}" >"$work/normal.rgb" || fail "cannot read the normal shot"
"$gen" --probe "$work/train.pcx" "${args[@]}" >"$work/train.rgb" || fail "cannot read the training shot"
[ "$(wc -l <"$work/normal.rgb")" -eq "$(wc -l <"$work/points")" ] || fail "the probe did not answer every point"
if ! cmp -s "$work/normal.rgb" "$work/train.rgb"; then
  differing=$(paste -d' ' "$work/points" "$work/normal.rgb" "$work/train.rgb" |
    awk '$3 != $6 || $4 != $7 || $5 != $8 { n++; if (n <= 5) s = s sprintf(" (%d,%d): %d %d %d / %d %d %d;", $1, $2, $3, $4, $5, $6, $7, $8) }
         END { print n " points differ, normal / training:" s }')
  fail "the training shot at tick $tick differs from the normal one: $differing"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "train_shot: ok"
