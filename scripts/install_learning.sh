#!/usr/bin/env bash
# Puts the shipped learning data where the game reads them: each learning/chars/C/C_vs_O.ai of
# the game folder is copied to chars/C/C_vs_O.ai, unless a file is already there. The copy is the
# one the player's matches go on teaching (and that git ignores), so what they taught is never
# overwritten and the shipped files stay as trained.
# Usage: scripts/install_learning.sh [GAME_DIR]   (game/ of the repository by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/game}
[ -d "$game/learning/chars" ] || exit 0
cd "$game/learning"
for shipped in chars/*/*.ai; do
  [ -f "$shipped" ] || continue
  # A character no longer in the folder gets nothing.
  [ -d "$game/$(dirname "$shipped")" ] || continue
  # The game takes an empty file for a missing one, and so does this.
  [ -s "$game/$shipped" ] || cp "$shipped" "$game/$shipped"
done
