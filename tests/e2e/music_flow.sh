#!/usr/bin/env bash
# The music through the screens, read from --sound-log in headless runs of the shipped game
# (rounds of two seconds): the title's music, the select music through the select and versus
# screens, the stage's music from the fight's first tick through every round, the victory music
# from the match's decision, and the select music again; the run's end stops it. Then a stage whose music is
# broken or missing: said once on standard error however often the stage comes back, no music
# line, and the same fight as with its music.
set -uo pipefail
# shellcheck source=../content/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/content/common.sh"

game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
sed -i 's/^Time = [0-9]*/Time = 2/' "$game/data/vostri.cfg"

# Enter chooses ARCADE at tick 20; every 50 ticks player 1 picks with a (A), player 2 with x (U)
# and Enter takes the stage; the run's end stops the music.
ticks=2400
{
  echo "20 ENTER"; echo "21"
  for ((t = 100; t <= ticks - 200; t += 50)); do echo "$t A U ENTER"; echo "$((t + 1))"; done
} >"$work/menu.keys"
(cd "$game" && "$bin" --headless --ticks "$ticks" --seed 3 --keys "$work/menu.keys" \
   --state-log "$work/menu.states" --sound-log "$work/menu.sounds" 2>"$work/menu.err")
expect_eq "$?" 0 "menus: exit code"
[ -s "$work/menu.err" ] && fail "menus: messages: $(head -3 "$work/menu.err")"
awk '$2 == "music"' "$work/menu.sounds" >"$work/music"

# The state log's ticks where things happen: the first fight tick (step 500), the first tick a
# side has the match's two wins, and the first select tick after that.
fight=$(awk '!/^#/ && $2 == 500 { print $1; exit }' "$work/menu.states")
decided=$(awk '!/^#/ && $2 == 500 && ($5 == 2 || $6 == 2) { print $1; exit }' "$work/menu.states")
back=$(awk -v d="${decided:-0}" '!/^#/ && $1 > d && $2 == 600 { print $1; exit }' "$work/menu.states")
[ -n "$fight" ] && [ -n "$decided" ] && [ -n "$back" ] || fail "menus: no match was decided"
rounds=$(awk -v d="${decided:-0}" '!/^#/ && $2 == 500 && $1 <= d { print $4 }' "$work/menu.states" | sort -u | wc -l)
[ "$rounds" -ge 2 ] || fail "menus: the match had $rounds round(s), expected 2 or more"
stage=$(awk -v f="${fight:-0}" '$1 == f && $4 == "start" { print $3 }' "$work/music")
case "$stage" in sound/harbour.ogg | sound/temple.ogg) ;; *) fail "menus: the fight's music is '$stage'" ;; esac

# The title's music from the tick that hands on to the title menu (2) to ARCADE (tick 20); the
# versus screen goes on with the select music; nothing changes between the fight's first tick
# and the decision.
head -7 "$work/music" >"$work/first_match"
printf '%s\n' "2 music sound/title.ogg start" "20 music sound/title.ogg stop" "20 music sound/select.ogg start" \
  "$fight music sound/select.ogg stop" "$fight music $stage start" \
  "$decided music $stage stop" "$decided music sound/victory.ogg start" >"$work/first_want"
diff "$work/first_want" "$work/first_match" >/dev/null ||
  fail "menus: music lines"$'\n'"$(diff "$work/first_want" "$work/first_match")"
expect_eq "$(sed -n 8,9p "$work/music" | paste -sd,)" \
  "$back music sound/victory.ogg stop,$back music sound/select.ogg start" "menus: back to the select screen"
# Every start is followed by its stop before the next start, and the run's end stops the last.
awk '{ if ($4 == "start") { if (on != "") bad = 1; on = $3 } else { if (on != $3) bad = 1; on = "" } }
     END { exit bad || on != "" }' "$work/music" || fail "menus: starts and stops do not pair"
expect_eq "$(tail -1 "$work/music" | cut -d' ' -f1,4)" "$ticks stop" "menus: the run's end stops the music"

# The harbour's music broken (an Ogg page header and nothing after it), the temple's missing:
# WATCH plays harbour matches one after another, each one said once.
fight_on() {  # fight_on NAME DIR STAGE: WATCH on STAGE for 3000 ticks in DIR
  (cd "$2" && "$bin" --headless --ticks 3000 --seed 5 --state-log "$work/$1.states" --sound-log "$work/$1.sounds" \
     --watch kestra gorran "$3" 2>"$work/$1.err")
  expect_eq "$?" 0 "$1: exit code"
}
fight_on good "$game" stages/harbour.def
broken="$work/broken"
cp -r "$game" "$broken"
printf 'OggS\0\2\0\0\0\0\0\0\0\0garbage' >"$broken/sound/harbour.ogg"
rm "$broken/sound/temple.ogg"
fight_on broken "$broken" stages/harbour.def
fight_on missing "$broken" stages/temple.def
matches=$(awk '!/^#/ { if (prev == 500 && $2 != 500) n++; prev = $2 } END { print n + 0 }' "$work/broken.states")
[ "$matches" -ge 2 ] || fail "broken: $matches matches, expected the stage to come back"
expect_eq "$(grep -c . "$work/broken.err")" 1 "broken: lines on standard error"
grep -q "^vostri: can't play the music sound/harbour.ogg: .*; the game goes on without it$" "$work/broken.err" ||
  fail "broken: message: $(cat "$work/broken.err")"
expect_eq "$(cat "$work/missing.err")" \
  "vostri: can't play the music sound/temple.ogg: can't find it; the game goes on without it" "missing: message"
awk '$2 == "music" && $3 == "sound/harbour.ogg"' "$work/broken.sounds" | grep -q . && fail "broken: a line for a silent music"
grep -q "music sound/harbour.ogg start" "$work/good.sounds" || fail "good: the harbour's music never started"
cmp -s "$work/good.states" "$work/broken.states" || fail "broken: the fights went another way than with the music"
awk '$2 != "music"' "$work/good.sounds" >"$work/good.samples"
awk '$2 != "music"' "$work/broken.sounds" >"$work/broken.samples"
cmp -s "$work/good.samples" "$work/broken.samples" || fail "broken: other sounds than with the music"

finish music_flow
