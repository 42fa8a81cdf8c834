#!/usr/bin/env bash
# reference_current.sh: docs/reference.md holds exactly what vostri_reference makes of it from the
# engine's current tables (controllers, trigger catalogue and its notes, const names), so the
# reference cannot drift from the code. To bring it up to date, from the top folder:
#   build/vostri_reference --write docs/reference.md
set -uo pipefail
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build folder}
tool="$build/vostri_reference"
[ -x "$tool" ] || { echo "FAIL: $tool was not built"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT

if ! "$tool" "$src/docs/reference.md" > "$out"; then
  echo "FAIL: vostri_reference refused docs/reference.md (its reasons are above)"
  exit 1
fi
if ! diff -u "$src/docs/reference.md" "$out"; then
  echo "FAIL: docs/reference.md differs from the engine's tables (- document, + tables);"
  echo "      regenerate it with: build/vostri_reference --write docs/reference.md"
  exit 1
fi
# A document with no generated content would pass the comparison and prove nothing.
grep -q '^#### HitDef$' "$out" && grep -q '^| `AnimElemTime` |' "$out" ||
  { echo "FAIL: the generated lists are missing from the output"; exit 1; }
echo "reference_current: ok"
