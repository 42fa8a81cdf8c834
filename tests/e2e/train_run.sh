#!/usr/bin/env bash
# Training runs of the real binary: --train plays its matches and reports each one, the
# learning data are saved at every match end and change as they learn, --p1-keys loops,
# a fixed --seed repeats a run exactly, and wrong values are refused.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
gen="$build/gen"
fixture="$src/tests/fixtures/train"

# A fresh game folder with the test fighter under two DEF names, so the two sides are
# different characters and both sides' data are saved at every match end.
new_game() {
  rm -rf "$1"
  cp -r "$fixture/game" "$1"
  mkdir -p "$1/chars"
  cp -r "$src/tests/fixtures/chars/fixo" "$1/chars/"
  cp "$1/chars/fixo/fixo.def" "$1/chars/fixo/rival.def"
}

# train DIR OPTIONS...: P1 (fixo) under the looping script, P2 (rival) learning.
train() {
  local dir=$1
  shift
  "$bin" --dir "$dir" --p1-keys "$fixture/p1_keys.txt" "$@" \
    --fight chars/fixo/fixo.def chars/fixo/rival.def stages/dojo.def 2>>"$work/stderr"
}

p2_data=chars/fixo/rival_vs_fixo.ai

# Four matches: four lines in order, each with a winner that agrees with its rounds.
new_game "$work/a"
train "$work/a" --train 4 --seed 5 >"$work/a.out"
rc=$?
[ "$rc" -eq 0 ] || fail "--train 4 exited $rc"
[ "$(wc -l <"$work/a.out")" -eq 4 ] || fail "--train 4 printed $(wc -l <"$work/a.out") lines, not 4"
n=0
while read -r line; do
  n=$((n + 1))
  if [[ ! $line =~ ^match\ ([0-9]+):\ winner\ (P1|P2|none),\ rounds\ won\ P1\ ([0-9]+)\ P2\ ([0-9]+),\ ticks\ ([0-9]+),\ peak\ memory\ [1-9][0-9]*\ kB$ ]]; then
    fail "line $n is not a match line: '$line'"
    continue
  fi
  no=${BASH_REMATCH[1]} winner=${BASH_REMATCH[2]} r1=${BASH_REMATCH[3]} r2=${BASH_REMATCH[4]} ticks=${BASH_REMATCH[5]}
  [ "$no" -eq "$n" ] || fail "line $n numbers match $no"
  # The fixture's matches are won with two rounds.
  case $winner in
    P1) [ "$r1" -eq 2 ] && [ "$r2" -lt 2 ] || fail "line $n: P1 wins with rounds $r1 to $r2" ;;
    P2) [ "$r2" -eq 2 ] && [ "$r1" -lt 2 ] || fail "line $n: P2 wins with rounds $r1 to $r2" ;;
    none) fail "line $n: a match of the fixture ended without a winner" ;;
  esac
  # Two rounds of at least 600 ticks each unless a knock-out ends one sooner; never zero.
  [ "$ticks" -gt 100 ] || fail "line $n: $ticks ticks"
done <"$work/a.out"

# The learning side's data were written: the header, then whole 300-byte nodes (7 commands).
f="$work/a/$p2_data"
if [ ! -f "$f" ]; then
  fail "no learning data at $p2_data after the run"
else
  size=$(stat -c %s "$f")
  [ "$(head -c 15 "$f")" = "Vostri60701.exe" ] || fail "the data file does not start with its header"
  [ "$size" -gt 32 ] && [ $(((size - 32) % 300)) -eq 0 ] || fail "the data file has $size bytes"
  # A later run loads them, goes on learning and saves them again.
  cp "$f" "$work/first.ai"
  train "$work/a" --train 6 --seed 6 >/dev/null
  cmp -s "$f" "$work/first.ai" && fail "six more matches left the learning data as they were"
  [ "$(stat -c %s "$f")" -ge "$size" ] || fail "the learning data shrank from $size bytes"
fi
# P1 is played by the script, never by the computer: its data hold no node.
[ "$(stat -c %s "$work/a/chars/fixo/fixo_vs_rival.ai" 2>/dev/null)" = 32 ] ||
  fail "P1's data file is not the header alone"

# The same seed from the same start gives the same run; another seed another one.
new_game "$work/b"
new_game "$work/c"
new_game "$work/d"
train "$work/b" --train 6 --seed 42 >"$work/b.out"
train "$work/c" --train 6 --seed 42 >"$work/c.out"
train "$work/d" --train 6 --seed 43 >"$work/d.out"
# The peak memory is the process's, not the game's: left out of the comparison.
same_matches() { cmp -s <(sed 's/, peak memory .*//' "$1") <(sed 's/, peak memory .*//' "$2"); }
same_matches "$work/b.out" "$work/c.out" || fail "two runs with --seed 42 printed different lines"
cmp -s "$work/b/$p2_data" "$work/c/$p2_data" || fail "two runs with --seed 42 learned different data"
cmp -s "$work/b/$p2_data" "$work/d/$p2_data" && fail "--seed 43 learned what --seed 42 learned"

# --p1-keys loops: its script jabs twice in 70 ticks, so P1 starts many more than two jabs
# in 600 ticks. P1 stays a player; P2 is the computer once the fight is on.
new_game "$work/e"
train "$work/e" --headless --ticks 600 --seed 1 --state-log "$work/e.log" >/dev/null
jabs=$(awk -F'|' 'NR > 1 { split($2, p, " "); if (p[1] == 200 && prev != 200) n++; prev = p[1] } END { print n + 0 }' "$work/e.log")
[ "$jabs" -ge 5 ] || fail "P1 started $jabs jabs in 600 ticks: the script does not loop"
awk -F'|' 'NR > 1 { split($2, p, " "); if (p[8] != 0) bad = 1 } END { exit bad }' "$work/e.log" ||
  fail "P1 was played by the computer"
awk -F'|' 'NR > 2 { split($3, p, " "); if (p[8] != 1) bad = 1 } END { exit bad }' "$work/e.log" ||
  fail "P2 was not played by the computer during the fight"

# Only the frames a --shot asks for are drawn during training, and those are the current ones.
new_game "$work/s"
train "$work/s" --train 1 --seed 1 --shot "100:$work/s.pcx" >/dev/null
if [ -f "$work/s.pcx" ]; then
  # The stage's clear colour (0, 0, 64 in 16 bits): the fight was drawn, not a blank frame.
  [ "$("$gen" --probe "$work/s.pcx" 20 300)" = "0 0 66" ] || fail "the training shot shows no fight"
else
  fail "--shot wrote nothing during a training run"
fi

# Wrong values: the usage and exit code 2.
printf '1 NOT_A_KEY\n' >"$work/bad_keys.txt"
bad_args=(
  "--train 0 --fight a b c"
  "--train ten --fight a b c"
  "--train 1000001 --fight a b c"
  "--train 3"
  "--seed -1"
  "--seed 4294967296"
  "--p1-keys $work/no_such_script.txt"
  "--p1-keys $work/bad_keys.txt"
  "--p1-cpu --p1-keys $fixture/p1_keys.txt --train 1 --fight a b c"
  "--p1-cpu=1"
)
for args in "${bad_args[@]}"; do
  # shellcheck disable=SC2086  # the table splits on blanks on purpose
  "$bin" --headless $args >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args' exited $rc, not 2"
  grep -q '^usage: vostri' "$work/err" || fail "'$args' printed no usage"
done
grep -q -- "--train needs --fight" <("$bin" --train 3 2>&1) || fail "--train alone does not say it needs --fight"

[ "$failures" -eq 0 ] || { cat "$work/stderr" 2>/dev/null | head -5; exit 1; }
echo "train_run: all checks passed"
