#!/usr/bin/env bash
# Builds the game and starts it in the shipped content folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/game"
exec "$root/build/vostri" "$@"
