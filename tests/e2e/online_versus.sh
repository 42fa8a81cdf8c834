#!/usr/bin/env bash
# Online versus, headless, on the loopback address: a host and a joining side play a whole short
# match from key scripts, directly and through the test relay (no delay and 150 ms round trip,
# each with 5 % loss); both sides' state and sound logs are the offline --versus run's with the
# two scripts merged. A side killed mid-round ends the other with its message, and a content
# file that differs between the two copies refuses the match on both sides.
set -uo pipefail
bin=${VOSTRI_BIN:?VOSTRI_BIN must name the game binary}
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build folder}
relay_bin="$build/net_relay"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"; }

game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
sed -i 's/^Time = [0-9]*/Time = 5/' "$game/data/vostri.cfg"
set_up=(gorran kestra stages/harbour.def)
ticks=6000

# Player 1 walks in and punches (RIGHT, Q), player 2 too (J, U), from after the fight's first
# ticks (the first ticks of an online fight wait for the input delay).
for ((t = 400; t <= 3000; t += 12)); do
  echo "$t RIGHT Q" >>"$work/p1.keys"; echo "$((t + 1)) RIGHT" >>"$work/p1.keys"
  echo "$t J U" >>"$work/p2.keys"; echo "$((t + 1)) J" >>"$work/p2.keys"
  echo "$t RIGHT Q J U" >>"$work/both.keys"; echo "$((t + 1)) RIGHT J" >>"$work/both.keys"
done

# shellcheck source=lib/online.sh
. "$src/tests/e2e/lib/online.sh"

(cd "$game" && "$bin" --headless --ticks $ticks --seed 11 --keys "$work/both.keys" --versus "${set_up[@]}" \
   --state-log "$work/offline.states" --sound-log "$work/offline.sounds" 2>"$work/offline.err")
expect_eq "$?" 0 "offline: exit code"
[ "$(awk '!/^#/ && $2 == 500' "$work/offline.states" | wc -l)" -gt 600 ] ||
  fail "offline: too short a fight to tell anything: $(tail -1 "$work/offline.states")"
awk '!/^#/ && $2 == 500 { if (first == "") first = $12; if ($12 != first) moved = 1 } END { exit !moved }' \
  "$work/offline.states" || fail "offline: player 1 never moved"

# start_host NAME GAME OPTIONS...: a host in the background on a free port; its port in $port.
start_host() {
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && exec "$bin" --headless --host 0 --seed 11 --state-log "$work/$name.host.states" \
     --sound-log "$work/$name.host.sounds" "$@" >"$work/$name.host.out" 2>"$work/$name.host.err") &
  host_pid=$!
  pids+=("$host_pid")
  port=
  if ! wait_for "$work/$name.host.out" '^hosting on port [0-9]' 60; then
    fail "$name: the host never said its port: $(cat "$work/$name.host.out" "$work/$name.host.err" | tail -3)"
    return 1
  fi
  port=$(sed -n 's/^hosting on port \([0-9]*\)$/\1/p' "$work/$name.host.out")
}
# start_join NAME GAME PORT OPTIONS...
start_join() {
  local name=$1 dir=$2 to=$3
  shift 3
  (cd "$dir" && exec "$bin" --headless --join "127.0.0.1:$to" --state-log "$work/$name.join.states" \
     --sound-log "$work/$name.join.sounds" "$@" >"$work/$name.join.out" 2>"$work/$name.join.err") &
  join_pid=$!
  pids+=("$join_pid")
}
# start_relay NAME TO_PORT OPTIONS...: a relay towards the host; its port in $relay_port.
start_relay() {
  local name=$1 to=$2
  shift 2
  "$relay_bin" --listen 0 --to "127.0.0.1:$to" --seed 5 "$@" >"$work/$name.relay.out" 2>&1 &
  relay_pid=$!
  pids+=("$relay_pid")
  relay_port=
  wait_for "$work/$name.relay.out" '^relay ready on [0-9]' 60 ||
    { fail "$name: the relay never got ready: $(tail -3 "$work/$name.relay.out")"; return 1; }
  relay_port=$(sed -n 's/^relay ready on \([0-9]*\).*/\1/p' "$work/$name.relay.out" | head -1)
}

# match NAME [RELAY OPTIONS...]: a whole match online, compared with the offline run.
match() {
  local name=$1
  shift
  start_host "$name" "$game" --ticks $ticks --keys "$work/p1.keys" --versus "${set_up[@]}" || return
  local to=$port
  if [ $# -gt 0 ]; then
    start_relay "$name" "$port" "$@" || return
    to=$relay_port
  fi
  start_join "$name" "$game" "$to" --ticks $ticks --keys "$work/p2.keys"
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
  for side in host join; do
    for log in states sounds; do
      cmp -s "$work/offline.$log" "$work/$name.$side.$log" ||
        fail "$name: the $side's $log differ from the offline run's: $(cmp "$work/offline.$log" "$work/$name.$side.$log" 2>&1 | head -1)"
    done
  done
}

[ -x "$relay_bin" ] || fail "no relay at $relay_bin"
match direct
match relay0 --loss 0.05
match relay150 --delay-ms 75 --loss 0.05

# A joining side killed mid-round: the host ends with its message, exit 1, in the timeout's time.
start_host killed "$game" --keys "$work/p1.keys" --versus "${set_up[@]}" &&
  start_join killed "$game" "$port" --keys "$work/p2.keys" &&
  if wait_for "$work/killed.host.states" '^[0-9]* 500 ' 60; then
    kill -9 "$join_pid"
    wait_exit "$host_pid" 60
    expect_eq "$exit_code" 1 "killed: host's exit code"
    grep -q 'no word from 127.0.0.1:[0-9]* for [0-9]* ms\|left' "$work/killed.host.err" ||
      fail "killed: the host did not say why it ended: $(tail -2 "$work/killed.host.err")"
  else
    fail "killed: the fight never began: $(tail -1 "$work/killed.host.states")"
  fi

# A content file changed in the joining side's copy: both sides refuse, naming it.
other="$work/other"
cp -r "$game" "$other"
echo "; changed" >>"$other/chars/kestra/kestra.cmd"
start_host refused "$game" --versus "${set_up[@]}" && start_join refused "$other" "$port"
for side in host join; do
  pid=$host_pid
  [ "$side" = join ] && pid=$join_pid
  wait_exit "$pid" 60
  expect_eq "$exit_code" 1 "refused: the $side's exit code"
  grep -q 'content file chars/kestra/kestra.cmd differs' "$work/refused.$side.err" ||
    fail "refused: the $side did not name the file: $(tail -2 "$work/refused.$side.err")"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "online versus: all passed"
