#!/usr/bin/env bash
# Online versus, headless, on the loopback address: a host and a joining side play a whole short
# match from key scripts, directly and through the test relay (no delay and 150 ms round trip,
# each with 5 % loss); both sides' state and sound logs are the offline --versus run's with the
# two scripts merged. A side killed mid-round ends the other with its message, and a content
# file that differs between the two copies refuses the match on both sides.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/online.sh"
trap 'online_stop_all; rm -rf "$work"' EXIT

online_game
online_offline

[ -x "$relay_bin" ] || fail "no relay at $relay_bin"
online_start direct && online_check direct
online_start relay0 --loss 0.05 && online_check relay0
online_start relay150 --delay-ms 75 --loss 0.05 && online_check relay150
# Late inputs must have made the sides run ticks again, or the rollback went untested.
rollbacks=$(online_figure relay150 join ' \([0-9]*\) rollbacks')
[ "${rollbacks:-0}" -gt 0 ] || fail "relay150: no rollback at 150 ms: $(tail -1 "$work/relay150.join.out")"

# A joining side killed mid-round: the host ends with its message, exit 1, in the timeout's time.
start_host killed "$game" --keys "$work/p1.keys" --versus "${set_up[@]}" &&
  start_join killed "$game" "$port" --keys "$work/p2.keys" &&
  if online_line_seen "$work/killed.host.states" '^[0-9]* 500 ' 60; then
    kill -9 "$join_pid"
    online_exit "$host_pid" 60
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
  online_exit "$pid" 60
  expect_eq "$exit_code" 1 "refused: the $side's exit code"
  grep -q 'content file chars/kestra/kestra.cmd differs' "$work/refused.$side.err" ||
    fail "refused: the $side did not name the file: $(tail -2 "$work/refused.$side.err")"
done

online_done "online versus"
