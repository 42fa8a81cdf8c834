#!/usr/bin/env bash
# Runs the whole suite RUNS times in a row (10 by default) with `ctest -j$(nproc)` while
# `stress` keeps every core busy, as a loaded CI machine would. Stops at the first failing
# run and prints its failures; the last line says how many runs passed.
# Usage: scripts/busy_suite.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
"$root/scripts/deps.sh" stress
"$root/scripts/build.sh"

stress --cpu "$(nproc)" >/dev/null 2>&1 &
stress_pid=$!
trap 'kill "$stress_pid" 2>/dev/null || true; wait "$stress_pid" 2>/dev/null || true' EXIT

passed=0
for run in $(seq 1 "$runs"); do
  start=$(date +%s)
  if ! ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)" >"$root/build/busy_run_$run.log" 2>&1; then
    grep -E "tests passed|\(Failed\)|\(Timeout\)|\*\*\*" "$root/build/busy_run_$run.log" || true
    echo "run $run failed after $(( $(date +%s) - start )) s (log: build/busy_run_$run.log); $passed of $runs passed"
    exit 1
  fi
  passed=$((passed + 1))
  echo "run $run: $(grep -o '[0-9]*% tests passed.*' "$root/build/busy_run_$run.log") in $(( $(date +%s) - start )) s"
done
echo "$passed of $runs runs passed under load"
