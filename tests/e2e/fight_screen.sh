#!/usr/bin/env bash
# A fight frame of the real binary, headless: two Mannequins on the harbour stage of the shipped
# game, started with --fight. The screenshots show each fighter where the state log puts it
# (screen x = 160 - camera x + x_pos, the camera staying at 0 while both stand within its
# tension), over the stage's background: after P1 walks, its body has left its old place and
# stands at the new one.
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

game_with_mannequin "$work/game"
readonly ZOFFSET=212  # the harbour's ground line on the screen
readonly BODY_Y=$((ZOFFSET - 35))

# run NAME KEYS...: a --fight of two Mannequins; log in $work/NAME.log, extra options in $opts.
# With $handover set, Shift+F2 on that tick gives P2 back to the keys, so nothing random plays.
run() {
  local name=$1
  shift
  { if [ -n "${handover:-}" ]; then echo "$handover LSHIFT F2"; echo "$((handover + 1))"; fi
    printf '%s\n' "$@"; } | sort -n -s -k1,1 > "$work/$name.keys"
  # shellcheck disable=SC2086  # $opts holds separate options
  (cd "$work/game" && "$bin" --headless --ticks "${ticks:-400}" --keys "$work/$name.keys" \
     --state-log "$work/$name.log" ${opts:-} \
     --fight chars/mannequin/mannequin.def chars/mannequin/mannequin.def stages/harbour.def 2>"$work/$name.err")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: the run exited $rc"
  [ -s "$work/$name.err" ] && fail "$name: messages: $(head -3 "$work/$name.err")"
}

# field LOG TICK COLUMN: a column of the state log's line for that tick.
field() { awk -v t="$2" -v c="$3" '!/^#/ && $1 == t { print $c }' "$1"; }
# The body is the Mannequin's blue suit; the harbour behind it is red and purple at that height.
body_at() {  # IMAGE SCENE_X WHAT
  local r g b
  read -r r g b < <("$gen" --probe "$1" $((2 * $2 + 1)) $((2 * BODY_Y + 1)))
  (( ${b:-0} - ${r:-0} > 40 )) || fail "$3: no fighter at x $2 (colour ${r:-?} ${g:-?} ${b:-?})"
}
background_at() {
  local r g b
  read -r r g b < <("$gen" --probe "$1" $((2 * $2 + 1)) $((2 * BODY_Y + 1)))
  (( ${b:-255} - ${r:-0} < 20 )) || fail "$3: a fighter where the background should show at x $2 (colour ${r:-?} ${g:-?} ${b:-?})"
}
screen_x() { awk -v x="$1" 'BEGIN { printf "%d", 160 + x }'; }

# The versus screen's time passes before the match is set up; P2 is handed back to the keys on
# the first tick of the fight step.
ticks=1000 run setup
setup=$(awk '!/^#/ && $2 == 500 { print $1; exit }' "$work/setup.log")
[ -n "$setup" ] || { fail "the match was never set up"; finish fight_screen; }
handover=$((setup + 1))
# Where the fight starts: the first tick whose line shows the fight phase.
opts="--sound-log $work/first.sounds" ticks=$((setup + 400)) run first
start=$(awk '!/^#/ && $3 == 820 { print $1; exit }' "$work/first.log")
[ -n "$start" ] || { fail "the fight phase never came"; finish fight_screen; }
# The intro's announcer: the round 1 call, then the fight call, both before the fight starts.
intro=$(awk '!/^#/ && $3 == 810 { print $1; exit }' "$work/first.log")
round_call=$(awk '$2 == "fight" && $3 == 1 && $4 == 1 { print $1; exit }' "$work/first.sounds")
fight_call=$(awk '$2 == "fight" && $3 == 2 && $4 == 0 { print $1; exit }' "$work/first.sounds")
if [ -z "$round_call" ] || [ -z "$fight_call" ]; then
  fail "the intro's calls were not played: $(head -3 "$work/first.sounds")"
elif ! [ "$intro" -lt "$round_call" ] || ! [ "$round_call" -lt "$fight_call" ] || ! [ "$fight_call" -le "$start" ]; then
  fail "intro at $intro, round call at $round_call, fight call at $fight_call, fight at $start"
fi

# P1 walks right for 20 ticks; one frame before and one after.
opts="--shot $start:$work/before.pcx --shot $((start + 30)):$work/after.pcx" \
  ticks=$((start + 31)) run walk "$((start + 1)) RIGHT" "$((start + 21))"
cmp -s <(head -n "$start" "$work/first.log") <(head -n "$start" "$work/walk.log") ||
  fail "the same keys up to the fight gave another log"
[ "$(awk '!/^#/ && $9 == 20' "$work/walk.log" | wc -l)" -gt 0 ] || fail "P1 never walked"
p1_before=$(screen_x "$(field "$work/walk.log" "$start" 12)")
p1_after=$(screen_x "$(field "$work/walk.log" $((start + 30)) 12)")
p2_after=$(screen_x "$(field "$work/walk.log" $((start + 30)) 21)")
[ $((p1_after - p1_before)) -ge 30 ] || fail "P1 moved from $p1_before to $p1_after only"

for shot in before after; do [ -s "$work/$shot.pcx" ] || fail "no $shot screenshot"; done
if [ -s "$work/before.pcx" ] && [ -s "$work/after.pcx" ]; then
  body_at "$work/before.pcx" "$p1_before" "before: P1"
  body_at "$work/before.pcx" "$p2_after" "before: P2"
  background_at "$work/before.pcx" "$p1_after" "before: where P1 will walk to"
  body_at "$work/after.pcx" "$p1_after" "after: P1"
  body_at "$work/after.pcx" "$p2_after" "after: P2"
  background_at "$work/after.pcx" "$p1_before" "after: where P1 stood"
fi
finish fight_screen
