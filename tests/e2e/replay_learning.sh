#!/usr/bin/env bash
# Replays and the learning opponent, headless: a whole --fight match against a computer that
# has learning data is recorded (the match end saves what it learned, so the file changes under
# the replay), then played back with the same logs; the replay saves nothing; it still matches
# with the file removed; and the same match played afresh with the changed file goes another
# way, so the recorded data are what made it match.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# Twenty-second rounds keep the matches short.
game="$work/game"
cp -r "$src/game" "$game"
rm -f "$game"/chars/*/*.ai
sed -i 's/^Time = [0-9]*/Time = 20/' "$game/data/vostri.cfg"
fight=(--fight kestra gorran stages/harbour.def)
p1_keys=(--p1-keys "$src/tests/fixtures/fighters/kestra_p1.txt")
ai="$game/chars/gorran/gorran_vs_kestra.ai"

# Learning data to start from: two training matches.
(cd "$game" && "$bin" --train 2 --seed 1 "${fight[@]}" >/dev/null 2>"$work/train.err") ||
  fail "the training run failed: $(head -3 "$work/train.err")"
[ -s "$ai" ] || { echo "FAIL: training wrote no $ai"; exit 1; }
cp "$ai" "$work/loaded.ai"

(cd "$game" && "$bin" --headless --seed 9 "${p1_keys[@]}" --record "$work/match.vrp" \
   --state-log "$work/rec.states" --sound-log "$work/rec.sounds" "${fight[@]}" 2>"$work/rec.err") ||
  fail "the recording run failed: $(head -3 "$work/rec.err")"
[ "$(awk '!/^#/ { last = $2 } END { print last }' "$work/rec.states")" = 600 ] ||
  fail "the recorded match did not end"
cmp -s "$work/loaded.ai" "$ai" && fail "the match end did not change the learning data"
cp "$ai" "$work/saved.ai"
mkdir "$work/kept" && cp "$game"/chars/*/*.ai "$work/kept/"

# replay NAME: the match played back; its logs must be the recording's.
replay() {
  (cd "$game" && "$bin" --headless --replay "$work/match.vrp" --state-log "$work/$1.states" \
     --sound-log "$work/$1.sounds" 2>"$work/$1.err") || fail "$1: the replay failed: $(head -3 "$work/$1.err")"
  cmp -s "$work/rec.states" "$work/$1.states" ||
    fail "$1: state logs differ: $(cmp "$work/rec.states" "$work/$1.states" 2>&1 | head -1)"
  cmp -s "$work/rec.sounds" "$work/$1.sounds" ||
    fail "$1: sound logs differ: $(cmp "$work/rec.sounds" "$work/$1.sounds" 2>&1 | head -1)"
}
replay changed
mkdir "$work/after" && cp "$game"/chars/*/*.ai "$work/after/"
diff -r "$work/kept" "$work/after" >/dev/null || fail "the replay saved learning data"
rm "$ai"
replay removed
[ -e "$ai" ] && fail "the replay wrote $ai"

# The same seed and keys with the changed file: another match.
cp "$work/saved.ai" "$ai"
(cd "$game" && "$bin" --headless --seed 9 "${p1_keys[@]}" --state-log "$work/fresh.states" "${fight[@]}" \
   2>"$work/fresh.err") || fail "the fresh run failed: $(head -3 "$work/fresh.err")"
cmp -s "$work/rec.states" "$work/fresh.states" && fail "the learning data changed nothing: the test shows nothing"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "replays against changed learning data: ok"
