# online.sh: what the online tests share: a scratch folder cleaned up at the end with every
# process started, a game folder of their own with short rounds, the key scripts of a short
# match, and the game's two sides and the relay started in the background. Nothing here waits a
# set time: every wait polls for what the program shows, with a deadline.
# Sourced by the online tests (it lies outside tests/e2e/*.sh, so it is no test of its own).
set -uo pipefail
bin=${VOSTRI_BIN:?VOSTRI_BIN must name the game binary}
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build folder}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# finish WHAT: the test's exit, with the count of failures.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
  fi
  echo "$1: all passed"
  exit 0
}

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

expect_eq() { [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"; }

source "$(dirname "${BASH_SOURCE[0]}")/online_wait.sh"

# offline_run: the match offline with both scripts merged, the logs every online run must give.
offline_run() {
  (cd "$game" && "$bin" --headless --ticks $ticks --seed 11 --keys "$work/both.keys" --versus "${set_up[@]}" \
     --state-log "$work/offline.states" --sound-log "$work/offline.sounds" 2>"$work/offline.err")
  expect_eq "$?" 0 "offline: exit code"
  [ "$(awk '!/^#/ && $2 == 500' "$work/offline.states" | wc -l)" -gt 600 ] ||
    fail "offline: too short a fight to tell anything: $(tail -1 "$work/offline.states")"
  awk '!/^#/ && $2 == 500 { if (first == "") first = $12; if ($12 != first) moved = 1 } END { exit !moved }' \
    "$work/offline.states" || fail "offline: player 1 never moved"
}

# start_host NAME GAME OPTIONS...: a host in the background on a free port; its port in $port.
start_host() {
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && exec "$bin" --headless --host 0 --seed 11 --state-log "$work/$name.host.states" \
     --sound-log "$work/$name.host.sounds" "$@" >"$work/$name.host.out" 2>"$work/$name.host.err") &
  host_pid=$!
  pids+=("$host_pid")
  port=
  if ! wait_line "$work/$name.host.out" '^hosting on port [0-9]' 60; then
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
  "$build/net_relay" --listen 0 --to "127.0.0.1:$to" --seed 5 "$@" >"$work/$name.relay.out" 2>&1 &
  relay_pid=$!
  pids+=("$relay_pid")
  relay_port=
  wait_line "$work/$name.relay.out" '^relay ready on [0-9]' 60 ||
    { fail "$name: the relay never got ready: $(tail -3 "$work/$name.relay.out")"; return 1; }
  relay_port=$(sed -n 's/^relay ready on \([0-9]*\).*/\1/p' "$work/$name.relay.out" | head -1)
}

# same_logs NAME SIDE: the side's state and sound logs are the offline run's.
same_logs() {
  local log
  for log in states sounds; do
    cmp -s "$work/offline.$log" "$work/$1.$2.$log" ||
      fail "$1: the $2's $log differ from the offline run's: $(cmp "$work/offline.$log" "$work/$1.$2.$log" 2>&1 | head -1)"
  done
}
