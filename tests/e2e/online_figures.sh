#!/usr/bin/env bash
# The online figures (round trip, rollbacks a second) in the frame's bottom right corner: shown
# by default on both sides, hidden and shown again by F4, and nothing else of the frame changes;
# the figures line counts the ticks pacing let go, none headless.
# Headless host and joining side on the loopback address play a fight that nobody moves in, so
# every prediction holds and two runs draw the same frames; the host's shots of the same tick,
# figures shown and hidden, are compared point by point.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build folder}
gen="$build/gen"
[ -x "$gen" ] || { echo "FAIL: $gen is not built"; exit 1; }
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
set_up=(gorran kestra stages/harbour.def)

# shellcheck source=lib/online_wait.sh
. "$src/tests/e2e/lib/online_wait.sh"

# The first fight tick, from an offline run of the same set-up (an online one counts the same).
"$bin" --headless --dir "$game" --ticks 900 --seed 3 --versus "${set_up[@]}" --state-log "$work/probe.states" \
  2>"$work/probe.err"
fight=$(awk '!/^#/ && $2 == 500 { print $1; exit }' "$work/probe.states")
[ -n "$fight" ] || { echo "FAIL: the probe reached no fight: $(tail -2 "$work/probe.err")"; exit 1; }
hidden=$((fight + 120))
again=$((fight + 200))
ticks=$((again + 5))

# online NAME HOST_KEYS: a host and a joining side until $ticks, each shooting $hidden and $again.
online() {
  local name=$1 keys=$2
  (cd "$game" && exec "$bin" --headless --host 0 --seed 3 --ticks $ticks --keys "$keys" --versus "${set_up[@]}" \
     --shot "$hidden:$work/$name.host.$hidden.pcx" --shot "$again:$work/$name.host.$again.pcx" \
     >"$work/$name.host.out" 2>"$work/$name.host.err") &
  local host_pid=$!
  pids+=("$host_pid")
  if ! wait_line "$work/$name.host.out" '^hosting on port [0-9]' 60; then
    fail "$name: the host never said its port: $(cat "$work/$name.host.out" "$work/$name.host.err" | tail -3)"
    return 1
  fi
  local port
  port=$(sed -n 's/^hosting on port \([0-9]*\)$/\1/p' "$work/$name.host.out")
  (cd "$game" && exec "$bin" --headless --join "127.0.0.1:$port" --ticks $ticks \
     --shot "$hidden:$work/$name.join.$hidden.pcx" >"$work/$name.join.out" 2>"$work/$name.join.err") &
  local join_pid=$!
  pids+=("$join_pid")
  wait_exit "$host_pid" 120
  [ "$exit_code" = 0 ] || fail "$name: the host's exit code $exit_code ($(tail -2 "$work/$name.host.err"))"
  wait_exit "$join_pid" 60
  [ "$exit_code" = 0 ] || fail "$name: the joining side's exit code $exit_code ($(tail -2 "$work/$name.join.err"))"
  # Headless runs tick back to back and are never paced.
  grep -q '^online: .*, 0 ticks skipped,' "$work/$name.host.out" ||
    fail "$name: the host's figures line counts no skipped ticks, or some: $(grep '^online:' "$work/$name.host.out")"
}

# The default run holds no key; the other presses F4 before the first shot and again between them.
: >"$work/none.keys"
printf '%s F4\n%s\n%s F4\n%s\n' $((fight + 40)) $((fight + 41)) $((hidden + 20)) $((hidden + 21)) >"$work/f4.keys"
online shown "$work/none.keys"
online toggled "$work/f4.keys"

# probe IMAGE POINTS OUT: the colours of the points listed in POINTS, one "R G B" line each.
probe() {
  local args
  mapfile -t args < <(tr ' ' '\n' <"$2")
  "$gen" --probe "$1" "${args[@]}" >"$3" 2>/dev/null && [ "$(wc -l <"$3")" -eq "$(wc -l <"$2")" ]
}
# Where the two lines' shortest texts ("round trip 0 ms", "rollbacks 0/s") are drawn, white on
# black, ending 4 points from the right edge; and the rest of the frame below the status line.
awk 'BEGIN { for (y = 448; y < 466; y++) if (y < 456 || y >= 458) for (x = 540; x < 636; x++) print x, y }' \
  >"$work/text"
awk 'BEGIN { for (y = 16; y < 480; y += 2) for (x = 0; x < 640; x += 2) if (!(y >= 444 && x >= 500)) print x, y }' \
  >"$work/rest"
# text_in IMAGE: the text's place holds white on black, and nothing else.
text_in() {
  probe "$1" "$work/text" "$work/text.rgb" || return 2
  grep -qx '255 255 255' "$work/text.rgb" && grep -qx '0 0 0' "$work/text.rgb" &&
    ! grep -qvx '255 255 255\|0 0 0' "$work/text.rgb"
}
colours() { sort "$1" | uniq -c | sort -rn | head -3 | tr -s ' \n' ' '; }

for shot in shown.host.$hidden shown.host.$again shown.join.$hidden toggled.join.$hidden toggled.host.$again; do
  if [ ! -s "$work/$shot.pcx" ]; then
    fail "no shot $shot"
  elif ! text_in "$work/$shot.pcx"; then
    fail "$shot: no figures in the corner, its colours: $(colours "$work/text.rgb")"
  fi
done
hidden_shot="$work/toggled.host.$hidden.pcx"
shown_shot="$work/shown.host.$hidden.pcx"
if [ -s "$hidden_shot" ] && [ -s "$shown_shot" ]; then
  text_in "$hidden_shot" && fail "F4 left the figures in the corner"
  if probe "$hidden_shot" "$work/rest" "$work/hidden.rest" && probe "$shown_shot" "$work/rest" "$work/shown.rest"; then
    if ! cmp -s "$work/hidden.rest" "$work/shown.rest"; then
      differing=$(paste -d' ' "$work/rest" "$work/shown.rest" "$work/hidden.rest" |
        awk '$3 != $6 || $4 != $7 || $5 != $8 { n++; if (n <= 3) s = s sprintf(" (%d,%d)", $1, $2) } END { print n " points:" s }')
      fail "hiding the figures changed the frame outside the corner: $differing"
    fi
  else
    fail "cannot read the shots of tick $hidden"
  fi
else
  fail "the shots of tick $hidden are missing"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "online figures: all passed"
