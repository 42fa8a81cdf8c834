# common.sh: shared by the content tests: a scratch folder, failure counting, and a copy of
# the shipped game folder with the Mannequin test fighter in chars/mannequin.
# Sourced by tests/e2e/content_*.sh and others; needs VOSTRI_BIN, VOSTRI_SRC and VOSTRI_BUILD.
# shellcheck source=../e2e/lib/common.sh
. "${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}/tests/e2e/lib/common.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
gen="$build/gen"
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
  echo "$1: ok"
}
[ -x "$gen" ] || { echo "FAIL: $gen is not built"; exit 1; }

# game_with_mannequin DIR: DIR becomes a copy of game/ with the Mannequin beside the roster's
# characters (the roster itself is left as shipped).
game_with_mannequin() {
  cp -r "$src/game" "$1"
  mkdir -p "$1/chars/mannequin"
  cp "$src/tests/content/mannequin/"mannequin.{def,cmd,cns} "$1/chars/mannequin/"
  "$gen" --test-fighter "$1/chars/mannequin" || fail "gen --test-fighter failed"
}
