#!/usr/bin/env bash
# The learning data that ship with the game (game/learning/): scripts/install_learning.sh puts
# them where the game reads them without overwriting a player's own file; with them an idle
# player 1 is knocked out within round 1 in every pairing and on every stage, which a fresh tree
# does not do everywhere, and a player 1 who only jabs wins fewer rounds than against a fresh
# tree; and a match goes on teaching the installed copy, not the shipped one.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
install=$src/scripts/install_learning.sh
fighters=(kestra gorran)
stages=(harbour temple)

# game_folder DIR: the shipped folder without the files played matches write.
game_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  (cd "$src/game" && tar --exclude='./chars/*/*.ai' -cf - .) | (cd "$1" && tar -xf -)
}

# Every pairing ships, with a header and at least one node.
for c in "${fighters[@]}"; do
  for o in "${fighters[@]}"; do
    f="$src/game/learning/chars/$c/${c}_vs_$o.ai"
    if [ ! -f "$f" ]; then
      fail "no shipped data for $c against $o"
    else
      [ "$(head -c 6 "$f")" = Vostri ] || fail "${c}_vs_$o.ai has no header"
      [ "$(stat -c %s "$f")" -gt 32 ] || fail "${c}_vs_$o.ai holds no node"
    fi
  done
done

# Installing: missing and empty files get the shipped data, a player's file stays as it is.
game_folder "$work/i"
printf 'Vostri60701.exe\0%16s' '' | tr ' ' '\0' > "$work/i/chars/kestra/kestra_vs_gorran.ai"
cp "$work/i/chars/kestra/kestra_vs_gorran.ai" "$work/players.ai"
: > "$work/i/chars/gorran/gorran_vs_kestra.ai"
"$install" "$work/i" || fail "install_learning.sh exited $?"
cmp -s "$work/i/chars/kestra/kestra_vs_gorran.ai" "$work/players.ai" ||
  fail "the install overwrote a player's learning data"
for f in gorran/gorran_vs_kestra.ai kestra/kestra_vs_kestra.ai gorran/gorran_vs_gorran.ai; do
  cmp -s "$work/i/chars/$f" "$src/game/learning/chars/$f" || fail "the install did not put $f in place"
done

# match DIR P1 P2 STAGE SEED SCRIPT [OPTION...]: one match against player 1 under
# tests/fixtures/fighters/SCRIPT; prints the rounds player 1 won.
match() {
  "$bin" --dir "$1" --train 1 --seed "$5" --p1-keys "$src/tests/fixtures/fighters/$6" "${@:7}" \
    --fight "$2" "$3" "stages/$4.def" 2>> "$work/stderr" | awk '{ n += $8 } END { print n + 0 }'
}
# Round 1's fight ends with player 1 out of life while player 2 is the computer.
ko_in_round_one() {
  awk '$2 == 500 && $4 == 1 && $10 == 0 && $25 == 1 { ko = 1; exit } END { exit !ko }' "$1"
}

# Shipped against fresh, every pairing on every stage, the same seeds for both, as a player's
# first match: a player 1 who stands still is knocked out within round 1 in every match with
# the shipped data (not so with a fresh tree), and a player 1 who only jabs wins fewer rounds.
shipped_kos=0 fresh_kos=0 shipped_jab=0 fresh_jab=0 runs=0
game_folder "$work/s"
game_folder "$work/f"
# learning DIR KIND: DIR's learning files as a new player's: the shipped ones installed, or none.
learning() {
  rm -f "$1"/chars/*/*.ai
  if [ "$2" = shipped ]; then "$install" "$1"; fi
}
for c in "${fighters[@]}"; do
  for o in "${fighters[@]}"; do
    for stage in "${stages[@]}"; do
      for seed in 1 2 3 4 5; do
        runs=$((runs + 1))
        learning "$work/s" shipped
        match "$work/s" "$o" "$c" "$stage" "$seed" idle_p1.txt --state-log "$work/s.log" > /dev/null
        if ko_in_round_one "$work/s.log"; then
          shipped_kos=$((shipped_kos + 1))
        else
          fail "$c with the shipped data did not knock out an idle $o in round 1 on $stage (seed $seed)"
        fi
        # The match taught the installed copy and left the shipped one as it was.
        cmp -s "$work/s/chars/$c/${c}_vs_$o.ai" "$src/game/learning/chars/$c/${c}_vs_$o.ai" &&
          fail "a match of $c against $o left the installed data unchanged"
        cmp -s "$work/s/learning/chars/$c/${c}_vs_$o.ai" "$src/game/learning/chars/$c/${c}_vs_$o.ai" ||
          fail "a match of $c against $o changed the shipped data"
        learning "$work/s" shipped
        shipped_jab=$((shipped_jab + $(match "$work/s" "$o" "$c" "$stage" "$seed" jab_p1.txt)))
        learning "$work/f" fresh
        match "$work/f" "$o" "$c" "$stage" "$seed" idle_p1.txt --state-log "$work/f.log" > /dev/null
        ko_in_round_one "$work/f.log" && fresh_kos=$((fresh_kos + 1))
        learning "$work/f" fresh
        fresh_jab=$((fresh_jab + $(match "$work/f" "$o" "$c" "$stage" "$seed" jab_p1.txt)))
      done
    done
  done
done
echo "idle player knocked out in round 1: shipped $shipped_kos of $runs, fresh $fresh_kos of $runs"
echo "rounds won by the jabbing player: shipped $shipped_jab, fresh $fresh_jab"
[ "$fresh_kos" -lt "$runs" ] || fail "a fresh tree knocked out every idle player too: the check shows nothing"
[ "$shipped_jab" -lt "$fresh_jab" ] ||
  fail "the jabbing player won $shipped_jab rounds against the shipped data, $fresh_jab against a fresh tree"
[ -s "$work/stderr" ] && fail "messages: $(head -3 "$work/stderr")"
[ "$failures" -eq 0 ] || exit 1
echo "learning_shipped: all checks passed"
