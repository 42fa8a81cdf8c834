#!/usr/bin/env bash
# Builds the fuzz harnesses (clang, libFuzzer, AddressSanitizer and UBSan) into
# build-fuzz/ and runs each one for SECONDS seconds on its seed corpus (made from
# the fixtures and the shipped content) and its dictionary.
# Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]   (default 60 seconds, every harness)
# A finding stops nothing: every harness runs, the crashing inputs are kept in
# build-fuzz/artifacts/, and the script exits 1. The corpus each run grows is
# kept in build-fuzz/corpus/ and reused by the next run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build="$root/build-fuzz"

# Two runs side by side (one harness each) build and make the seeds one after the other.
mkdir -p "$build"
exec 9>"$build/.build.lock"
flock 9

if [ ! -f "$build/build.ninja" ] || ! grep -q '^VOSTRI_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVOSTRI_FUZZ=ON -DVOSTRI_BENCH=OFF >/dev/null
fi

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for src in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    harnesses+=("${name#fuzz_}")
  done
fi
cmake --build "$build" --target vostri_fuzz_seeds $(printf 'fuzz_%s ' "${harnesses[@]}") -- -j"$(nproc)"

seeds="$build/seeds"
if [ ! -d "$seeds" ] || [ -n "$(find "$root/fuzz/make_corpus.sh" "$root/tests/fixtures" "$root/game" -newer "$seeds" -print -quit)" ]; then
  rm -rf "$seeds"
  "$root/fuzz/make_corpus.sh" "$seeds" >/dev/null
  "$build/fuzz/vostri_fuzz_seeds" "$seeds"
fi

flock -u 9

# Harnesses that share another's seeds or dictionary.
dict_of() { case $1 in fight) echo states ;; *) echo "$1" ;; esac; }

mkdir -p "$build/artifacts" "$build/logs"
failed=()
printf '%-16s %10s %8s %8s %s\n' harness executions cov ft result
for h in "${harnesses[@]}"; do
  corpus="$build/corpus/$h"
  mkdir -p "$corpus" "$seeds/$h"
  dict="$root/fuzz/dict/$(dict_of "$h").dict"
  log="$build/logs/$h.log"
  args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
        -artifact_prefix="$build/artifacts/$h-")
  [ -f "$dict" ] && args+=(-dict="$dict")
  status=ok
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$h" "${args[@]}" "$corpus" "$seeds/$h" >"$log" 2>&1 || status=FAILED
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  printf '%-16s %10s %8s %8s %s\n' "$h" "${execs:--}" "${cov:--}" "${ft:--}" "$status"
  if [ "$status" != ok ]; then
    failed+=("$h")
    grep -m1 -A12 'ERROR:\|runtime error\|SUMMARY' "$log" | sed 's/^/    /' || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]} (inputs in $build/artifacts/, logs in $build/logs/)"
  exit 1
fi
