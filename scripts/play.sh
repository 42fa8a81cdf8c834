#!/usr/bin/env bash
# Builds the game and starts it in the shipped content folder, with the shipped learning data
# put in place for every pairing the player's matches have not taught yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
"$root/scripts/install_learning.sh" "$root/game"
cd "$root/game"
exec "$root/build/vostri" "$@"
