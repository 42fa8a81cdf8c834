#!/usr/bin/env bash
# Headless runs of the real binary: options, key scripts, screenshots, ending, the shipped folder.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# Wrong options: usage on stderr, exit code 2.
printf '1 ESC\n2 NOT_A_KEY\n' > "$work/bad_keys.txt"
bad_args=(
  "--bogus"
  "--ticks"
  "--ticks 0"
  "--ticks ten"
  "--shot 5"
  "--shot x:a.pcx"
  "--dir $work/missing"
  "--keys $work/no_such_script.txt"
  "--keys $work/bad_keys.txt"
  "--headless=yes"
)
for args in "${bad_args[@]}"; do
  # shellcheck disable=SC2086  # the table splits on blanks on purpose
  "$bin" --headless $args >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args' exited $rc, not 2"
  grep -q '^usage: vostri' "$work/err" || fail "'$args' printed no usage"
done
grep -q "line 2: unknown key 'NOT_A_KEY'" <("$bin" --keys "$work/bad_keys.txt" 2>&1) ||
  fail "a bad key script does not name its line"

# A run with no configuration: the message goes to stderr as one line, the run goes on.
mkdir -p "$work/empty"
"$bin" --headless --ticks 30 --dir "$work/empty" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "a 30-tick run exited $rc"
grep -qx 'vostri: Can.t find configuration file data/vostri.cfg' "$work/err" ||
  fail "missing configuration not reported: $(cat "$work/err")"

# A held key acts once: P held over ticks 2-5, then again from tick 8.
mkdir -p "$work/shots"
printf '2 P\n6\n8 P\n' > "$work/p.txt"
(cd "$work" && "$bin" --headless --ticks 20 --keys p.txt --dir shots 2>/dev/null) ||
  fail "the P run failed"
[ -f "$work/shots/1.pcx" ] && [ -f "$work/shots/2.pcx" ] || fail "1.pcx and 2.pcx were not both written"
[ ! -e "$work/shots/3.pcx" ] || fail "holding P wrote more than one screenshot per press"

# Esc on the title ends the run at the end of that tick's frame.
printf '10 ESC\n' > "$work/esc.txt"
"$bin" --headless --ticks 1000 --keys "$work/esc.txt" --dir "$work/empty" \
  --shot "10:$work/tick10.pcx" --shot "11:$work/tick11.pcx" 2>/dev/null
rc=$?
[ "$rc" -eq 0 ] || fail "the Esc run exited $rc"
[ -f "$work/tick10.pcx" ] || fail "the frame of the Esc tick was not presented"
[ ! -e "$work/tick11.pcx" ] || fail "the program went on after Esc"

# The same script gives the same frames, every run.
for n in 1 2; do
  "$bin" --headless --ticks 130 --dir "$work/empty" --shot "125:$work/same$n.pcx" 2>/dev/null
done
cmp -s "$work/same1.pcx" "$work/same2.pcx" || fail "two identical runs drew different frames"

# The shipped folder starts and runs without a crash.
"$bin" --headless --ticks 120 --dir "$src/game" --shot "120:$work/game.pcx" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "the game folder run exited $rc: $(cat "$work/err")"
[ -f "$work/game.pcx" ] || fail "the game folder run drew no frame"
grep -q 'configuration file data/vostri.cfg' "$work/err" && fail "game/ has no configuration file"

[ "$failures" -eq 0 ] && echo "all headless checks passed"
exit $((failures > 0))
