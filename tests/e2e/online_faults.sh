#!/usr/bin/env bash
# Online faults, headless, on the loopback address.
# - A desync (--net-test-desync spoils one checksum of the host's): both sides end with
#   "desync at tick N" and exit 1, each having written desync-N-SIDE.txt (the tick's state-log
#   line and both checksums) and desync-N-SIDE.vrp, the match so far, whose replay logs that line.
# - A packet that is no message, and one beyond the largest message (net_poke, connecting as a
#   joining side would): the host ends with "malformed packet from ..." and exit 1.
# - A third address connecting during a match is turned away, and the match, in which the joining
#   side holds a keypad camera key too (online, no one's keyboard moves the camera), ends with
#   both sides' logs the offline run's.
source "$(dirname "${BASH_SOURCE[0]}")/lib/online.sh"
[ -x "$build/net_poke" ] || fail "no net_poke at $build/net_poke"

# ---- A desync
if start_host desync "$game" --keys "$work/p1.keys" --net-test-desync 1000 --versus "${set_up[@]}"; then
  start_join desync "$game" "$port" --keys "$work/p2.keys"
  for side in host join; do
    pid=$host_pid
    [ "$side" = join ] && pid=$join_pid
    wait_exit "$pid" 120
    expect_eq "$exit_code" 1 "desync: the $side's exit code ($(tail -2 "$work/desync.$side.err"))"
  done
fi
tick=$(sed -n 's/^vostri: desync at tick \([0-9]*\).*/\1/p' "$work/desync.host.err" | head -1)
expect_eq "$(sed -n 's/^vostri: desync at tick \([0-9]*\).*/\1/p' "$work/desync.join.err" | head -1)" "$tick" \
  "desync: the tick the joining side names"
[ "${tick:-0}" -ge 1000 ] || fail "desync: no desync at or after tick 1000: $(tail -2 "$work/desync.host.err")"
for side in host join; do
  stem="desync-$tick-$side"
  grep -q "desync at tick $tick (see $stem.txt and $stem.vrp)" "$work/desync.$side.err" ||
    fail "desync: the $side did not name its files: $(tail -2 "$work/desync.$side.err")"
  [ -f "$game/$stem.txt" ] && [ -f "$game/$stem.vrp" ] || { fail "desync: no $stem.txt and .vrp"; continue; }
  line=$(grep "^$tick " "$game/$stem.txt")
  [ -n "$line" ] || fail "desync: $stem.txt has no line of tick $tick: $(tail -2 "$game/$stem.txt")"
  expect_eq "$line" "$(grep "^$tick " "$work/desync.$side.states")" "desync: the $side's line against its state log"
  (cd "$game" && "$bin" --headless --replay "$stem.vrp" --state-log "$work/desync.$side.replay.states" \
     2>"$work/desync.$side.replay.err")
  expect_eq "$?" 0 "desync: the exit code of --replay $stem.vrp ($(tail -2 "$work/desync.$side.replay.err"))"
  expect_eq "$(grep "^$tick " "$work/desync.$side.replay.states")" "$line" "desync: the line of $stem.vrp's replay"
done
here=$(sed -n 's/^checksum here: //p' "$game/desync-$tick-host.txt")
[ -n "$here" ] || fail "desync: the host's file gives no checksum"
expect_eq "$(sed -n 's/^checksum there: //p' "$game/desync-$tick-join.txt")" "$here" \
  "desync: the joining side's checksum of the host"
[ "$here" != "$(sed -n 's/^checksum there: //p' "$game/desync-$tick-host.txt")" ] ||
  fail "desync: the host's file gives the same checksum for both sides"

# ---- Malformed packets
for case in "garbage:unknown type" "oversized:oversized"; do
  what=${case%%:*}
  reason=${case#*:}
  name=poke_$what
  start_host "$name" "$game" --versus "${set_up[@]}" || continue
  "$build/net_poke" "127.0.0.1:$port" "$what" >"$work/$name.out" 2>&1 &
  poke_pid=$!
  pids+=("$poke_pid")
  wait_exit "$host_pid" 60
  expect_eq "$exit_code" 1 "$name: the host's exit code"
  grep -q "^vostri: malformed packet from 127.0.0.1:[0-9]* ($reason)$" "$work/$name.host.err" ||
    fail "$name: the host did not say why it ended: $(tail -2 "$work/$name.host.err")"
  wait_exit "$poke_pid" 90
  expect_eq "$exit_code" 0 "$name: net_poke's exit code ($(tail -2 "$work/$name.out"))"
done

# ---- A third address during a match, and a camera key held online
offline_run
sed 's/$/ 6_PAD/' "$work/p2.keys" >"$work/p2pad.keys"
start_host third "$game" --ticks $ticks --keys "$work/p1.keys" --versus "${set_up[@]}" &&
  start_join third "$game" "$port" --ticks $ticks --keys "$work/p2pad.keys" &&
  if wait_line "$work/third.host.states" '^[0-9]* 500 ' 60; then
    "$build/net_poke" "127.0.0.1:$port" connect >"$work/third.poke.out" 2>&1
    expect_eq "$?" 0 "third: net_poke's exit code ($(tail -2 "$work/third.poke.out"))"
    grep -q '^turned away$' "$work/third.poke.out" ||
      fail "third: the third address was not turned away: $(tail -2 "$work/third.poke.out")"
  else
    fail "third: the fight never began: $(tail -1 "$work/third.host.states")"
  fi
wait_exit "$host_pid" 240
expect_eq "$exit_code" 0 "third: the host's exit code ($(tail -2 "$work/third.host.err"))"
wait_exit "$join_pid" 60
expect_eq "$exit_code" 0 "third: the joining side's exit code ($(tail -2 "$work/third.join.err"))"
grep -q 'refused a connection from 127.0.0.1:[0-9]*' "$work/third.host.err" ||
  fail "third: the host did not say it turned an address away: $(tail -2 "$work/third.host.err")"
for side in host join; do same_logs third "$side"; done

finish "online faults"
