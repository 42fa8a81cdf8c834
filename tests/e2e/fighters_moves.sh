#!/usr/bin/env bash
# The shipped fighters' attacks through the real binary: each of Kestra's and Gorran's twelve
# normal attacks and their throws, entered by keys, hurts the other fighter standing in range
# while the attacker is in that attack's state; guarded, a strong punch and a sweep take only
# their guard damage and send the guard into the guarded-hit states, never into a hit state.
set -uo pipefail
# shellcheck source=../fixtures/fighters/fighters.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/fixtures/fighters/fighters.sh"

# Player 1 walks into player 2 from tick 230 to 300 (walking pushes, so they end touching),
# then attacks. Each row: name, the key lines from tick 300 on, the attack's states.
moves=(
  "stand_light_punch|304 Q;305|200"
  "stand_strong_punch|304 W;305|210"
  "stand_light_kick|304 A;305|230"
  "stand_strong_kick|304 S;305|240"
  "crouch_light_punch|300 DOWN;308 DOWN Q;309 DOWN;330|400"
  "crouch_strong_punch|300 DOWN;308 DOWN W;309 DOWN;330|410"
  "crouch_light_kick|300 DOWN;308 DOWN A;309 DOWN;330|430"
  "crouch_strong_kick|300 DOWN;308 DOWN S;309 DOWN;330|440"
  "air_light_punch|300 UP;303;326 Q;327|600"
  "air_strong_punch|300 UP;303;326 W;327|610"
  "air_light_kick|300 UP;303;326 A;327|630"
  "air_strong_kick|300 UP;303;326 S;327|640"
  "throw|300 RIGHT W;301 RIGHT;302|800 810"
)

for pair in "kestra gorran" "gorran kestra"; do
  read -r p1 p2 <<<"$pair"
  for row in "${moves[@]}"; do
    IFS='|' read -r move keys attack <<<"$row"
    IFS=';' read -r -a lines <<<"$keys"
    name="${p1}_$move"
    fight "$name" "$p1" "$p2" temple 450 "230 RIGHT" "${lines[@]}"
    # shellcheck disable=SC2086  # the states are separate words
    hits_in "$name" $attack
  done
done

# Guarded: player 2 holds back (L), and down too for the sweep, from just before the attack.
# guarded NAME P1 P2 GUARD_DAMAGE GUARDED_STATE KEYS...: the life lost is the guard damage, the
# guard goes through its guarded-hit state (150 standing, 152 crouching) and never into a hit
# state (5000 on).
guarded() {
  local name=$1 p1=$2 p2=$3 damage=$4 state=$5
  shift 5
  fight "$name" "$p1" "$p2" harbour 450 "230 RIGHT" "$@"
  local drop
  drop=$(first_drop "$name")
  [ "${drop#* }" = "$damage" ] || fail "$name: guarding lost '${drop#* }' life, not the guard damage $damage"
  reaches "$name" 2 "$state"
  never "$name" 2 5000 5899
}
guarded kestra_strong_punch_guarded kestra gorran 6 150 "300" "302 L" "304 W L" "305 L" "340"
guarded gorran_strong_punch_guarded gorran kestra 10 150 "300" "302 L" "304 W L" "305 L" "340"
guarded kestra_sweep_guarded kestra gorran 6 152 "300 DOWN" "302 DOWN K L" "308 DOWN S K L" "309 DOWN K L" "340"
guarded gorran_sweep_guarded gorran kestra 9 152 "300 DOWN" "302 DOWN K L" "308 DOWN S K L" "309 DOWN K L" "340"

finish fighters_moves
