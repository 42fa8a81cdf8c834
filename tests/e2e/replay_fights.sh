#!/usr/bin/env bash
# Replays of --fight runs, headless: every pairing of the shipped roster's characters on every
# shipped stage, recorded with a key script for player 1 against the computer, and played back
# with the same state log and sound log byte for byte; a run whose fight keys pause, step, hand
# a side to the computer, restart the round and move the camera; and the replays that must be
# refused: a content file or the configuration changed since, a damaged file, options that do
# not go with --replay.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai

# The roster's characters and stages, as its [Characters] and [ExtraStages] lines name them.
section() {
  awk -v want="$1" '/^\[/ { on = (tolower($0) == want) ; next } on { sub(/;.*/, ""); sub(/[ \t\r]+$/, "") }
                    on && NF { print $1 }' "$game/data/select.def" | tr -d ','
}
mapfile -t characters < <(section "[characters]")
mapfile -t stages < <(section "[extrastages]")
[ ${#characters[@]} -ge 2 ] && [ ${#stages[@]} -ge 1 ] ||
  { echo "FAIL: no roster read: characters '${characters[*]}', stages '${stages[*]}'"; exit 1; }

# record NAME KEYS OPTIONS...: a headless run recording $work/NAME.vrp, its logs beside it.
record() {
  local name=$1 keys=$2
  shift 2
  printf '%s\n' "$keys" >"$work/$name.keys"
  (cd "$game" && "$bin" --headless --keys "$work/$name.keys" --record "$work/$name.vrp" \
     --state-log "$work/$name.rec.states" --sound-log "$work/$name.rec.sounds" "$@" 2>"$work/$name.rec.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: the recording run exited $rc: $(head -3 "$work/$name.rec.err")"
  [ -s "$work/$name.vrp" ] || fail "$name: no replay written"
}

# replay NAME: plays $work/NAME.vrp back headless; its logs must be the recording's.
replay() {
  local name=$1
  (cd "$game" && "$bin" --headless --replay "$work/$name.vrp" --state-log "$work/$name.states" \
     --sound-log "$work/$name.sounds" 2>"$work/$name.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: the replay exited $rc: $(head -3 "$work/$name.err")"
  [ -s "$work/$name.err" ] && fail "$name: the replay printed: $(head -3 "$work/$name.err")"
  cmp -s "$work/$name.rec.states" "$work/$name.states" ||
    fail "$name: state logs differ: $(cmp "$work/$name.rec.states" "$work/$name.states" 2>&1 | head -1)"
  cmp -s "$work/$name.rec.sounds" "$work/$name.sounds" ||
    fail "$name: sound logs differ: $(cmp "$work/$name.rec.sounds" "$work/$name.sounds" 2>&1 | head -1)"
}

# Player 1 (arrows; Q x, W y, A a, S b) walks in, punches, kicks, crouches, jumps and backs off
# once the round gives control (tick 376 with the shipped motif); player 2 is the computer.
p1_keys=$(
  echo "380 RIGHT"; echo "400 RIGHT Q"; echo "401 RIGHT"; echo "420"; echo "424 W"; echo "425"
  echo "440 A"; echo "441"; echo "450 DOWN"; echo "452 DOWN S"; echo "453"; echo "470 UP RIGHT"; echo "472"
  echo "500 DOWN"; echo "501 DOWN RIGHT"; echo "502 RIGHT A"; echo "503"; echo "520 LEFT"; echo "560"
  echo "570 RIGHT"; echo "580 RIGHT Q"; echo "581"
)

# No --seed: the recording keeps the seed the time gave it.
runs=0
for p1 in "${characters[@]}"; do
  for p2 in "${characters[@]}"; do
    for stage in "${stages[@]}"; do
      name="${p1}_${p2}_$(basename "$stage" .def)"
      record "$name" "$p1_keys" --ticks 620 --fight "$p1" "$p2" "$stage"
      replay "$name"
      runs=$((runs + 1))
      expect_eq "$(grep -vc '^#' "$work/$name.states")" 620 "$name: ticks replayed"
    done
  done
done
first="${characters[0]}_${characters[1]}_$(basename "${stages[0]}" .def)"
# The inputs matter: the first run's player 1 moved (its x position changed in the fight).
expect_eq "$(awk '!/^#/ && $2 == 500 { print $12 }' "$work/$first.states" | sort -u | wc -l | awk '{ print ($1 > 1) }')" 1 \
  "$first: player 1 moved"

# The fight's own keys: a pause with two single steps, player 1 handed to the computer and
# back, the round started again, the collision boxes shown, and the keypad moving the camera.
fight_keys=$(
  echo "380 RIGHT"; echo "390 RIGHT F1"; echo "391"; echo "395 SCRLOCK"; echo "396"; echo "398 SCRLOCK"
  echo "399"; echo "402 F1"; echo "403 RIGHT"; echo "410 LSHIFT F1"; echo "411"; echo "430 LCONTROL C"
  echo "431"; echo "440 6_PAD"; echo "446"; echo "450 LSHIFT F1"; echo "451 Q"; echo "452"
  echo "470 SPACE"; echo "471"; echo "480 8_PAD 4_PAD"; echo "484"
)
record fight_keys "$fight_keys" --ticks 620 --seed 11 --fight "${characters[0]}" "${characters[1]}" "${stages[0]}"
replay fight_keys
log="$work/fight_keys.states"
expect_eq "$(awk '!/^#/ && $1 == 420 { print $16 }' "$log")" 1 "fight keys: Shift+F1 gave player 1 to the computer"
expect_eq "$(awk '!/^#/ && $1 == 460 { print $16 }' "$log")" 0 "fight keys: Shift+F1 gave player 1 back"
expect_eq "$(awk '!/^#/ && $1 == 472 { print $3 }' "$log")" 800 "fight keys: Space started the round again"

# --- Refusals -----------------------------------------------------------------------------------
# refused NAME MESSAGE ARGS...: the run exits 1 with MESSAGE alone on standard error.
refused() {
  local name=$1 message=$2
  shift 2
  (cd "$game" && "$bin" --headless "$@" >"$work/$name.out" 2>"$work/$name.err")
  local rc=$?
  expect_eq "$rc" 1 "$name: exit code"
  expect_eq "$(cat "$work/$name.err")" "$message" "$name: message"
}
vrp="$work/$first.vrp"
p2_air=$(awk -F= 'tolower($1) ~ /^ *anim *$/ { gsub(/[ \t\r]/, "", $2); print $2 }' \
  "$game/chars/${characters[1]}/${characters[1]}.def")
air="chars/${characters[1]}/$p2_air"
[ -f "$game/$air" ] || fail "no animation file $air"
cp "$game/$air" "$work/air.kept"
echo "; changed after the recording" >>"$game/$air"
refused content "vostri: the replay $vrp does not match: $air differs" --replay "$vrp"
cp "$work/air.kept" "$game/$air"
replay "$first"  # as it was: played again

cp "$game/data/vostri.cfg" "$work/cfg.kept"
sed -i 's/^Time = [0-9]*/Time = 60/' "$game/data/vostri.cfg"
refused configuration "vostri: the replay $vrp does not match: the configuration differs" --replay "$vrp"
cp "$work/cfg.kept" "$game/data/vostri.cfg"
# What a fight does not read may change: the window's size.
sed -i 's/^Width = [0-9]*/Width = 320/; s/^Height = [0-9]*/Height = 240/' "$game/data/vostri.cfg"
replay "$first"
cp "$work/cfg.kept" "$game/data/vostri.cfg"

head -c 200 "$vrp" >"$work/cut.vrp"
refused cut "vostri: can't read the replay $work/cut.vrp: it is cut short" --replay "$work/cut.vrp"
printf '\3\0\0\0VOSTRIRP' >"$work/v3.vrp"
refused version "vostri: can't read the replay $work/v3.vrp: unknown version 3 (this game reads versions 1 to 2)" \
  --replay "$work/v3.vrp"
refused missing "vostri: can't read the replay $work/none.vrp: No such file or directory" --replay "$work/none.vrp"

(cd "$game" && "$bin" --headless --replay "$vrp" --seed 3 >/dev/null 2>"$work/options.err")
expect_eq "$?" 2 "--replay with --seed: exit code"
expect_eq "$(head -1 "$work/options.err")" "vostri: --replay plays the set-up and inputs of its file: not with --seed" \
  "--replay with --seed: message"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "replays of $runs fights and the refusals: ok"
