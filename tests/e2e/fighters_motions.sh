#!/usr/bin/env bash
# The shipped fighters' special moves through the real binary: each is entered by its motion
# command with either of its buttons, reaches its state, and hurts the other fighter while the
# attacker is in it (a grab through its own follow-up states). A motion done too slowly or a
# button alone does not reach the special.
set -uo pipefail
# shellcheck source=../fixtures/fighters/fighters.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/fixtures/fighters/fighters.sh"

# Player 1 walks into player 2 from tick 230 to 296 and lets go, so that the motion's first
# direction is a fresh press. Each row: attacker, name, key lines from tick 300, the special's
# states (the first is the one the command enters).
specials=(
  "kestra|gale_kick_light|300 DOWN;302 DOWN RIGHT;304 RIGHT;306 RIGHT A;307|1000"
  "kestra|gale_kick_strong|300 DOWN;302 DOWN RIGHT;304 RIGHT;306 RIGHT S;307|1000"
  "kestra|rising_talon_light|300 RIGHT;302 DOWN;304 DOWN RIGHT;306 DOWN RIGHT Q;307|1100 52"
  "kestra|rising_talon_strong|300 RIGHT;302 DOWN;304 DOWN RIGHT;306 DOWN RIGHT W;307|1100 52"
  "gorran|bull_rush_light|300 DOWN;302 DOWN LEFT;304 LEFT;306 LEFT Q;307|1000"
  "gorran|bull_rush_strong|300 DOWN;302 DOWN LEFT;304 LEFT;306 LEFT W;307|1000"
  "gorran|quake_stomp_light|300 DOWN;302;304 DOWN;305 DOWN A;306|1200"
  "gorran|quake_stomp_strong|300 DOWN;302;304 DOWN;305 DOWN S;306|1200"
  "gorran|mountain_drop_light|300 RIGHT;302 DOWN RIGHT;304 DOWN;306 DOWN LEFT;308 LEFT;310 LEFT Q;311|1100 1110 1115"
  "gorran|mountain_drop_strong|300 RIGHT;302 DOWN RIGHT;304 DOWN;306 DOWN LEFT;308 LEFT;310 LEFT W;311|1100 1110 1115"
)

for row in "${specials[@]}"; do
  IFS='|' read -r p1 move keys special <<<"$row"
  p2=kestra
  [ "$p1" = kestra ] && p2=gorran
  IFS=';' read -r -a lines <<<"$keys"
  name="${p1}_$move"
  fight "$name" "$p1" "$p2" harbour 600 "230 RIGHT" "296" "${lines[@]}"
  reaches "$name" 1 "${special%% *}"
  # shellcheck disable=SC2086  # the states are separate words
  hits_in "$name" $special
done

# The Mountain Drop carries the one caught through the slam into the fall on its back.
reaches gorran_mountain_drop_strong 2 1120 5100 5110 5120

# The same buttons without the motion, or with the motion spread over too many ticks, are the
# plain attacks.
fight gorran_slow_drop gorran kestra harbour 600 "230 RIGHT" "296" "300 RIGHT" "310 DOWN RIGHT" \
  "320 DOWN" "330 DOWN LEFT" "340 LEFT" "350 LEFT Q" "351"
never gorran_slow_drop 1 1000 1299
fight kestra_button_alone kestra gorran harbour 600 "230 RIGHT" "296" "306 A" "307"
reaches kestra_button_alone 1 230
never kestra_button_alone 1 1000 1199

finish fighters_motions
