#!/usr/bin/env bash
# An online session from the select screen, headless on the loopback address: `--host 0` alone
# and `--join` start both sides on the VERSUS select screen; each player moves only their own
# cursor with their own keys (the host player 1's, the joining side player 2's), player 1 takes
# the stage, a whole match follows, then the select screen again, until player 1 leaves with Esc.
# Both sides' logs agree tick for tick, the fight is the one an offline VERSUS from the title
# plays on the same keys, and both end cleanly (the other side says who left).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT; [ -n "${KEEP:-}" ] && trap - EXIT

game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
sed -i 's/^Time = [0-9]*/Time = 5/' "$game/data/vostri.cfg"

# Session ticks (the first select tick is 1). Player 1 moves right onto gorran and picks (A),
# then takes the stage (Enter); player 2 moves left (J) onto kestra and picks (U); in the fight
# player 2 walks in and punches. Player 1 leaves with Esc once the select screen is back.
leave=3600
{
  echo "40 RIGHT"; echo "41"; echo "60 A"; echo "61"; echo "80 ENTER"; echo "81"
  echo "$leave ESC"; echo "$((leave + 1))"
} >"$work/p1.keys"
{
  echo "40 J"; echo "41"; echo "60 U"; echo "61"
  for ((t = 300; t <= 2600; t += 12)); do echo "$t J U"; echo "$((t + 1)) J"; done
  echo "2601"
} >"$work/p2.keys"

source "$(dirname "${BASH_SOURCE[0]}")/lib/online_wait.sh"

(cd "$game" && exec "$bin" --headless --host 0 --seed 11 --keys "$work/p1.keys" --state-log "$work/host.states" \
   --sound-log "$work/host.sounds" --record "$work/host.vrp" >"$work/host.out" 2>"$work/host.err") &
host_pid=$!
pids+=("$host_pid")
wait_line "$work/host.out" '^hosting on port [0-9]' 60 || fail "the host never said its port: $(tail -2 "$work/host.err")"
port=$(sed -n 's/^hosting on port \([0-9]*\)$/\1/p' "$work/host.out")
(cd "$game" && exec "$bin" --headless --join "127.0.0.1:$port" --keys "$work/p2.keys" --record "$work/join.vrp" \
   --state-log "$work/join.states" --sound-log "$work/join.sounds" >"$work/join.out" 2>"$work/join.err") &
join_pid=$!
pids+=("$join_pid")
wait_exit "$host_pid" 240
expect_eq "$exit_code" 0 "the host's exit code ($(tail -2 "$work/host.err"))"
wait_exit "$join_pid" 60
expect_eq "$exit_code" 0 "the joining side's exit code ($(tail -2 "$work/join.err"))"
grep -q 'left the session' "$work/join.err" || fail "the joining side did not say the host left: $(tail -2 "$work/join.err")"

# Both logs are the session's confirmed ticks: one is the start of the other.
h=$(grep -vc '^#' "$work/host.states")
j=$(grep -vc '^#' "$work/join.states")
n=$((h < j ? h : j))
[ "$n" -gt $((leave - 200)) ] || fail "too few ticks logged: host $h, joining side $j"
cmp -s <(head -n $((n + 1)) "$work/host.states") <(head -n $((n + 1)) "$work/join.states") ||
  fail "the sides' state logs differ: $(cmp <(head -n $((n + 1)) "$work/host.states") <(head -n $((n + 1)) "$work/join.states") 2>&1)"
# Select, versus screen, fight, then the select screen again, in the VERSUS mode throughout.
steps=$(awk '!/^#/ { if ($2 != prev) printf "%s ", $2; prev = $2 }' "$work/host.states")
expect_eq "$steps" "600 700 500 600 " "the steps of the session"
expect_eq "$(awk '!/^#/ { print $27 }' "$work/host.states" | sort -u)" 50 "the mode"
expect_eq "$(awk '!/^#/ && $2 == 500 { print $16, $25 }' "$work/host.states" | sort -u)" "0 0" \
  "nobody played by the computer"
expect_eq "$(awk '!/^#/ && $2 == 500 { w = $6 } END { print w }' "$work/host.states")" 2 \
  "player 2's keys win the match"

# Both sides recorded the same match, picked on the select screen, and it plays again offline.
cmp -s "$work/host.vrp" "$work/join.vrp" || fail "the sides' replays differ"
(cd "$game" && "$bin" --headless --replay "$work/host.vrp" --state-log "$work/replayed.states" 2>"$work/replay.err") ||
  fail "the replay failed: $(head -2 "$work/replay.err")"
fight_lines() { awk '!/^#/ && $2 == 500 { $1 = ""; print }' "$1"; }
cmp -s <(fight_lines "$work/replayed.states") <(fight_lines "$work/host.states") ||
  fail "the replayed fight differs from the online one"

# Offline, VERSUS from the title (Down, Enter) on the same keys from the first select tick.
first=$( (cd "$game" && "$bin" --headless --ticks 200 --seed 11 --keys <(printf '10 DOWN\n11\n20 ENTER\n21\n') \
  --state-log /dev/stdout 2>/dev/null) | awk '!/^#/ && $2 == 600 && $27 == 50 { print $1; exit }')
[ -n "$first" ] || fail "offline: VERSUS never started from the title"
{
  printf '10 DOWN\n11\n20 ENTER\n21\n'
  sort -n -m <(awk -v d=$((first - 1)) '{ $1 += d; print }' "$work/p1.keys") \
    <(awk -v d=$((first - 1)) '{ $1 += d; print }' "$work/p2.keys") |
    awk '{ t = $1; $1 = ""; k[t] = k[t] $0 } END { for (t in k) print t k[t] }' | sort -n | grep -v ' ESC'
} >"$work/offline.keys"
(cd "$game" && "$bin" --headless --ticks $((first + 3000)) --seed 11 --keys "$work/offline.keys" \
   --state-log "$work/offline.states" 2>"$work/offline.err")
fight() { awk '!/^#/ && $2 == 500 { $1 = ""; print }' "$1" | md5sum; }
expect_eq "$(fight "$work/offline.states")" "$(fight "$work/host.states")" "the fight against the offline one"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "online select: all passed"
