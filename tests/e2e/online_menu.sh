#!/usr/bin/env bash
# Online VERSUS from the title menu, headless: one copy of the game names only a port in its
# [Netplay] section and hosts, the other names the host as its peer and joins, both choosing
# VERSUS (Down, Enter) from their key scripts. Both pick on the select screen, play a match, and
# the host's player leaves with Esc: both sides are back on the title, the joining side having
# said who left, and both logs of the session agree. A host that nobody joins gives up on Esc
# and goes on on the title.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/lib/online_wait.sh"
# A UDP port free a moment ago; the host says so if it is taken since.
free_port() { python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# copy DIR PEER PORT: the shipped game, short rounds, no learning data, [Netplay] as given.
copy() {
  cp -r "$src/game" "$1"
  rm -f "$1"/chars/*/*.ai
  sed -i -e 's/^Time = [0-9]*/Time = 5/' -e "s/^Port = 0 /Port = $3 /" "$1/data/vostri.cfg"
  [ -n "$2" ] && sed -i "s/^; Peer = .*/Peer = $2/" "$1/data/vostri.cfg"
  grep -q "^Port = $3 " "$1/data/vostri.cfg" || fail "no port set in $1"
}

port=$(free_port)
copy "$work/host" "" "$port"
copy "$work/join" 127.0.0.1 "$port"
# Down and Enter on the title's tick 10 and 20; the session's ticks count on from there. Player
# 1 (host) picks gorran and takes the stage, player 2 kestra, player 2 wins the match with
# punches, and player 1 leaves with Esc on the select screen after it.
leave=3700
end=4000
{
  printf '10 DOWN\n11\n20 ENTER\n21\n'
  echo "60 RIGHT"; echo "61"; echo "80 A"; echo "81"; echo "100 ENTER"; echo "101"
  echo "$leave ESC"; echo "$((leave + 1))"
} >"$work/p1.keys"
{
  printf '10 DOWN\n11\n20 ENTER\n21\n'
  echo "60 J"; echo "61"; echo "80 U"; echo "81"
  for ((t = 320; t <= 2700; t += 12)); do echo "$t J U"; echo "$((t + 1)) J"; done
  echo "2701"
} >"$work/p2.keys"

for side in host join; do
  keys=p1
  [ $side = join ] && keys=p2
  (cd "$work/$side" && exec "$bin" --headless --ticks $end --keys "$work/$keys.keys" --state-log "$work/$side.states" \
     >"$work/$side.out" 2>"$work/$side.err") &
  eval "${side}_pid=$!"
  pids+=("$!")
done
wait_exit "$host_pid" 240
expect_eq "$exit_code" 0 "the host's exit code ($(tail -2 "$work/host.err"))"
wait_exit "$join_pid" 60
expect_eq "$exit_code" 0 "the joining side's exit code ($(tail -2 "$work/join.err"))"
grep -q "^hosting on port $port\$" "$work/host.out" || fail "the host did not host on $port: $(tail -2 "$work/host.err")"
grep -q 'left the session' "$work/join.err" || fail "the joining side did not say the host left: $(tail -2 "$work/join.err")"

for side in host join; do
  steps=$(awk '!/^#/ { s = $2 " " $27; if (s != prev) printf "%s, ", s; prev = s }' "$work/$side.states")
  expect_eq "$steps" "600 20, 600 30, 600 50, 700 50, 500 50, 600 50, 600 30, " "$side: the steps and modes"
  expect_eq "$(grep -vc '^#' "$work/$side.states")" $end "$side: ticks"
done
session() { awk -v l=$leave '!/^#/ && $27 == 50 && $1 < l - 20' "$1"; }
cmp -s <(session "$work/host.states") <(session "$work/join.states") ||
  fail "the sides' sessions differ: $(cmp <(session "$work/host.states") <(session "$work/join.states") 2>&1)"
expect_eq "$(awk '!/^#/ && $2 == 500 { w = $6 } END { print w }' "$work/host.states")" 2 "player 2's keys win the match"

# Nobody joins: Esc on the waiting screen, and the title goes on to the last tick.
port=$(free_port)
copy "$work/alone" "" "$port"
printf '10 DOWN\n11\n20 ENTER\n21 ESC\n22\n' >"$work/alone.keys"
(cd "$work/alone" && exec "$bin" --headless --ticks 100 --keys "$work/alone.keys" --state-log "$work/alone.states" \
   >"$work/alone.out" 2>"$work/alone.err") &
alone_pid=$!
pids+=("$alone_pid")
wait_exit "$alone_pid" 60
expect_eq "$exit_code" 0 "alone: exit code ($(tail -2 "$work/alone.err"))"
grep -q "^hosting on port $port\$" "$work/alone.out" || fail "alone: never hosted: $(tail -2 "$work/alone.err")"
expect_eq "$(awk '!/^#/ { print $27 }' "$work/alone.states" | sort -u | paste -sd' ')" "20 30" "alone: the start and the title throughout"
expect_eq "$(grep -vc '^#' "$work/alone.states")" 100 "alone: ticks"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "online from the menu: all passed"
