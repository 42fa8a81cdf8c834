#!/usr/bin/env bash
# The common states (game/data/common.cns) against the real engine: two Mannequins fight with
# scripted keys through the engine's own state machine, physics and hit resolution
# (tests/content/common_states_run.cpp, built here against the build's libraries), and each
# scenario must pass through its states in order: walking, crouching, jumping, hopping back,
# guarding, standing, air and trip hits, launches, falls, getting up and knock-outs.
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

libs=("$build"/libvostri_*.a)
[ -e "${libs[0]}" ] || { echo "FAIL: no engine libraries in $build"; exit 1; }
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
flags=()
grep -q '^VOSTRI_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && flags+=(-fsanitize=address,undefined)
# shellcheck disable=SC2046  # pkg-config prints one word per flag
"${cxx:-c++}" -std=c++20 -O1 -DALLEGRO_NO_MAGIC_MAIN "${flags[@]}" -I"$src/src" \
  "$src/tests/content/common_states_run.cpp" -Wl,--start-group "${libs[@]}" -Wl,--end-group \
  $(pkg-config --libs allegro) -o "$work/run" 2>"$work/build.log" ||
  { echo "FAIL: the fight runner does not build:"; head -20 "$work/build.log"; exit 1; }

game_with_mannequin "$work/game"

LEFT=82 RIGHT=83 UP=84 DOWN=85 A=1 B=2 C=3 P2_BACK=12 P2_UP=9
out="$work/out"
# run NAME [TICK KEYS]...: one fight of 900 ticks; control comes at tick 100.
run() {
  local name=$1
  shift
  (cd "$work/game" && "$work/run" chars/mannequin/mannequin.def "$@") >"$out.$name" 2>&1 ||
    fail "$name: the run failed or reported messages: $(grep -m3 message "$out.$name")"
}
# states NAME SIDE EXPECTED...: the side's states contain EXPECTED in this order.
states() {
  local name=$1 side=$2
  shift 2
  local seen
  seen=$(sed -n "s/^P$side states://p" "$out.$name")
  local rest=" $seen "
  for s in "$@"; do
    case "$rest" in
      *" $s "*) rest=" ${rest#* $s }" ;;
      *) fail "$name: P$side never reaches $s in order ($*); states:$seen"; return ;;
    esac
  done
}
# value NAME SIDE FIELD TEST: an arithmetic test on the side's life, top, left or right.
value() {
  local name=$1 side=$2 field=$3 test=$4 v
  v=$(sed -n "s/^P$side .*$field \(-\{0,1\}[0-9]*\).*/\1/p" "$out.$name")
  (( ${v:-0} $test )) || fail "$name: P$side $field is ${v:-?}, expected $test"
}

run idle
states idle 1 190 0
states idle 2 190 0
value idle 1 life '== 1000'

run moves 110 $RIGHT 140 "" 150 $DOWN 170 "" 180 $UP 183 "" 260 $LEFT 262 "" 264 $LEFT 266 ""
states moves 1 0 20 0 10 11 12 0 40 50 52 0 20 0 105 52 0
value moves 1 top '< -50'
value moves 1 right '> -20'

run jab 110 $RIGHT 158 "" 160 $A 161 ""
states jab 1 0 20 0 200 0
states jab 2 0 5000 5001 0
value jab 2 life '== 960'

run guard 110 $RIGHT 158 "" 160 $A 161 $P2_BACK 200 ""
states guard 2 0 120 130 150 151
value guard 2 life '== 996'

run sweep 110 $RIGHT 155 "" 160 $C 161 ""
states sweep 1 220 11
states sweep 2 5070 5030 5050 5100 5101 5110 5120 0

run launch 110 $RIGHT 155 "" 160 $B 161 ""
states launch 2 5000 5030 5050 5100 5101 5110 5120 0
value launch 2 top '< -40'

run air_hit 110 $RIGHT 158 "" 159 $P2_UP 162 $A 163 ""
states air_hit 2 40 50 5020 5030 52 0

P2_LIFE=30 run knockout 110 $RIGHT 158 "" 160 $A 161 ""
states knockout 2 5000 5030 5050 5100 5101 5150
value knockout 2 life '== 0'
grep -q "^P2 states:.* 5150$" "$out.knockout" || fail "knockout: P2 does not stay down (5150 last)"

finish content_states
