# online_match.sh: online matches between two game processes on the loopback address, directly or
# through the test relay, and their comparison with the offline run of the same fight.
# Sourced by the online tests and scripts/bench_online.sh (it lies outside tests/e2e/*.sh, so it
# is no test of its own); takes the game binary, the source tree and the build folder from
# $VOSTRI_BIN, $VOSTRI_SRC and $VOSTRI_BUILD, and makes $work, a scratch folder the sourcing
# script removes.
#
# A match is started with online_start NAME [RELAY OPTIONS...] (several may run at once) and
# judged with online_check NAME; each side's figures are then in online_figure.

bin=${VOSTRI_BIN:?VOSTRI_BIN must name the game binary}
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build folder}
relay_bin="$build/net_relay"
work=$(mktemp -d)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"; }

# The whole match, from the select screen's skip to the screens after it, ends before this tick.
online_ticks=6000
# The game's [Netplay] PredictionWindow (online_game reads it): no rollback may go further back.
online_window=
set_up=(gorran kestra stages/harbour.def)
# A command (and its options) the joining side runs under, e.g. (nice -n 19); none when empty.
join_prefix=()
# How both sides run; empty for windows (on the $DISPLAY of the moment each side starts).
online_headless=(--headless)

declare -A host_pids join_pids relay_pids
host_pid= join_pid=

source "$(dirname "${BASH_SOURCE[0]}")/online_wait.sh"

# online_game: $game, a copy of the shipped game with short rounds and no learned players, and
# key scripts for both sides ($work/p1.keys, $work/p2.keys) and their merge ($work/both.keys).
online_game() {
  game="$work/game"
  cp -r "$src/game" "$game"
  rm -f "$game"/chars/*/*.ai
  sed -i 's/^Time = [0-9]*/Time = 5/' "$game/data/vostri.cfg"
  online_window=$(sed -n 's/^PredictionWindow *= *\([0-9]*\).*/\1/p' "$game/data/vostri.cfg")
  [ -n "$online_window" ] || fail "the game's configuration names no PredictionWindow"
  # Player 1 walks in and punches (RIGHT, Q), player 2 too (J, U), from after the fight's first
  # ticks (the first ticks of an online fight wait for the input delay).
  local t
  for ((t = 400; t <= 3000; t += 12)); do
    echo "$t RIGHT Q" >>"$work/p1.keys"; echo "$((t + 1)) RIGHT" >>"$work/p1.keys"
    echo "$t J U" >>"$work/p2.keys"; echo "$((t + 1)) J" >>"$work/p2.keys"
    echo "$t RIGHT Q J U" >>"$work/both.keys"; echo "$((t + 1)) RIGHT J" >>"$work/both.keys"
  done
}

# online_offline: the offline --versus run of both scripts merged, whose logs every online side
# must write ($work/offline.states, $work/offline.sounds); fails when the fight shows nothing.
online_offline() {
  (cd "$game" && "$bin" --headless --ticks $online_ticks --seed 11 --keys "$work/both.keys" \
     --versus "${set_up[@]}" --state-log "$work/offline.states" --sound-log "$work/offline.sounds" \
     2>"$work/offline.err")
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
  (cd "$dir" && exec "$bin" "${online_headless[@]}" --host 0 --seed 11 --state-log "$work/$name.host.states" \
     --sound-log "$work/$name.host.sounds" "$@" >"$work/$name.host.out" 2>"$work/$name.host.err") &
  host_pid=$!
  host_pids[$name]=$host_pid
  port=
  if ! wait_line "$work/$name.host.out" '^hosting on port [0-9]' 60; then
    fail "$name: the host never said its port: $(cat "$work/$name.host.out" "$work/$name.host.err" | tail -3)"
    return 1
  fi
  port=$(sed -n 's/^hosting on port \([0-9]*\)$/\1/p' "$work/$name.host.out")
}

# start_join NAME GAME PORT OPTIONS...: a joining side in the background, under $join_prefix.
start_join() {
  local name=$1 dir=$2 to=$3
  shift 3
  (cd "$dir" && exec "${join_prefix[@]}" "$bin" "${online_headless[@]}" --join "127.0.0.1:$to" \
     --state-log "$work/$name.join.states" --sound-log "$work/$name.join.sounds" "$@" \
     >"$work/$name.join.out" 2>"$work/$name.join.err") &
  join_pid=$!
  join_pids[$name]=$join_pid
}

# start_relay NAME TO_PORT OPTIONS...: a relay towards the host; its port in $relay_port.
start_relay() {
  local name=$1 to=$2
  shift 2
  "$relay_bin" --listen 0 --to "127.0.0.1:$to" --seed 5 "$@" >"$work/$name.relay.out" 2>&1 &
  relay_pids[$name]=$!
  relay_port=
  wait_line "$work/$name.relay.out" '^relay ready on [0-9]' 60 ||
    { fail "$name: the relay never got ready: $(tail -3 "$work/$name.relay.out")"; return 1; }
  relay_port=$(sed -n 's/^relay ready on \([0-9]*\).*/\1/p' "$work/$name.relay.out" | head -1)
}

# online_start NAME [RELAY OPTIONS...]: a whole match online in the background, directly or,
# with options, through a relay that treats the traffic as they say.
online_start() {
  local name=$1
  shift
  start_host "$name" "$game" --ticks $online_ticks --keys "$work/p1.keys" --versus "${set_up[@]}" || return
  local to=$port
  if [ $# -gt 0 ]; then
    start_relay "$name" "$port" "$@" || return
    to=$relay_port
  fi
  start_join "$name" "$game" "$to" --ticks $online_ticks --keys "$work/p2.keys"
}

# online_figure NAME SIDE PATTERN: the number PATTERN (a sed expression with one group) finds in
# the side's "online:" line; empty when there is none.
online_figure() {
  sed -n "s/^online: .*$3.*/\1/p" "$work/$1.$2.out"
}

# online_check NAME [LONGEST_WAIT_MS]: waits for both sides of the match, stops its relay, and
# fails unless both exited 0, printed their figures, rolled back no further than the window (and
# waited no longer than LONGEST_WAIT_MS at a time, when given), and wrote the offline logs.
online_check() {
  local name=$1 most_wait=${2:-} side log figure
  [ -n "${host_pids[$name]:-}" ] || return  # it never started: said so already
  wait_exit "${host_pids[$name]}" 240
  expect_eq "$exit_code" 0 "$name: host's exit code ($(tail -2 "$work/$name.host.err"))"
  if [ -n "${join_pids[$name]:-}" ]; then
    wait_exit "${join_pids[$name]}" 60
    expect_eq "$exit_code" 0 "$name: joining side's exit code ($(tail -2 "$work/$name.join.err"))"
  fi
  [ -n "${relay_pids[$name]:-}" ] && kill "${relay_pids[$name]}" 2>/dev/null
  for side in host join; do
    echo "$name, $side: $(grep '^online:' "$work/$name.$side.out")"
    figure=$(online_figure "$name" "$side" '(longest \([0-9]*\) ticks)')
    if [ -z "$figure" ]; then
      fail "$name: the $side printed no figures: $(tail -2 "$work/$name.$side.out")"
      continue
    fi
    [ "$figure" -le "${online_window:-0}" ] ||
      fail "$name: the $side rolled back $figure ticks at once, more than the window's $online_window"
    figure=$(online_figure "$name" "$side" ' waits (longest \([0-9]*\) ms)')
    if [ -z "$figure" ]; then
      fail "$name: the $side printed no longest wait: $(grep '^online:' "$work/$name.$side.out")"
    elif [ -n "$most_wait" ] && [ "$figure" -gt "$most_wait" ]; then
      fail "$name: the $side waited $figure ms at once for the other side, more than $most_wait ms"
    fi
    figure=$(online_figure "$name" "$side" ' \([0-9]*\) bytes\/s sent, [0-9]* received')
    [ "${figure:-0}" -gt 0 ] ||
      fail "$name: the $side printed no bytes per second: $(grep '^online:' "$work/$name.$side.out")"
    for log in states sounds; do
      cmp -s "$work/offline.$log" "$work/$name.$side.$log" ||
        fail "$name: the $side's $log differ from the offline run's: $(cmp "$work/offline.$log" "$work/$name.$side.$log" 2>&1 | head -1)"
    done
  done
}

# online_stop_all: ends whatever online_start left running (for the EXIT trap).
online_stop_all() {
  local pid
  for pid in "${host_pids[@]}" "${join_pids[@]}" "${relay_pids[@]}"; do kill "$pid" 2>/dev/null; done
}

# online_done WHAT: the test's verdict and exit code.
online_done() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
  fi
  echo "$1: all passed"
  exit 0
}
