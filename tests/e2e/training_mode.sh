#!/usr/bin/env bash
# TRAINING from the command line, headless, on a copy of the shipped game: Kestra against a
# Gorran dummy on the harbour. A scripted combo gives the hit count, damage and frame advantage
# worked out below from Kestra's and the common states; each dummy behaviour chosen from the F5
# menu; a recording made with F6 and played back in a loop with F7; Space puts both fighters
# back; and a training run recorded with --record plays back with the same state log.
# The figures are read from the state log's training group (" | T: ..." at the end of a line):
# hits, damage, last damage, guarded, advantage on hit, on guard, dummy mode, recording, menu
# row (0 closed); their field numbers are found from where "T:" stands.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
set_up=(--training kestra gorran stages/harbour.def)

# run NAME TICKS [OPTIONS...]: a headless training run under $work/NAME.keys (written by the
# caller, relative ticks already turned absolute), its state log in $work/NAME.states.
run() {
  local name=$1 ticks=$2
  shift 2
  [ -e "$work/$name.keys" ] || : >"$work/$name.keys"
  (cd "$game" && "$bin" --headless --seed 3 --ticks "$ticks" --keys "$work/$name.keys" \
     --state-log "$work/$name.states" "$@" "${set_up[@]}" 2>"$work/$name.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: the run exited $rc: $(head -3 "$work/$name.err")"
}

# at NAME TICK FIELD: a field of the state log line of that tick.
at() { awk -v t="$2" -v f="$3" '$1 == t { print $f; exit }' "$work/$1.states"; }
# last NAME FIELD: the field on the run's last line.
last() { tail -n 1 "$work/$1.states" | awk -v f="$2" '{ print $f }'; }

# The first tick of the fight on which both fighters have control; every script counts from it.
run probe 900
c=$(awk '$2 == 500 && $3 == 820 && $14 == 1 && $23 == 1 { print $1; exit }' "$work/probe.states")
[ -n "$c" ] || { echo "FAIL: the fighters never got control: $(tail -n 2 "$work/probe.states")"; exit 1; }
t=$(awk -v c="$c" '$1 == c { for (i = 1; i <= NF; i++) if ($i == "T:") { print i; exit } }' "$work/probe.states")
[ -n "$t" ] || { echo "FAIL: no training group in the state log: $(tail -n 1 "$work/probe.states")"; exit 1; }
hits=$((t + 1)) damage=$((t + 2)) lastdmg=$((t + 3)) guarded=$((t + 4)) advhit=$((t + 5)) advguard=$((t + 6))
mode=$((t + 7)) rec=$((t + 8)) menu=$((t + 9))
expect_eq "$(last probe $hits) $(last probe $mode) $(last probe $menu)" "0 0 0" "figures, mode and menu at the start"

# keys NAME LINES...: a key script whose lines start with a tick counted from $c.
keys() {
  local name=$1 line
  shift
  : >"$work/$name.keys"
  for line in "$@"; do
    echo "$((c + ${line%% *}))${line#"${line%% *}"}" >>"$work/$name.keys"
  done
}

# The menu: F5 opens it on its current row (0, Stand), Down moves it, Q (player 1's x) takes
# the row. pick ROW: the lines that choose row ROW, from relative tick 4 to 4 + 2 * ROW + 3,
# into the array picked.
pick() {
  local row=$1 t=6 i
  picked=("4 F5" "5")
  for ((i = 0; i < row; i++)); do picked+=("$t DOWN" "$((t + 1))"); t=$((t + 2)); done
  picked+=("$t Q" "$((t + 1))")
}

# ---- A combo on the standing dummy -----------------------------------------------------------
# Kestra walks in for 54 ticks, jabs (x: Q) at +64 and chains the strong punch (y: W) at +76,
# while the jab connected (MoveContact), on the first tick the jab's hit pause lets her act.
#
# A state entered on tick E (the log's first tick in it), whose HitDef is armed on the first
# tick of frame k, lands on H = E + (ticks of the frames before k) + 2: frame k starts the tick
# after the frames before it have run out, and the contact found at the end of that tick is hit
# on the next. A pausetime of p freezes both for p - 1 ticks after H. The attacker has control
# again when AnimTime reaches 0: E + (action's total time - 1) + (p - 1). The defender, in 5001
# after the pause, leaves for 0 with control when its hittime has run out: H + (p - 1) + hittime.
#
# Jab, state 200, action 200 (frames 2 3 2 3 3 = 13), HitDef on frame 2, damage 26, pausetime
# 7, ground.hittime 12: E = c + 65, H = E + 2 + 2 = E + 4, attacker E + 12 + 6 = E + 18,
# defender H + 6 + 12 = E + 22: advantage on hit 22 - 18 = +4.
# Strong punch, state 210, action 210 (frames 3 2 3 3 4 4 3 = 22), HitDef on frame 3, damage 58,
# pausetime 11, ground.hittime 17: E = c + 77, H = E + 5 + 2 = E + 7, attacker E + 21 + 10 =
# E + 31, defender H + 10 + 17 = E + 34: advantage +3.
# The combo: 2 hits, 26 + 58 = 84 damage, the last 58.
keys jab "0 RIGHT" "54" "64 Q" "65"
run jab $((c + 100))
closed=$(awk -v t="$t" -v f="$advhit" '$t == "T:" && $f != "-" { print $1; exit }' "$work/jab.states")
expect_eq "$((closed - c)) $(at jab "$closed" $advhit)" "87 4" "the jab alone: tick its exchange closed, advantage"
expect_eq "$(at jab "$closed" $hits) $(at jab "$closed" $damage)" "1 26" "hits and damage of the jab"
# With the strong punch chained, the jab's exchange is cut short by the next hit.
keys combo "0 RIGHT" "54" "64 Q" "65" "76 W" "77"
run combo $((c + 180))
line=$(awk -v at=$((c + 111)) -v t="$t" '$1 == at { print $(t + 1), $(t + 2), $(t + 3), $(t + 4), $(t + 5), $(t + 6) }' \
  "$work/combo.states")
expect_eq "$line" "2 84 58 0 3 -" "hits, damage, last damage, guarded, advantages after the combo"
# Life comes back a moment (40 ticks under control) after the dummy recovers at c + 111.
expect_eq "$(at combo $((c + 149)) 19)" "1016" "the dummy's life before the refill"
expect_eq "$(at combo $((c + 150)) 19)" "1100" "the dummy's life refilled"

# ---- A knockout ------------------------------------------------------------------------------
# With 60 life the dummy has 34 after the jab, and the strong punch's 58 knocks it out: it falls,
# keeps 1 life, gets up under control and is refilled 40 ticks later; the round goes on.
game_ko="$work/game_ko"
cp -r "$game" "$game_ko"
sed -i 's/^life = 1100/life = 60/' "$game_ko/chars/gorran/gorran.cns"
(cd "$game_ko" && "$bin" --headless --seed 3 --ticks $((c + 320)) --keys "$work/combo.keys" \
   --state-log "$work/ko.states" "${set_up[@]}" 2>"$work/ko.err") || fail "ko: the run failed: $(head -3 "$work/ko.err")"
expect_eq "$(at ko $((c + 84)) 19) $(at ko $((c + 84)) 24)" "1 1" "life and alive after the knockout"
up=$(awk -v from=$((c + 84)) '$1 > from && $18 == 0 && $23 == 1 { print $1; exit }' "$work/ko.states")
[ -n "$up" ] || fail "the knocked-out dummy never got up: $(tail -n 1 "$work/ko.states")"
[ -n "$up" ] && expect_eq "$(at ko $((up + 38)) 19) $(at ko $((up + 39)) 19)" "1 60" "life before and at the refill"
expect_eq "$(tail -n 1 "$work/ko.states" | awk '{ print $3, $5, $6 }')" "820 0 0" "phase and wins after the knockout"

# ---- Guard all ----------------------------------------------------------------------------------
# The jab guarded: chip damage 2 (damage = 26, 2); guard.pausetime and guard.hittime default to
# pausetime and ground.hittime (7, 12). E = c + 75, H = E + 4 in 150, frozen 6 ticks, then 151
# with 12 ticks of guard stun to run, to E + 4 + 6 + 12 = E + 22; but the attacker has control at
# E + 18, and a guard ends as soon as no attack is near: the dummy leaves for 140 (control) on
# that same tick. Advantage on guard: 0.
pick 3
keys guard "${picked[@]}" "20 RIGHT" "64" "74 Q" "75"
run guard $((c + 140))
expect_eq "$(at guard $((c + 20)) $mode) $(at guard $((c + 20)) $menu)" "3 0" "mode after the pick, menu closed"
line=$(tail -n 1 "$work/guard.states" | awk -v t="$t" '{ print $(t + 1), $(t + 3), $(t + 4), $(t + 6) }')
expect_eq "$line" "0 2 1 0" "hits, chip damage, guarded, advantage on guard"
expect_eq "$(awk '$18 == 150 { print $1; exit }' "$work/guard.states")" "$((c + 79))" "tick the guard lands"

# ---- Crouch, jump, the computer --------------------------------------------------------------
pick 1
keys crouch "${picked[@]}"
run crouch $((c + 60))
expect_eq "$(at crouch $((c + 50)) 18)" "11" "the crouching dummy's state"
pick 2
keys jump "${picked[@]}"
run jump $((c + 90))
airborne=$(awk -v from=$((c + 16)) '$1 > from && $22 + 0 < 0 { n++ } END { print n + 0 }' "$work/jump.states")
[ "$airborne" -gt 20 ] || fail "the jumping dummy was in the air $airborne ticks"
pick 5
keys cpu "${picked[@]}"
run cpu $((c + 40))
expect_eq "$(at cpu $((c + 10)) 25) $(at cpu $((c + 30)) 25)" "0 1" "the dummy played by the computer"
expect_eq "$(at cpu $((c + 30)) $mode)" "5" "mode computer"
stand=$(awk -v from="$c" '$1 >= from && $18 != 0 { n++ } END { print n + 0 }' "$work/probe.states")
expect_eq "$stand" "0" "ticks the standing dummy left state 0"

# ---- Guard after the first hit ---------------------------------------------------------------
# A jab hits (+65), Kestra steps in again and jabs at +100, while the dummy is not yet calm: it
# guards. After 40 calm ticks it stops guarding: a jab at +200 hits.
pick 4
keys after "${picked[@]}" "20 RIGHT" "64" "74 Q" "75" "100 RIGHT" "108" "110 Q" "111" "150 RIGHT" "158" \
  "200 Q" "201"
run after $((c + 240))
expect_eq "$(at after $((c + 100)) $guarded) $(at after $((c + 100)) $hits)" "0 1" "the first jab hits"
expect_eq "$(at after $((c + 140)) $guarded)" "1" "the second jab is guarded"
expect_eq "$(at after $((c + 230)) $guarded) $(at after $((c + 230)) $hits)" "0 1" "the jab after the calm hits"

# ---- Record and play back -------------------------------------------------------------------
# F6 at +4 records 36 ticks of player 1's keys (Right held from +6 to +29) driving the dummy,
# which walks away from Kestra (it faces left); Kestra stays. F7 at +50 plays them in a loop.
keys rec "4 F6" "5" "6 RIGHT" "30" "40 F6" "41" "50 F7" "51"
run rec $((c + 200))
expect_eq "$(at rec $((c + 20)) $rec)" "1" "recording"
expect_eq "$(at rec $((c + 45)) $rec)" "0" "recording stopped"
expect_eq "$(at rec $((c + 30)) 12)" "$(at rec "$c" 12)" "Kestra's x while recording"
x0=$(at rec "$c" 21)
x1=$(at rec $((c + 40)) 21)
awk -v a="$x0" -v b="$x1" 'BEGIN { exit !(b > a + 20) }' || fail "the dummy did not walk back: $x0 to $x1"
expect_eq "$(at rec $((c + 60)) $mode)" "6" "mode play back"
# Loop one starts at +50, loop two at +86: walking (20) 10 ticks in, standing 30 ticks in.
expect_eq "$(at rec $((c + 60)) 18) $(at rec $((c + 80)) 18)" "20 0" "first loop: walk, then stand"
expect_eq "$(at rec $((c + 96)) 18) $(at rec $((c + 116)) 18)" "20 0" "second loop: walk, then stand"

# ---- Space: both back where they stood --------------------------------------------------------
keys space "0 RIGHT" "40" "60 SPACE" "61"
run space $((c + 70))
expect_eq "$(at space $((c + 60)) 12) $(at space $((c + 60)) 21)" "$(at space "$c" 12) $(at space "$c" 21)" \
  "positions after Space"

# ---- Esc leaves the training match, and the overlay and its figures with it -------------------
keys esc "14 ESC" "15"
run esc $((c + 20))
expect_eq "$(tail -n 1 "$work/esc.states" | awk '{ print $1, $2, ($(NF - 9) == "T:") }')" "$((c + 14)) 200 0" \
  "the last tick: Esc's, step 200, no training group"

# ---- A training replay ------------------------------------------------------------------------
pick 3
keys replay "${picked[@]}" "20 RIGHT" "64" "74 Q" "75" "90 F6" "91" "92 LEFT" "110" "120 F6" "121" "130 F7" "131" \
  "170 F5" "171" "172 UP" "173" "174 Q" "175" "200 SPACE" "201"
run replay $((c + 260)) --record "$work/training.vrp"
(cd "$game" && "$bin" --headless --replay "$work/training.vrp" --state-log "$work/replayed.states" \
   2>"$work/replayed.err") || fail "the replay failed: $(head -3 "$work/replayed.err")"
cmp -s "$work/replay.states" "$work/replayed.states" ||
  fail "the replay's state log differs: $(cmp "$work/replay.states" "$work/replayed.states" 2>&1 | head -1)"
expect_eq "$(at replayed $((c + 180)) $mode) $(at replayed $((c + 180)) 25)" "5 1" "the replayed menu: from play back (6) up to the computer (5)"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "training: combo, dummies, recording, reset and replay: ok"
