#!/usr/bin/env bash
# Builds (RelWithDebInfo, scripts/build.sh) and measures the speed figures of the shipped game:
# scripts/bench.sh [REPETITIONS]   (default 7; 1 or 2 is a quick check with fewer iterations)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-7}
"$root/scripts/build.sh" >/dev/null
echo "commit $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$root" diff --quiet HEAD -- src 2>/dev/null || echo ' (src changed since)'), $(nproc) cores"
cd "$root/game"
exec "$root/build/vostri_bench" "$reps"
