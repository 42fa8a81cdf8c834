#!/usr/bin/env bash
# Online versus, headless, on the loopback address: a host and a joining side play a whole short
# match from key scripts, directly and through the test relay (no delay and 150 ms round trip,
# each with 5 % loss); both sides' state and sound logs are the offline --versus run's with the
# two scripts merged. In one relay run both sides record the match: the two replays are the same
# file, and --replay of it gives the online logs. A side killed mid-round ends the other with its
# message, and a content file or a fight value of the configuration that differs between the two
# copies refuses the match on both sides.
source "$(dirname "${BASH_SOURCE[0]}")/lib/online.sh"
offline_run

# The run whose two sides record the match: the two files must be one, and replay the run.
recorded=relay0

# match NAME [RELAY OPTIONS...]: a whole match online, compared with the offline run.
match() {
  local name=$1
  shift
  local record_host=() record_join=()
  if [ "$name" = "$recorded" ]; then
    record_host=(--record "$work/$name.host.vrp")
    record_join=(--record "$work/$name.join.vrp")
  fi
  start_host "$name" "$game" --ticks $ticks --keys "$work/p1.keys" "${record_host[@]}" --versus "${set_up[@]}" ||
    return
  local to=$port
  if [ $# -gt 0 ]; then
    start_relay "$name" "$port" "$@" || return
    to=$relay_port
  fi
  start_join "$name" "$game" "$to" --ticks $ticks --keys "$work/p2.keys" "${record_join[@]}"
  wait_exit "$host_pid" 240
  expect_eq "$exit_code" 0 "$name: host's exit code ($(tail -2 "$work/$name.host.err"))"
  wait_exit "$join_pid" 60
  expect_eq "$exit_code" 0 "$name: joining side's exit code ($(tail -2 "$work/$name.join.err"))"
  [ $# -gt 0 ] && kill "$relay_pid" 2>/dev/null
  grep -q '^online: [0-9]* ticks confirmed' "$work/$name.host.out" ||
    fail "$name: the host printed no figures: $(tail -2 "$work/$name.host.out")"
  rollbacks=$(sed -n 's/^online: .* \([0-9]*\) rollbacks .*/\1/p' "$work/$name.join.out")
  for side in host join; do echo "$name, $side: $(grep '^online:' "$work/$name.$side.out")"; done
  # Late inputs must have made the sides run ticks again, or the rollback went untested.
  if [ "$name" = relay150 ] && ! [ "${rollbacks:-0}" -gt 0 ]; then
    fail "$name: no rollback at 150 ms: $(tail -1 "$work/$name.join.out")"
  fi
  for side in host join; do same_logs "$name" "$side"; done
  [ "$name" = "$recorded" ] && replayed "$name"
}

# replayed NAME: both sides wrote the same replay, and playing it offline gives the online logs.
replayed() {
  local name=$1
  cmp -s "$work/$name.host.vrp" "$work/$name.join.vrp" ||
    fail "$name: the two sides' replays differ: $(cmp "$work/$name.host.vrp" "$work/$name.join.vrp" 2>&1 | head -1)"
  (cd "$game" && "$bin" --headless --ticks $ticks --replay "$work/$name.join.vrp" \
     --state-log "$work/$name.replay.states" --sound-log "$work/$name.replay.sounds" 2>"$work/$name.replay.err")
  expect_eq "$?" 0 "$name: the replay's exit code ($(tail -2 "$work/$name.replay.err"))"
  for log in states sounds; do
    cmp -s "$work/$name.host.$log" "$work/$name.replay.$log" ||
      fail "$name: the replay's $log differ from the online run's: $(cmp "$work/$name.host.$log" "$work/$name.replay.$log" 2>&1 | head -1)"
  done
}

[ -x "$build/net_relay" ] || fail "no relay at $build/net_relay"
match direct
match relay0 --loss 0.05
match relay150 --delay-ms 75 --loss 0.05

# A joining side killed mid-round: the host ends with its message, exit 1, in the timeout's time.
start_host killed "$game" --keys "$work/p1.keys" --versus "${set_up[@]}" &&
  start_join killed "$game" "$port" --keys "$work/p2.keys" &&
  if wait_line "$work/killed.host.states" '^[0-9]* 500 ' 60; then
    kill -9 "$join_pid"
    wait_exit "$host_pid" 60
    expect_eq "$exit_code" 1 "killed: host's exit code"
    grep -q 'no word from 127.0.0.1:[0-9]* for [0-9]* ms\|left' "$work/killed.host.err" ||
      fail "killed: the host did not say why it ended: $(tail -2 "$work/killed.host.err")"
  else
    fail "killed: the fight never began: $(tail -1 "$work/killed.host.states")"
  fi

# Refusals, each side naming the same difference: a content file changed in the joining side's
# copy, or a round time (a value the fight reads) set otherwise in its configuration. Its own
# learning data and [Netplay] section may differ: each player has their own.
refusal() {
  local name=$1 dir=$2 message=$3
  start_host "$name" "$game" --versus "${set_up[@]}" && start_join "$name" "$dir" "$port"
  for side in host join; do
    pid=$host_pid
    [ "$side" = join ] && pid=$join_pid
    wait_exit "$pid" 60
    expect_eq "$exit_code" 1 "$name: the $side's exit code"
    grep -q "$message" "$work/$name.$side.err" ||
      fail "$name: the $side did not say '$message': $(tail -2 "$work/$name.$side.err")"
  done
}
other="$work/other"
cp -r "$game" "$other"
echo "; changed" >>"$other/chars/kestra/kestra.cmd"
refusal refused "$other" 'content file chars/kestra/kestra.cmd differs'
timed="$work/timed"
cp -r "$game" "$timed"
sed -i 's/^Time = [0-9]*/Time = 7/' "$timed/data/vostri.cfg"
echo "not learning data" >"$timed/chars/kestra/kestra_vs_gorran.ai"
sed -i 's/^; Peer = .*/Peer = 192.0.2.1/' "$timed/data/vostri.cfg"
refusal configured "$timed" 'configuration differs'

finish "online versus"
