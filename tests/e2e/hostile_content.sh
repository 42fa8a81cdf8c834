#!/usr/bin/env bash
# Hostile content against the real binary: files of sizes and shapes no author writes, made at
# test time in a scratch copy of the match fixture (tests/fixtures/match/game), each loaded by
# --check or played a few ticks by --fight under a time bound. A run that passes its bounds has
# hung or taken time that grows with the square of the file, one killed by a signal has
# crashed, and a sanitizer report fails in a sanitizer build.
#
# The sizes show each fault with a margin and stay quick once it is mended: a trigger group of
# 400,000 lines ran the stack out in a fight and in --check (its lines were one AND tree,
# evaluated and freed by one recursion a line), and the counts of 40,000 to 100,000 below took
# from a minute to far longer to load, time growing with the square of the count.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# The stack the faults were seen with, whatever the machine's default.
ulimit -s 8192

# A case may run this long (a hang fails) and use this much processor time (a load whose time
# grows with the square of the file fails); the fixed files load in about a second of it.
wall_bound=${HOSTILE_WALL_BOUND:-120}
cpu_bound=${HOSTILE_CPU_BOUND:-10}
fixture="$src/tests/fixtures/match/game"
duelo=chars/duelo

# game NAME FILE: a fresh copy of the fixture in $work/NAME whose FILE (in the fighter's folder)
# is appended the text on standard input.
game() {
  cp -r "$fixture" "$work/$1"
  cat >>"$work/$1/$duelo/$2"
}

# run NAME KIND: --check, or a fight of 60 ticks, in $work/NAME within the bounds. The exit code
# must be 0 and nothing may be printed.
run() {
  local name=$1 kind=$2 dir="$work/$1" args out="$work/$1.$2"
  case $kind in
    check) args=(--check) ;;
    fight) args=(--headless --ticks 60 --fight $duelo/duelo.def $duelo/duelo.def stages/ring.def) ;;
    shipped_fight) args=(--headless --ticks 1500 --fight chars/kestra/kestra.def chars/gorran/gorran.def
                         stages/harbour.def) ;;
  esac
  local TIMEFORMAT='%U %S'
  { time (ulimit -t "$cpu_bound"; cd "$dir" &&
      timeout -k 5 "$wall_bound" env -u DISPLAY "$bin" "${args[@]}" >"$out.out" 2>&1); } 2>"$out.time"
  local rc=$?
  local cpu
  cpu=$(awk 'END { printf "%.1f", $1 + $2 }' "$out.time")
  case $rc in
    0) ;;
    124 | 137) fail "$name ($kind): still running after ${wall_bound} s" ;;
    152) fail "$name ($kind): stopped after ${cpu_bound} s of processor time" ;;
    1[2-9][0-9]) fail "$name ($kind): killed by signal $((rc - 128))" ;;
    *) fail "$name ($kind): exit code $rc" ;;
  esac
  if grep -q 'runtime error\|Sanitizer' "$out.out"; then
    fail "$name ($kind): sanitizer report: $(grep -m2 'runtime error\|ERROR' "$out.out")"
  elif [ "$rc" = 0 ] && [ -s "$out.out" ]; then
    fail "$name ($kind): printed $(head -3 "$out.out")"
  fi
  echo "$name ($kind): ${cpu} s of processor time, exit $rc"
}

# One trigger group of 400,000 lines in the command state: run every tick, freed at exit.
{ printf '[State -1, long group]\ntype = Null\n'; yes 'trigger1 = 1' | head -n 400000; } |
  game long_group duelo.cmd
run long_group check
run long_group fight

# 100,000 trigger groups in one controller, each numbered once.
{ printf '[State -1, many groups]\ntype = Null\n'; seq 1 100000 | awk '{ print "trigger" $1 " = 0" }'; } |
  game many_groups duelo.cmd
run many_groups fight

# 100,000 states of one controller each.
seq 10000 110000 | awk '{ print "[Statedef " $1 "]\ntype = S\n[State " $1 ", 1]\ntype = Null\ntrigger1 = 1" }' |
  game many_states duelo.cns
run many_states check

# 100,000 controllers in one state.
{ echo '[Statedef 9000]'; seq 1 100000 | awk '{ print "[State 9000, " $1 "]\ntype = Null\ntrigger1 = 1" }'; } |
  game many_controllers duelo.cns
run many_controllers check

# One controller whose type is given 40,000 times.
{ echo '[State -1, many types]'; yes 'type = Null' | head -n 40000; echo 'trigger1 = 1'; } |
  game many_types duelo.cmd
run many_types check

# 100,000 actions.
seq 10000 110000 | awk '{ print "[Begin Action " $1 "]\n0,0, 0,0, 5" }' | game many_actions duelo.air
run many_actions check

# Controller arithmetic at the ends of an int, every tick: widths, life, power, variables, and
# an action whose frames last so long that ChangeAnim's elem puts the action time at its end.
{
  printf '[Begin Action 9990]\n0,0, 0,0, 2147483647\n0,0, 0,0, 2147483647\n0,0, 0,0, 5\n'
} | game int_ends duelo.air
cat >>"$work/int_ends/$duelo/duelo.cmd" <<'EOF'
[State -1, widths]
type = Width
trigger1 = 1
value = 2147483647, 2147483647
player = 2147483647, 2147483647
edge = 2147483647, 2147483647

[State -1, widths down]
type = Width
trigger1 = 1
value = -2147483648, -2147483648
player = -2147483648, -2147483648

[State -1, life]
type = LifeAdd
trigger1 = 1
value = 2147483647

[State -1, power]
type = PowerAdd
trigger1 = 1
value = -2147483648

[State -1, var]
type = VarAdd
trigger1 = 1
v = 3
value = 2147483647

[State -1, sysvar]
type = VarAdd
trigger1 = 1
sysvar(1) = -2147483648

[State -1, long frames]
type = ChangeAnim
trigger1 = 1
value = 9990
elem = 3
EOF
run int_ends fight

# An explod every tick that is never removed, for 1500 ticks, by a fighter with sprites (the
# shipped Kestra): each live one is drawn every frame.
cp -r "$src/game" "$work/explods"
printf '[State -1, explod every tick]\ntype = Explod\ntrigger1 = 1\nanim = 0\nremovetime = -1\n' \
  >>"$work/explods/chars/kestra/kestra.cmd"
run explods shipped_fight

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "hostile_content: ok"
