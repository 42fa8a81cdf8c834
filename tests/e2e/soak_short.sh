#!/usr/bin/env bash
# A short soak on the shipped content: the computer on both sides (--p1-cpu) for four matches
# in one process, each reported with the process's peak memory, which stays flat from match to
# match (within twice the figure after two matches); then scripts/soak.sh with one match per
# pairing and stage prints its table and totals.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

mkdir -p "$work/game"
(cd "$src/game" && tar --exclude='*.ai' -cf - .) | (cd "$work/game" && tar -xf -)

"$bin" --dir "$work/game" --train 4 --seed 7 --p1-cpu --state-log "$work/state.log" \
  --fight kestra gorran stages/harbour.def >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "--train 4 --p1-cpu exited $rc"
[ -s "$work/err" ] && fail "messages: $(head -3 "$work/err")"
[ "$(wc -l <"$work/out")" -eq 4 ] || fail "printed $(wc -l <"$work/out") lines, not 4"
peaks=()
n=0
while read -r line; do
  n=$((n + 1))
  if [[ ! $line =~ ^match\ $n:\ winner\ (P1|P2|none),\ rounds\ won\ P1\ [0-9]+\ P2\ [0-9]+,\ ticks\ [0-9]+,\ peak\ memory\ ([0-9]+)\ kB$ ]]; then
    fail "line $n is not match $n with its peak memory: '$line'"
    continue
  fi
  peaks+=("${BASH_REMATCH[2]}")
done <"$work/out"
if [ ${#peaks[@]} -eq 4 ]; then
  [ "${peaks[0]}" -gt 1000 ] || fail "a peak of ${peaks[0]} kB is not the process's memory"
  [ "${peaks[3]}" -le $((2 * peaks[1])) ] ||
    fail "peak memory grew from ${peaks[1]} kB after two matches to ${peaks[3]} kB after four"
fi
# Both sides are the computer's from the first tick of each fight.
awk -F'|' 'NR > 1 { split($1, h, " "); split($2, a, " "); split($3, b, " ")
                    if (h[2] == 500 && h[3] == 820 && (a[8] != 1 || b[8] != 1)) bad = 1 }
           END { exit bad }' "$work/state.log" || fail "a side was not the computer's during a fight"
for f in kestra/kestra_vs_gorran.ai gorran/gorran_vs_kestra.ai; do
  [ -s "$work/game/chars/$f" ] || fail "no learning data chars/$f"
done

# The soak script: one row per pairing and stage, each with its one match, and the totals.
VOSTRI_BIN="$bin" "$src/scripts/soak.sh" 1 3 >"$work/soak.out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "soak.sh 1 exited $rc: $(tail -3 "$work/soak.out")"
pairs=0
for a in kestra gorran; do
  for b in kestra gorran; do
    for stage in harbour temple; do
      grep -Eq "^$a-$b +$stage +1 +[1-9][0-9]* +[1-9][0-9]* +[1-9][0-9]* +[1-9][0-9]*$" "$work/soak.out" &&
        pairs=$((pairs + 1))
    done
  done
done
[ "$pairs" -eq 8 ] || fail "soak.sh printed $pairs of the 8 rows: $(cat "$work/soak.out")"
grep -Eq '^total: 8 matches, [1-9][0-9]* ticks; largest peak memory after 1 match [1-9][0-9]* kB' "$work/soak.out" ||
  fail "soak.sh printed no totals"

[ "$failures" -eq 0 ] || exit 1
echo "soak_short: all checks passed (peaks ${peaks[*]} kB)"
