#!/usr/bin/env bash
# Regenerates every image and sound of the shipped game's screens, HUD, effects, stages and fighters,
# and its music, into game/. Needs espeak-ng for the announcer's voice (apt-get install espeak-ng).
# Usage: tools/gen/regen.sh [BUILD_DIR] [--preview DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
if ! command -v espeak-ng >/dev/null; then
  echo "regen: espeak-ng is needed for the announcer (apt-get install espeak-ng)" >&2
  exit 1
fi
# Quiet unless the build fails (a reconfigure after new source files talks on stderr).
if ! log=$(cmake --build "$build" --target gen 2>&1); then
  echo "$log" >&2
  exit 1
fi
voices=$(mktemp -d)
trap 'rm -rf "$voices"' EXIT
# The announcer's lines: an adult male voice, slow and emphatic.
say() { espeak-ng -v en-us+m3 -s 125 -p 32 -a 180 -w "$voices/$1.wav" "$2"; }
say round1 "Round one"
say round2 "Round two"
say round3 "Final round"
say fight "Fight!"
say ko "K. O."
say doubleko "Double K. O."
say timeover "Time over"
"$build/gen" "$root/game" --voices "$voices" "$@"
