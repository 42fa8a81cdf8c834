#!/usr/bin/env bash
# vostri_bench on the shipped folder, quick: every figure is printed with a number, the folder
# measured is left as it was, a wrong repetition count is refused. Speed itself is not judged here.
set -uo pipefail
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
bin="$build/vostri_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for count in 0 100 x; do
  "$bin" "$count" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "vostri_bench $count exited $rc, not 2"
  grep -q -- "needs a repetition count from 1 to 99, not '$count'" "$work/err" || fail "vostri_bench $count gave no reason"
done

# The learning data a match writes at its end must go to the copy the bench plays in.
(cd "$src/game" && find . -type f | sort) >"$work/files_before"
"$bin" 1 --dir "$src/game" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "vostri_bench 1 exited $rc"
[ -s "$work/err" ] && fail "vostri_bench 1 wrote to stderr: $(head -3 "$work/err")"
(cd "$src/game" && find . -type f | sort) >"$work/files_after"
cmp -s "$work/files_before" "$work/files_after" || fail "vostri_bench changed the game folder: $(diff "$work/files_before" "$work/files_after" | head -5)"

# Each figure: its line, with a number and a unit in both the wall and the CPU column.
number='[0-9][0-9.e+]* (us|ms|MB)'
figures=(
  "tick, kestra vs gorran, harbour"
  "tick, kestra vs kestra, temple"
  "  floor: state -1 triggers"
  "frame compose, kestra vs gorran, harbour"
  "frame compose, kestra vs kestra, temple"
  "frame present"
  "frame compose + present"
  "  floor: two stretches"
  "title frame"
  "select frame"
  "first load, chars/kestra/kestra.def"
  "first load, chars/gorran/gorran.def"
  "start to title"
  "peak memory, a match"
)
for figure in "${figures[@]}"; do
  line=$(grep -F -m1 -- "$figure " "$work/out")
  if [ -z "$line" ]; then
    fail "no line for '$figure'"
    continue
  fi
  rest=${line#"$figure"}
  echo "$rest" | grep -Eq "^ +$number +$number " || fail "'$figure' has no wall and CPU figures: $line"
done
# The figures judged against a floor give the ratio; those with a target give a verdict.
grep -F -- "tick, kestra vs gorran, harbour " "$work/out" | grep -Eq ' [0-9.]+x +<= 50 us +(met|missed)$' ||
  fail "the tick has no ratio, target and verdict"
grep -F -- "frame compose + present " "$work/out" | grep -Eq ' [0-9.]+x +<= 2 ms, <= 3x +(met|missed)$' ||
  fail "the frame has no ratio, target and verdict"
grep -Eq '^peak memory, a match +[0-9.]+ MB .*<= 64 MB +(met|missed)$' "$work/out" ||
  fail "the peak memory has no target and verdict"

if [ "$failures" -gt 0 ]; then
  cat "$work/out"
  echo "$failures failure(s)"
  exit 1
fi
echo "bench run: all checks passed"
