#!/usr/bin/env bash
# Online versus with one side starved of the processor: the joining side runs under nice -n 19
# beside a busy loop on every core, so it gets a sliver of the machine and falls far behind the
# host, which must wait for it and run its ticks again. The whole match still ends on both
# sides with the offline run's state and sound logs and no rollback deeper than the window.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/online_match.sh"
busy=()
stop_busy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  busy=()
}
trap 'stop_busy; online_stop_all; rm -rf "$work"' EXIT

online_game
# Each side services the link between ticks, not while it loads the match: a side given a sliver
# of a busy machine may spend seconds in one load and be taken for gone. The test is about the
# match, not the silence limit, so the limit is raised well beyond such a load.
sed -i 's/^Timeout = [0-9]*/Timeout = 30000/' "$game/data/vostri.cfg"
online_offline

for ((core = 0; core < $(nproc); core++)); do
  (while :; do :; done) &
  busy+=($!)
done
join_prefix=(nice -n 19)
online_start starved && online_check starved
stop_busy
# The starved side is always the one behind, or nothing was starved: the host guesses its keys
# and runs ticks again all match long, while it has the host's keys before it needs them.
again_host=$(online_figure starved host ' \([0-9]*\) ticks run again')
again_join=$(online_figure starved join ' \([0-9]*\) ticks run again')
[ "${again_host:-0}" -gt $((${again_join:-0} * 10)) ] ||
  fail "starved: the starved side was not the one behind: the host ran ${again_host:-?} ticks again, it ${again_join:-?}"
online_done "online starved"
