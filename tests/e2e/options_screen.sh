#!/usr/bin/env bash
# The OPTIONS screen in headless runs of the shipped game, in a copy of its folder: from the
# title, player 1's X button is set to G and the sound volume raised; Esc saves and goes back to
# the title. The file changes in those two lines only, and the next run fights with G (Q no longer
# jabs) and plays its sounds at the new volume. A read-only configuration file is reported and
# left as it was, and the game goes on.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

# run NAME DIR KEYS TICKS [OPTIONS...]: a headless run in DIR; logs under $work.
run() {
  local name=$1 dir=$2 keys=$3 ticks=$4
  shift 4
  printf '%s\n' "$keys" >"$work/$name.keys"
  "$bin" --headless --dir "$dir" --ticks "$ticks" --keys "$work/$name.keys" --state-log "$work/$name.states" \
    --sound-log "$work/$name.sounds" "$@" 2>"$work/$name.err"
  echo $? >"$work/$name.rc"
}
press() { echo "$1 $2"; echo "$(($1 + 1))"; }  # press TICK KEY: down for one tick

# The title runs from tick 3 with ARCADE selected; OPTIONS is its fifth item (Down four times),
# Enter at 20 opens the screen and tick 21 is its first. Down fourteen times reaches "P1 X";
# Enter waits for a key, G is taken. Up eleven times comes back to "Sound volume", Right twice
# raises it by two steps of 15 (128 to 158). Esc saves and leaves; Down at 96 moves the title's
# box again, with its sound at the new volume.
options_keys=$(
  for t in 10 12 14 16; do press $t DOWN; done
  press 20 ENTER
  for ((t = 24; t <= 50; t += 2)); do press $t DOWN; done
  press 54 ENTER
  press 58 G
  for ((t = 62; t <= 82; t += 2)); do press $t UP; done
  press 86 RIGHT
  press 88 RIGHT
  press 92 ESC
  press 96 DOWN
)

game="$work/game"
cp -r "$src/game" "$game"
cfg="$game/data/vostri.cfg"
run options "$game" "$options_keys" 100 --shot "60:$work/options.pcx"
expect_eq "$(cat "$work/options.rc")" 0 "the options run's exit code"
[ -s "$work/options.err" ] && fail "the options run printed: $(head -3 "$work/options.err")"
expect_eq "$(grep -vc '^#' "$work/options.states")" 100 "ticks run (Esc in OPTIONS does not end the program)"
[ -s "$work/options.pcx" ] || fail "no screenshot of the OPTIONS screen"

# Only the two changed lines differ; every comment and the alignment of the X line stay.
diff "$src/game/data/vostri.cfg" "$cfg" >"$work/cfg.diff"
expect_eq "$(grep '^[<>]' "$work/cfg.diff")" "< WavVolume = 128
> WavVolume = 158
< X = 17        ; Q
> X = 7         ; Q" "the saved configuration's changes"
[ -e "$cfg.new" ] && fail "the temporary file was left beside the configuration"

# Sounds: the menu's, at 128 until the volume changed (the move sound of the first Right is at
# 143, the second at 158), then cancel at 92 and the title's move at 96 at 158.
sound_at() { awk -v t="$1" '$1 == t { print $2, $3, $4, $5; exit }' "$work/options.sounds"; }
expect_eq "$(sound_at 10)" "motif 1 0 128" "the title's move sound before the change"
expect_eq "$(sound_at 86)" "motif 1 0 143" "the move sound of the first Right"
expect_eq "$(sound_at 88)" "motif 1 0 158" "the move sound of the second Right"
expect_eq "$(sound_at 92)" "motif 1 2 158" "the cancel sound of Esc"
expect_eq "$(sound_at 96)" "motif 1 0 158" "the title's move sound after leaving OPTIONS"

# The next run: G jabs (state 200) and Q does nothing; the announcer at the new volume. Player 2
# is handed back to the keys first, so nothing else moves (README, "Fights from the command line").
fight_keys() { printf '153 LSHIFT F2\n154\n380 %s\n381\n' "$1"; }
p1_state_at() { awk -v t="$2" '$1 == t { print $9; exit }' "$work/$1.states"; }
run fight_g "$game" "$(fight_keys G)" 400 --seed 3 --fight kestra gorran stages/harbour.def
run fight_q "$game" "$(fight_keys Q)" 400 --seed 3 --fight kestra gorran stages/harbour.def
for name in fight_g fight_q; do
  expect_eq "$(cat "$work/$name.rc")" 0 "$name's exit code"
  [ -s "$work/$name.err" ] && fail "$name printed: $(head -3 "$work/$name.err")"
done
expect_eq "$(p1_state_at fight_g 381)" 200 "P1's state after G"
expect_eq "$(p1_state_at fight_q 381)" 0 "P1's state after Q"
expect_eq "$(awk '$2 == "fight" { print $5 }' "$work/fight_g.sounds" | sort -u | paste -sd' ')" 158 \
  "the announcer's volume in the next run"

# A read-only file: the same changes are reported and not written, and the run goes on.
ro="$work/readonly"
cp -r "$src/game" "$ro"
chmod a-w "$ro/data/vostri.cfg"
run readonly "$ro" "$options_keys" 100
expect_eq "$(cat "$work/readonly.rc")" 0 "the read-only run's exit code"
expect_eq "$(cat "$work/readonly.err")" \
  "vostri: can't save the configuration in data/vostri.cfg: the file is read-only" "the read-only run's message"
cmp -s "$src/game/data/vostri.cfg" "$ro/data/vostri.cfg" || fail "the read-only configuration was changed"
[ -e "$ro/data/vostri.cfg.new" ] && fail "a temporary file was left beside the read-only configuration"
expect_eq "$(grep -vc '^#' "$work/readonly.states")" 100 "ticks of the read-only run"
expect_eq "$(awk '$1 == 96 { print $2, $3, $4, $5 }' "$work/readonly.sounds")" "motif 1 0 158" \
  "the title after the failed save, the volume kept for the run"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "options_screen: ok"
