#!/usr/bin/env bash
# The state and sound logs of a headless run are written in full or the run says so: a log on a
# full device or past a file-size limit ends the run with a message naming the log and exit 1.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

fight=(--fight chars/kestra/kestra.def chars/gorran/gorran.def stages/harbour.def --p1-cpu --seed 3)

# run NAME FSIZE_BLOCKS ARGS...: a headless fight from the shipped folder, bounded in time.
run() {
  local name=$1 blocks=$2
  shift 2
  (ulimit -f "$blocks"; cd "$src/game" && timeout 120 "$bin" --headless "${fight[@]}" "$@") \
    >"$work/$name.out" 2>"$work/$name.err"
  echo $?
}

ticks=3000
rc=$(run control unlimited --ticks $ticks --state-log "$work/control.states" --sound-log "$work/control.sounds")
[ "$rc" -eq 0 ] || fail "control run exited $rc: $(head -3 "$work/control.err")"
[ "$(grep -vc '^#' "$work/control.states")" -eq $ticks ] || fail "control run: not one state line per tick"
# Else the size-limit case below would prove nothing.
[ "$(wc -c <"$work/control.sounds")" -gt 1024 ] || fail "control run: less than 1 KB of sound log"

# name | file-size limit (KB blocks) | log option | log path | message
cases=(
  "state log on a full device|unlimited|--state-log|/dev/full|can't write the state log /dev/full"
  "sound log on a full device|unlimited|--sound-log|/dev/full|can't write the sound log /dev/full"
  "state log past a size limit|8|--state-log|$work/cut.states|can't write the state log $work/cut.states"
  "sound log past a size limit|1|--sound-log|$work/cut.sounds|can't write the sound log $work/cut.sounds"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r what blocks option path message <<<"$c"
  n=$((n + 1))
  rc=$(run "case$n" "$blocks" --ticks $ticks "$option" "$path")
  [ "$rc" -eq 1 ] || fail "$what: exit code $rc, expected 1"
  grep -qF "vostri: $message" "$work/case$n.err" || fail "$what: no message naming the log; stderr: $(head -3 "$work/case$n.err")"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "run_logs_checked: ok"
