#!/usr/bin/env bash
# The build's include check: the source tree passes it, and a copy with one include pointing up
# the chain fails it, naming the file and the include; includes of the same folder or of one
# below do not.
set -uo pipefail
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

chain=$(sed -n 's/^set(VOSTRI_SUBSYSTEMS \(.*\))$/\1/p' "$src/CMakeLists.txt" | tr ' ' ',')
[ -n "$chain" ] || { echo "FAIL: no VOSTRI_SUBSYSTEMS line in CMakeLists.txt"; exit 1; }

# check TREE NAME: runs the check on TREE; its output in NAME.out, its exit code in NAME.rc.
check() {
  cmake -DSRC="$1" -DCHAIN="$chain" -DSTAMP="$work/$2.stamp" -P "$src/cmake/check_includes.cmake" \
    >"$work/$2.out" 2>&1
  echo $? >"$work/$2.rc"
}

check "$src/src" real
[ "$(cat "$work/real.rc")" = 0 ] || fail "the source tree fails: $(cat "$work/real.out")"
[ -f "$work/real.stamp" ] || fail "a passing check wrote no stamp"

lowest=${chain%%,*}
highest=${chain##*,}
cp -r "$src/src" "$work/up"
printf '#include "%s/%s.h"\n' "$highest" probe >"$work/up/$lowest/probe_up.cpp"
check "$work/up" up
[ "$(cat "$work/up.rc")" != 0 ] || fail "an include of $highest/ from $lowest/ passed"
grep -q "src/$lowest/probe_up.cpp: #include \"$highest/probe.h\"" "$work/up.out" ||
  fail "the failure does not name the file and its include: $(cat "$work/up.out")"
[ -f "$work/up.stamp" ] && fail "a failing check wrote its stamp"

cp -r "$src/src" "$work/down"
printf '#include "%s/%s.h"\n#include "%s/%s.h"\n' "$lowest" probe "$highest" probe >"$work/down/$highest/probe_down.cpp"
check "$work/down" down
[ "$(cat "$work/down.rc")" = 0 ] || fail "includes of its own folder and a lower one failed: $(cat "$work/down.out")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "include_order: ok"
