#!/usr/bin/env bash
# Plays a whole online match through the test relay at each round trip (0, 60, 150, 250 ms), with
# no loss and with 5 % loss, one match at a time, and prints a table of each side's figures: the
# rollbacks per second of fight, the longest rollback, the ticks run again, the waits and the
# longest one, and the bytes per second each way. Each match is also checked against the offline
# run, as the online tests do; exit code 1 when one was not right.
#   scripts/bench_online.sh [BUILD_FOLDER]   (default build; it needs vostri and net_relay built)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 1
export VOSTRI_BIN="$build/vostri" VOSTRI_SRC="$root" VOSTRI_BUILD="$build"
for program in "$VOSTRI_BIN" "$build/net_relay"; do
  [ -x "$program" ] || { echo "bench_online: no $program; build it first" >&2; exit 1; }
done
source "$root/tests/e2e/lib/online_match.sh"
trap 'online_stop_all; rm -rf "$work"' EXIT

online_game
online_offline
echo "commit $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$root" diff --quiet HEAD -- src 2>/dev/null || echo ' (src changed since)'), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"

rows=()
for rtt in 0 60 150 250; do
  for loss in 0 0.05; do
    name="rtt${rtt}_loss${loss}"
    online_start "$name" --delay-ms $((rtt / 2)) --loss "$loss" && online_check "$name" >"$work/$name.check"
    grep '^FAIL' "$work/$name.check"
    for side in host join; do
      rows+=("$rtt $(awk -v l="$loss" 'BEGIN { print l * 100 }') $side $(grep '^online:' "$work/$name.$side.out")")
    done
  done
done

printf '%s\n' "${rows[@]}" | awk '
  BEGIN {
    printf "%6s %5s %-4s %6s %11s %16s %10s %6s %15s %12s %16s\n", "rtt_ms", "loss_%", "side", "ticks",
      "rollbacks/s", "longest_rollback", "run_again", "waits", "longest_wait_ms", "bytes/s_sent", "bytes/s_received"
  }
  {
    line = $0
    if (!match(line, /online: .*/)) { printf "%6s %5s %-4s  no figures\n", $1, $2, $3; next }
    n = split(substr(line, RSTART), w, /[^0-9]+/)
    # w[2] ticks, w[3] rollbacks, w[4] longest rollback, w[5] run again, w[6] waits, w[7] longest
    # wait, w[8] bytes sent, w[9] received, w[10] bytes/s sent, w[11] received
    printf "%6s %5s %-4s %6d %11.2f %16d %10d %6d %15d %12d %16d\n", $1, $2, $3, w[2],
      (w[2] > 0 ? w[3] * 60 / w[2] : 0), w[4], w[5], w[6], w[7], w[10], w[11]
  }'
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
