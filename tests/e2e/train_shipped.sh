#!/usr/bin/env bash
# scripts/train_shipped.sh, the one command that retrains the shipped learning data, run small
# (one cycle of one match, one candidate) in a copy of the tree: it writes the data of every
# pairing; each starts from one node per state of the two fighters with thresholds wider than
# any fight, which the game read, kept and saved; training taught them; and the candidate
# knocks out at least as many idle players in the validation matches as a fresh tree.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
fighters=(kestra gorran)

root=$work/tree
mkdir -p "$root/tests/fixtures"
cp -r "$src/scripts" "$root/scripts"
cp -r "$src/tests/fixtures/fighters" "$root/tests/fixtures/fighters"
(cd "$src" && tar --exclude=./game/learning --exclude='*.ai' -cf - game) | (cd "$root" && tar -xf -)

before=$(cd "$src/game/learning" && find . -type f -exec md5sum {} + | sort)
VOSTRI_BIN=$bin "$root/scripts/train_shipped.sh" 1 1 1 > "$work/out" 2> "$work/err"
status=$?
cat "$work/out"
[ "$status" -eq 0 ] || fail "train_shipped.sh exited $status: $(head -3 "$work/err")"
[ -s "$work/err" ] && fail "messages: $(head -3 "$work/err")"

# scores FILE: the sum of every good and bad score of the learning data in FILE, read node by node.
scores() {
  od -An -v -t u1 -j 32 "$1" | tr -s ' ' '\n' | grep -v '^$' | awk '
    function int32(   v) { v = b[p] + 256 * (b[p + 1] + 256 * (b[p + 2] + 256 * b[p + 3])); p += 4
                           return v >= 2147483648 ? v - 4294967296 : v }
    { b[n++] = $1 }
    END {
      p = 0
      while (p + 16 <= n) {
        p += 16
        for (s = 0; s < 4; s++) {
          count = int32(); p += 4
          for (i = 0; i < 2 * count; i++) { v = int32(); sum += v < 0 ? -v : v }
          p += count
        }
      }
      print sum + 0
    }'
}
# int32 FILE OFFSET: the little-endian int at OFFSET.
int32() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
# state_count FIGHTER...: how many state numbers the fighters' state files and the common ones define.
state_count() {
  local f files=("$src/game/data/common.cns")
  for f in "$@"; do files+=("$src/game/chars/$f"/*.cns); done
  grep -h -i -o '^ *\[statedef *[0-9][0-9]*' "${files[@]}" | tr -dc '0-9\n' | sort -n -u | wc -l
}

for c in "${fighters[@]}"; do
  commands=$(grep -c -i '^\[command\]' "$src/game/chars/$c/$c.cmd")
  for o in "${fighters[@]}"; do
    f="$root/game/learning/chars/$c/${c}_vs_$o.ai"
    if [ ! -s "$f" ]; then
      fail "no data trained for $c against $o"
      continue
    fi
    [ "$(head -c 6 "$f")" = Vostri ] || fail "${c}_vs_$o.ai has no header"
    # The first node: the lowest state, 0, with the wide thresholds and every command.
    expect_eq "$(int32 "$f" 32) $(int32 "$f" 36) $(int32 "$f" 40) $(int32 "$f" 48)" \
      "0 1000000 1000000 $commands" "${c}_vs_$o.ai's first node"
    # At least the seeded nodes, each of 16 + 4 x (8 + 9 x COMMANDS) bytes.
    node=$((16 + 4 * (8 + 9 * commands)))
    states=$(state_count "$c" "$o")
    [ $(( ($(stat -c %s "$f") - 32) / node )) -ge "$states" ] ||
      fail "${c}_vs_$o.ai holds fewer nodes than the $states states of $c and $o"
    [ "$(scores "$f")" -gt 0 ] || fail "${c}_vs_$o.ai holds no score"
    line=$(grep "^${c}_vs_$o: " "$work/out")
    [[ $line =~ round\ 1\ /\ rounds\ lost\ to\ jabs:\ ([0-9]+)/[0-9]+\ \(fresh\ ([0-9]+)/ ]] ||
      { fail "no report line for ${c}_vs_$o"; continue; }
    [ "${BASH_REMATCH[1]}" -ge "${BASH_REMATCH[2]}" ] ||
      fail "${c}_vs_$o: the candidate knocked out ${BASH_REMATCH[1]} idle players, a fresh tree ${BASH_REMATCH[2]}"
  done
done
expect_eq "$(cd "$src/game/learning" && find . -type f -exec md5sum {} + | sort)" "$before" \
  "the source tree's shipped data after a run in a copy"
[ "$failures" -eq 0 ] || exit 1
echo "train_shipped: all checks passed"
