#!/usr/bin/env bash
# Online versus in two windows, each on a virtual X display of its own, as two players on two
# machines would see it: the host and the joining side play the first round of a short match
# and a little of the second from key scripts, their ticks paced by each window's timer. Both
# exit 0 once that many ticks are confirmed, with the offline run's state and sound logs.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/online_match.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
servers=()
stop_servers() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
}
trap 'online_stop_all; stop_servers; rm -rf "$work"' EXIT

if missing=$(window_tools_missing); then
  echo "SKIPPED: $missing is not installed (scripts/deps.sh installs it); no window test run"
  exit 0
fi

online_game
# No sound device to look for; the sound log is written all the same.
sed -i 's/^Sound = 1/Sound = 0/' "$game/data/vostri.cfg"
online_offline
# The first round's last tick, and a little more: the round's end and the next one's start.
round_two=$(awk '!/^#/ && $2 == 500 && $4 == 2 { print $1; exit }' "$work/offline.states")
[ -n "$round_two" ] || { fail "the offline match has no second round"; online_done "online windows"; }
online_ticks=$((round_two + 20))
online_offline

# One X server per side, each with its own scratch folder for its display number and log.
displays=()
for side in host join; do
  mkdir -p "$work/$side.x"
  work="$work/$side.x" xvfb_start || { fail "no X server for the $side"; online_done "online windows"; }
  servers+=("$xvfb_pid")
  displays+=("$DISPLAY")
done

online_headless=()
DISPLAY=${displays[0]}
start_host windows "$game" --ticks $online_ticks --keys "$work/p1.keys" --versus "${set_up[@]}" &&
  DISPLAY=${displays[1]} &&
  start_join windows "$game" "$port" --ticks $online_ticks --keys "$work/p2.keys" &&
  online_check windows
online_done "online windows on $(printf '%s ' "${displays[@]}")"
