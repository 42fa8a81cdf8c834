#!/usr/bin/env bash
# The engine's folders depend one way: a folder includes only itself and the folders before it in
# this chain. Checked for the folders from audio up, the program's upper layers: audio, screens,
# match and app.
set -uo pipefail
src=${VOSTRI_SRC:?VOSTRI_SRC must name the source tree}
chain=(deffile assets audio stage expr input character fight screens match app)
checked=(audio screens match app)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

position() {
  local i
  for i in "${!chain[@]}"; do
    [ "${chain[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

for folder in "${checked[@]}"; do
  [ -d "$src/src/$folder" ] || { fail "no folder src/$folder"; continue; }
  own=$(position "$folder")
  while IFS= read -r line; do
    target=$(sed -E 's/^[^#]*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    at=$(position "$target")
    [ "$at" -gt "$own" ] && fail "src/$folder reaches up to $target: ${line#"$src/"}"
  done < <(grep -rn '#include "[a-z_]*/' "$src/src/$folder")
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "include chain: ok"
