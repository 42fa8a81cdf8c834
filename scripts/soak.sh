#!/usr/bin/env bash
# Soak run: the computer against the computer on the shipped content, every pairing of the
# characters on every stage, MATCHES matches each (one --train process per pairing and stage,
# on a copy of game/ that starts without learning data). Prints one row per run with its
# ticks and the process's peak memory (VmHWM) after the first match, after match 20 (or its
# last) and after all, then the totals. Exits 1 if a run fails or reports fewer matches.
# Usage: scripts/soak.sh [MATCHES] [SEED]   (25 and 1 by default: 8 runs, 200 matches)
# The binary is $VOSTRI_BIN, or build/vostri (scripts/build.sh makes it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
matches=${1:-25}
seed=${2:-1}
bin=${VOSTRI_BIN:-$root/build/vostri}
[ -x "$bin" ] || { echo "soak: no game binary at $bin (run scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
(cd "$root/game" && tar --exclude='*.ai' -cf - .) | (cd "$work/game" && tar -xf -)

characters=()
for def in "$work"/game/chars/*/*.def; do
  name=$(basename "$def" .def)
  [ "$(basename "$(dirname "$def")")" = "$name" ] && characters+=("$name")
done
stages=()
for def in "$work"/game/stages/*.def; do stages+=("$(basename "$def" .def)"); done

# The peak memory figure of match N of a run's output (the last one when it has fewer).
peak_at() { awk -v n="$2" '/^match [0-9]+:/ { if (match($0, /peak memory [0-9]+/)) p = substr($0, RSTART + 12, RLENGTH - 12); if (++k == n) { print p; exit } } END { if (k < n) print p }' "$1"; }

failed=0
total_matches=0 total_ticks=0 max_first=0 max_20=0 max_end=0
printf '%-16s %-10s %7s %9s %11s %11s %11s\n' pairing stage matches ticks 'kB@1' "kB@$((matches < 20 ? matches : 20))" 'kB@end'
for a in "${characters[@]}"; do
  for b in "${characters[@]}"; do
    for stage in "${stages[@]}"; do
      out="$work/$a-$b-$stage.out"
      rc=0
      "$bin" --dir "$work/game" --train "$matches" --seed "$seed" --p1-cpu \
        --fight "$a" "$b" "stages/$stage.def" >"$out" 2>"$work/err" || rc=$?
      done_matches=$(grep -c '^match [0-9]*:' "$out" || true)
      ticks=$(awk '/^match [0-9]+:/ { if (match($0, /ticks [0-9]+/)) t += substr($0, RSTART + 6, RLENGTH - 6) } END { print t + 0 }' "$out")
      first=$(peak_at "$out" 1) at20=$(peak_at "$out" 20) end=$(peak_at "$out" "$matches")
      printf '%-16s %-10s %7s %9s %11s %11s %11s\n' "$a-$b" "$stage" "$done_matches" "$ticks" \
        "${first:--}" "${at20:--}" "${end:--}"
      if [ "$rc" -ne 0 ] || [ "$done_matches" -ne "$matches" ] || [ -s "$work/err" ]; then
        echo "  FAILED: exit $rc, $done_matches of $matches matches; $(head -3 "$work/err")"
        failed=1
      fi
      total_matches=$((total_matches + done_matches))
      total_ticks=$((total_ticks + ticks))
      [ "${first:-0}" -gt "$max_first" ] && max_first=$first
      [ "${at20:-0}" -gt "$max_20" ] && max_20=$at20
      [ "${end:-0}" -gt "$max_end" ] && max_end=$end
    done
  done
done
echo "total: $total_matches matches, $total_ticks ticks; largest peak memory after 1 match $max_first kB," \
  "after $((matches < 20 ? matches : 20)) $max_20 kB, after all $max_end kB"
ls "$work"/game/chars/*/*.ai >/dev/null 2>&1 &&
  echo "learning data at the end: $(cat "$work"/game/chars/*/*.ai | wc -c) bytes in $(ls "$work"/game/chars/*/*.ai | wc -l) files"
exit "$failed"
