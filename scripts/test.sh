#!/usr/bin/env bash
# Builds everything and runs every test: the suite, the same suite under AddressSanitizer
# and UndefinedBehaviorSanitizer, and a brief run of every fuzz harness
# (VOSTRI_FUZZ_SECONDS each, 5 by default; 0 skips them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
"$root/scripts/sanitize.sh"
fuzz_seconds=${VOSTRI_FUZZ_SECONDS:-5}
if [ "$fuzz_seconds" -gt 0 ]; then
  "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi
