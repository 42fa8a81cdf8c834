#!/usr/bin/env bash
# Matches started from the menus, headless, on the shipped game with two-second rounds: each
# one is kept in replays/ (0001.vrp, 0002.vrp, ...), and each of those plays its match again
# with the same fight ticks; a replays/ that cannot be made is reported once and disturbs no
# match; --record in a menu run writes its one file and nothing in replays/.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# fresh_game DIR: the shipped game without learning data, with rounds of two seconds.
fresh_game() {
  cp -r "$src/game" "$1"
  rm -f "$1"/chars/*/*.ai
  sed -i 's/^Time = [0-9]*/Time = 2/' "$1/data/vostri.cfg"
}

# Enter chooses ARCADE on the title menu; then, every 50 ticks, player 1 picks with a (A),
# player 2 with x (U) and Enter takes the stage: each select screen starts a match, and in the
# fights the same keys attack.
{
  echo "20 ENTER"; echo "21"
  for ((t = 100; t <= 4000; t += 50)); do echo "$t A U ENTER"; echo "$((t + 1))"; done
} >"$work/menu.keys"

# play NAME DIR [OPTIONS...]: the menus for 4000 ticks in DIR.
play() {
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && "$bin" --headless --ticks 4000 --seed 3 --keys "$work/menu.keys" \
     --state-log "$work/$name.states" "$@" 2>"$work/$name.err")
  expect_eq "$?" 0 "$name: exit code"
}
# fight_lines LOG N: the Nth match's fight ticks (step 500) without their tick numbers.
fight_lines() {
  awk -v n="$2" '!/^#/ { if ($2 == 500 && prev != 500) m++; prev = $2; if ($2 == 500 && m == n) { $1 = ""; print } }' "$1"
}

fresh_game "$work/game"
play menus "$work/game"
[ -s "$work/menus.err" ] && fail "menus: messages: $(head -3 "$work/menus.err")"
matches=$(awk '!/^#/ { if (prev == 500 && $2 == 600) n++; prev = $2 } END { print n + 0 }' "$work/menus.states")
[ "$matches" -ge 2 ] || fail "menus: $matches matches played, expected at least 2"
kept=$(cd "$work/game/replays" 2>/dev/null && ls | paste -sd' ')
expected=$(for ((n = 1; n <= matches; n++)); do printf '%04d.vrp\n' "$n"; done | paste -sd' ')
expect_eq "$kept" "$expected" "menus: the replays kept"

for ((n = 1; n <= matches; n++)); do
  vrp=$(printf '%04d.vrp' "$n")
  (cd "$work/game" && "$bin" --headless --replay "replays/$vrp" --state-log "$work/replay$n.states" \
     2>"$work/replay$n.err") || fail "$vrp: the replay failed: $(head -3 "$work/replay$n.err")"
  fight_lines "$work/menus.states" "$n" >"$work/recorded$n.fight"
  fight_lines "$work/replay$n.states" 1 >"$work/replayed$n.fight"
  [ -s "$work/recorded$n.fight" ] || fail "$vrp: no fight in the menu run's log"
  cmp -s "$work/recorded$n.fight" "$work/replayed$n.fight" ||
    fail "$vrp: the fight went another way: $(cmp "$work/recorded$n.fight" "$work/replayed$n.fight" 2>&1 | head -1)"
done
expect_eq "$(cd "$work/game/replays" && ls | paste -sd' ')" "$expected" "menus: replays write nothing in replays/"

# A file where the folder should be: one message for the whole run, and the same matches.
fresh_game "$work/blocked"
echo "not a folder" >"$work/blocked/replays"
play blocked "$work/blocked"
expect_eq "$(cat "$work/blocked.err")" "vostri: can't keep the replay in replays: Not a directory" "blocked: messages"
cmp -s "$work/menus.states" "$work/blocked.states" || fail "blocked: the matches went another way"

# --record: every match in the named file, none in replays/.
fresh_game "$work/recorded"
play recorded "$work/recorded" --record "$work/session.vrp"
[ -e "$work/recorded/replays" ] && fail "recorded: --record wrote into replays/"
(cd "$work/recorded" && "$bin" --headless --replay "$work/session.vrp" --state-log "$work/session.states" \
   2>"$work/session.err") || fail "session: the replay failed: $(head -3 "$work/session.err")"
for ((n = 1; n <= matches; n++)); do
  fight_lines "$work/session.states" "$n" >"$work/session$n.fight"
  cmp -s "$work/recorded$n.fight" "$work/session$n.fight" || fail "session: match $n went another way"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "$matches matches from the menus kept and replayed: ok"
