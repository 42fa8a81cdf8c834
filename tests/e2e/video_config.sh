#!/usr/bin/env bash
# The [Video] keys of the configuration in headless runs of the shipped game: screen sizes the
# library cannot allocate and the 8-bit depth are refused with the configuration's message and
# the defaults kept, and a screen that cannot be made ends the run with a message and exit 1.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}

game="$work/game"
cp -r "$src/game" "$game"
shipped_cfg="$src/game/data/vostri.cfg"

# The shipped configuration with a second [Video] section after it: the later values win.
use_video() {
  { cat "$shipped_cfg"; printf '\n[Video]\n%b\n' "$1"; } >"$game/data/vostri.cfg"
}

# A refused value leaves the run going on the defaults: it exits 0, draws its frames and
# reports each message given, one line each.
#   refused LABEL VIDEO-LINES MESSAGE...
refused() {
  local label=$1 video=$2
  shift 2
  use_video "$video"
  rm -f "$work/shot.pcx"
  timeout 120 "$bin" --headless --ticks 50 --dir "$game" --shot "50:$work/shot.pcx" >/dev/null 2>"$work/err"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$label: exited $rc, not 0; last messages: $(tail -n 3 "$work/err")"
  [ -f "$work/shot.pcx" ] || fail "$label: no frame was drawn at tick 50"
  local message
  for message in "$@"; do
    grep -qxF "vostri: $message" "$work/err" || fail "$label: '$message' not reported; got: $(cat "$work/err")"
  done
}

width_illegal='illegal Width value in configuration file [VIDEO]'
height_illegal='illegal Height value in configuration file [VIDEO]'
depth_illegal='illegal Depth value in configuration file [VIDEO]'
refused "65536 x 32768" 'Width = 65536\nHeight = 32768' "$width_illegal" "$height_illegal"
refused "2147483647 square" 'Width = 2147483647\nHeight = 2147483647' "$width_illegal" "$height_illegal"
refused "16385 wide" 'Width = 16385\nHeight = 480' "$width_illegal"
refused "depth 8" 'Depth = 8' "$depth_illegal"
refused "65536 wide at depth 8" 'Width = 65536\nDepth = 8' "$width_illegal" "$depth_illegal"

# The largest size taken at 32 bits needs a 1 GiB screen. With less memory than that the
# screen cannot be made: a message and exit 1, not a crash. (Sanitizer builds reserve more
# address space than any such limit allows, so they skip this part.)
if grep -q '^VOSTRI_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "skipped under the sanitizers: the run with too little memory for its screen"
else
  use_video 'Width = 16384\nHeight = 16384\nDepth = 32'
  (ulimit -v 800000 && exec timeout 120 "$bin" --headless --ticks 3 --dir "$game") >/dev/null 2>"$work/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "a screen too large for the memory exited $rc, not 1; got: $(cat "$work/err")"
  grep -qxF "vostri: can't create a 16384 x 16384 screen" "$work/err" ||
    fail "a screen too large for the memory was not reported; got: $(cat "$work/err")"
fi

[ "$failures" -eq 0 ] && echo "all video configuration checks passed"
exit $((failures > 0))
