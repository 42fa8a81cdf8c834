#!/usr/bin/env bash
# Online versus through the test relay at every round trip a player may have: 0, 60, 150 and
# 250 ms, each without loss and with 5 % loss (the lossy 0 and 150 ms runs are online_versus's),
# some with jitter, duplicated and reordered datagrams too. Every whole match ends with both
# sides' state and sound logs equal to the offline run's, no rollback deeper than the prediction
# window, and no side held by the window for longer than the trip its missing inputs take (with
# a margin for a busy machine). The matches run side by side: all but the first wait on the
# network most of the time.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/online_match.sh"
trap 'online_stop_all; rm -rf "$work"' EXIT

[ -x "$relay_bin" ] || { fail "no relay at $relay_bin"; online_done "online latency"; }
online_game
online_offline

# name, round trip in ms, then the relay's options beyond the delay (half the round trip).
runs=(
  "rtt0 0"
  "rtt60 60"
  "rtt60_lossy 60 --loss 0.05 --jitter-ms 10 --dup 0.05"
  "rtt150 150 --jitter-ms 10 --reorder 0.05"
  "rtt250 250"
  "rtt250_lossy 250 --loss 0.05 --jitter-ms 20 --dup 0.05 --reorder 0.05"
)
# A side waits for inputs that are one trip away; a lost one comes again within a frame or two.
# What the margin leaves room for is a loaded machine not running the other side for a while.
wait_margin_ms=1500

for run in "${runs[@]}"; do
  read -r name rtt options <<<"$run"
  # shellcheck disable=SC2086 # the options are words
  online_start "$name" --delay-ms $((rtt / 2)) $options
done
for run in "${runs[@]}"; do
  read -r name rtt options <<<"$run"
  online_check "$name" $((rtt + wait_margin_ms))
done
# At a quarter of a second the sides cannot but guess, and guess wrong when a key changes.
rollbacks=$(online_figure rtt250 join ' \([0-9]*\) rollbacks')
[ "${rollbacks:-0}" -gt 0 ] || fail "rtt250: no rollback at 250 ms: $(tail -1 "$work/rtt250.join.out")"
online_done "online latency"
