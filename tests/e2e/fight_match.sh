#!/usr/bin/env bash
# Whole matches of the real binary, headless, with --fight, --keys and --state-log on the Duelo
# fixture (tests/fixtures/match/game): two rounds won by knock-outs, a double KO that does not
# end the match, a round won on time, a draw on time, the slow motion after a KO, the learning
# data saved at the end, and the same script giving the same log.
#
# Fixture timings (data/fight.def, data/vostri.cfg): start.waittime 5, intro 16 ticks (control at
# 15), Time 5 x framespercount 20 = 100 fight ticks, slow.time 2, over.waittime 8, over.wintime 6,
# over.time 12, match.wins 2. A jab takes 350 of 1000 life; the fighters stand within reach.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# State log columns (README, "State log").
readonly TICK=1 STEP=2 PHASE=3 ROUND=4 P1WINS=5 P2WINS=6 DRAWS=7
readonly P1STATE=9 P1LIFE=10 P1X=12 P1CTRL=14 P1ALIVE=15 P1CPU=16
readonly P2STATE=18 P2LIFE=19 P2X=21 P2CTRL=23 P2ALIVE=24 P2CPU=25

# fight NAME P2DEF KEYS...: runs one --fight in a fresh copy of the fixture game (with
# slow_time set, that slow.time); each KEYS argument is a key script line. P2 is handed back to the keys on the first fight tick, so
# nothing random plays. The log is $work/NAME.log.
fight() {
  local name=$1 p2=$2
  shift 2
  local dir="$work/$name"
  cp -r "$src/tests/fixtures/match/game" "$dir"
  cp "$dir/chars/duelo/duelo.def" "$dir/chars/duelo/duela.def"  # another character, same files
  [ -n "${slow_time:-}" ] && sed -i "s/^slow.time = .*/slow.time = $slow_time/" "$dir/data/fight.def"
  { echo "3 LSHIFT F2"; echo "4"; printf '%s\n' "$@"; } | sort -n -s -k1,1 > "$dir/keys.txt"
  (cd "$dir" && "$bin" --headless --ticks 2000 --keys keys.txt --state-log "$work/$name.log" \
     --fight chars/duelo/duelo.def "chars/duelo/$p2.def" stages/ring.def 2>"$work/$name.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: the run exited $rc"
  [ -s "$work/$name.err" ] && fail "$name: messages: $(head -3 "$work/$name.err")"
  [ -s "$work/$name.log" ] || fail "$name: no state log"
}

# rows LOG AWK-CONDITION [FIELD...]: of the fight step's lines (the match set up) that meet the
# condition, the given fields, or the whole line. A line shows the state after its tick.
rows() {
  local log=$1 cond=$2 out='$0'
  shift 2
  if [ $# -gt 0 ]; then out=""; for f in $*; do out="$out${out:+ \" \" }\$$f"; done; fi
  awk '!/^#/ && $2 == 500 && ('"$cond"') { print '"$out"' }' "$log"
}
# phases LOG: the phases in order with their lengths in ticks ("810:16"); the fight phase's
# length depends on when the keys land, so it is left out.
phases() {
  awk '!/^#/ && $2 == 500 { k = $4 ":" $3; if (k != last) { if (n) print last_p ":" n; n = 0; last = k; last_p = $3 }; n++ }
       END { if (n) print last_p ":" n }' "$1" | sed 's/^820:.*/820/' | paste -sd' '
}
expect_eq() { [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"; }

jabs=()
for ((t = 25; t <= 400; t += 20)); do jabs+=("$t A" "$((t + 1))"); done

# --- Two rounds won by knock-outs, against another character ---------------------------------
fight ko duela "${jabs[@]}"
log="$work/ko.log"
head -1 "$log" | grep -q '^# tick step phase round' || fail "ko: the log has no header"
expect_eq "$(phases "$log")" "800:5 810:16 820 830:13 840:13 850:1 800:5 810:16 820 830:13 840:13 850:1" \
  "ko: phases and their lengths"
expect_eq "$(rows "$log" 1 $P2CPU | head -1)" 1 "ko: P2 is the computer's when the match starts"
expect_eq "$(rows "$log" "\$$TICK == 3" $P2CPU)" 0 "ko: Shift+F2 hands P2 back to the keys"
expect_eq "$(rows "$log" "\$$PHASE == 810 && \$$P1CTRL != 0" | wc -l)" 0 "ko: no control before the fight"
expect_eq "$(rows "$log" "\$$PHASE == 820" $P1CTRL | head -1)" 1 "ko: control when the fight starts"
# Each jab lands once: 1000, 650, 300, then 0 and out.
expect_eq "$(rows "$log" "\$$ROUND == 1 && \$$PHASE <= 830" $P2LIFE | uniq | paste -sd' ')" "1000 650 300 0" \
  "ko: P2's life in round 1"
expect_eq "$(rows "$log" "\$$PHASE == 830" "$P2ALIVE" | sort -u)" 0 "ko: P2 is down through the KO phase"
# The decision at over.wintime: the win counted and P1 in its win pose on the same tick.
expect_eq "$(rows "$log" "\$$P1STATE == 180" "$P1WINS" | uniq | paste -sd' ')" "1 2" "ko: wins beside the win pose"
expect_eq "$(rows "$log" "\$$P1STATE == 180" "$PHASE" | sort -u | paste -sd' ')" "840 850" \
  "ko: the win pose starts in the win poses phase"
first_pose=$(rows "$log" "\$$P1STATE == 180" $TICK | head -1)
first_840=$(rows "$log" "\$$PHASE == 840" $TICK | head -1)
# The line of the last 830 tick shows 840; counter 6 is the 7th tick after it.
expect_eq "$((first_pose - first_840))" 7 "ko: the decision comes at over.wintime"
# Slow motion: P2 slides a pixel per world tick; with slow.time 2 the world runs on phase ticks
# 1, 4, 7 and then every tick.
moved=$(awk -v x=$P2X -v ph=$PHASE '!/^#/ && $4 == 1 { if (prev == 830) { n++; if ($x != px) m = m " " n } prev = $ph; px = $x }
          END { print substr(m, 2) }' "$log")
expect_eq "$moved" "1 4 7 8 9 10 11 12 13" "ko: the world steps of the KO phase"
# The match ends after round 2 and the program with it.
last=$(tail -1 "$log")
expect_eq "$(echo "$last" | awk "{print \$$STEP}")" 600 "ko: back to the select step"
[ "$(echo "$last" | awk "{print \$$TICK}")" -lt 300 ] || fail "ko: the program did not end after the match"
expect_eq "$(rows "$log" "\$$PHASE == 850" "$P1WINS" | tail -1)" 2 "ko: P1 won the match 2-0"
# Different characters: both sides' learning data are saved, beside each character.
for f in duelo_vs_duela.ai duela_vs_duelo.ai; do
  head -c 6 "$work/ko/chars/duelo/$f" 2>/dev/null | grep -q Vostri || fail "ko: $f was not saved"
done

# The same keys give the same log.
cp "$log" "$work/ko.first"
fight ko2 duela "${jabs[@]}"
cmp -s "$work/ko.first" "$work/ko2.log" || fail "the same script gave another state log"

# --- A double KO is a draw without a win pose; draws do not end the match ---------------------
dko_keys=("25 D SLASH" "26")
for ((t = 90; t <= 400; t += 20)); do dko_keys+=("$t A" "$((t + 1))"); done
fight dko duelo "${dko_keys[@]}"
log="$work/dko.log"
expect_eq "$(rows "$log" "\$$ROUND == 1 && \$$PHASE == 830" "$P1ALIVE" | sort -u)" 0 "dko: P1 is down"
expect_eq "$(rows "$log" "\$$ROUND == 1 && \$$PHASE == 830" "$P2ALIVE" | sort -u)" 0 "dko: P2 is down"
expect_eq "$(rows "$log" "\$$ROUND == 1 && \$$PHASE == 850" "$DRAWS $P1WINS $P2WINS")" "1 0 0" "dko: a draw is counted"
expect_eq "$(rows "$log" "\$$ROUND == 1 && (\$$P1STATE == 180 || \$$P2STATE == 180)" | wc -l)" 0 \
  "dko: nobody poses after a double KO"
expect_eq "$(rows "$log" "\$$PHASE == 850" "$ROUND $P1WINS $DRAWS" | paste -sd,)" "1 0 1,2 1 1,3 2 1" \
  "dko: rounds 2 and 3 decide the match"
expect_eq "$(tail -1 "$log" | awk "{print \$$STEP}")" 600 "dko: the match ends"
# Same character on both sides: only a computer winner's data are saved; P1 won with the keys.
ls "$work/dko/chars/duelo/"*.ai >/dev/null 2>&1 && fail "dko: a human winner's data were saved"

# --- A round won on time: P2 wounds itself, P1 ends ahead -----------------------------------
fight time duelo "30 STOP" "31"
log="$work/time.log"
expect_eq "$(rows "$log" "\$$ROUND == 1 && \$$PHASE == 820" | wc -l)" 100 "time: the fight lasts Time x framespercount"
expect_eq "$(rows "$log" "\$$ROUND == 1 && \$$PHASE == 830" "$P1ALIVE $P2ALIVE $P1LIFE $P2LIFE" | sort -u)" "1 1 1000 900" \
  "time: both standing at time over"
expect_eq "$(rows "$log" "\$$ROUND == 1 && \$$PHASE == 850" "$P1STATE $P2STATE $P1WINS $P2WINS")" "180 170 1 0" \
  "time: P1 wins on time and P2 takes its time-over pose"

# --- A draw on time: equal lives --------------------------------------------------------------
fight draw duelo
log="$work/draw.log"
expect_eq "$(rows "$log" "\$$ROUND == 1 && \$$PHASE == 850" "$P1STATE $P2STATE $P1WINS $P2WINS $DRAWS")" "175 175 0 0 1" \
  "draw: both in the draw pose, one draw"
expect_eq "$(rows "$log" "\$$ROUND == 2" | head -1 | awk "{print \$$PHASE}")" 800 "draw: a draw starts the next round"

# --- slow.time 0: the KO phase runs the world every tick --------------------------------------
slow_time=0 fight fast duelo "${jabs[@]:0:6}"
expect_eq "$(phases "$work/fast.log" | cut -d' ' -f1-6)" "800:5 810:16 820 830:9 840:13 850:1" \
  "fast: without slow motion the KO phase lasts over.waittime + 1 ticks"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "fight_match: ok"
