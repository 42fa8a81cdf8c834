#!/usr/bin/env bash
# The learning computer opponent on both sides of a whole match of Kestra against Gorran, on
# each shipped stage: the match runs to its end without a message and one side has won it,
# and both sides' learning data are saved for the pairing. The two stages play side by side.
set -uo pipefail
# shellcheck source=../fixtures/fighters/fighters.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/fixtures/fighters/fighters.sh"

# cpu_match STAGE: player 1 is handed to the computer on the fight's fourth tick (player 2 is
# one already).
# Three rounds of 99 seconds with their intros take under 20000 ticks; the match ends the run.
cpu_match() {
  local stage=$1 dir="$work/game_$1"
  cp -r "$work/game" "$dir"
  printf '%d LSHIFT F1\n%d\n' $((5 + shift_ticks)) $((6 + shift_ticks)) > "$work/$stage.keys"
  (cd "$dir" && "$bin" --headless --ticks 30000 --keys "$work/$stage.keys" --state-log "$work/$stage.log" \
     --fight chars/kestra/kestra.def chars/gorran/gorran.def "stages/$stage.def" 2>"$work/$stage.err")
  echo $? > "$work/$stage.rc"
}

for stage in harbour temple; do
  cpu_match "$stage" &
done
wait

for stage in harbour temple; do
  rc=$(cat "$work/$stage.rc")
  [ "$rc" = 0 ] || fail "$stage: the run exited $rc"
  [ -s "$work/$stage.err" ] && fail "$stage: messages: $(head -3 "$work/$stage.err")"
  ticks=$(tail -1 "$work/$stage.log" | cut -d' ' -f1)
  [ "${ticks:-30000}" -lt 30000 ] || fail "$stage: the match has not ended after 30000 ticks"
  # The most rounds each side won during the match.
  read -r p1 p2 < <(awk -v a="$P1WINS" -v b="$P2WINS" \
    'NR > 1 { if ($a > w1) w1 = $a; if ($b > w2) w2 = $b } END { print w1 + 0, w2 + 0 }' "$work/$stage.log")
  [ "$p1" != "$p2" ] || fail "$stage: no winner (rounds won $p1 and $p2)"
  echo "$stage: Kestra won $p1 rounds, Gorran $p2, in $ticks ticks"
  for f in kestra/kestra_vs_gorran.ai gorran/gorran_vs_kestra.ai; do
    [ -s "$work/game_$stage/chars/$f" ] || fail "$stage: no learning data chars/$f"
  done
done

finish fighters_cpu_match
