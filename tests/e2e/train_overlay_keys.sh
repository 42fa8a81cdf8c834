#!/usr/bin/env bash
# The debug overlays in a real fight: left Ctrl+C shows the collision boxes, left Ctrl+D the
# fighter listing; each press toggles once however long it is held, and the right Ctrl key
# does nothing. Checked on screenshots by the colours at known points.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${VOSTRI_BUILD:?VOSTRI_BUILD must name the build tree}
gen="$build/gen"

cp -r "$src/tests/fixtures/train/game" "$work/game"
mkdir -p "$work/game/chars"
cp -r "$src/tests/fixtures/chars/fixo" "$work/game/chars/"

# fight NAME SCRIPT SHOT_TICK...: a fight of the test fighter against itself with nobody
# moving, keys from the script, one screenshot per tick given.
fight() {
  local name=$1 script=$2
  shift 2
  printf '%b' "$script" >"$work/$name.keys"
  local shots=()
  for t in "$@"; do shots+=(--shot "$t:$work/$name-$t.pcx"); done
  "$bin" --headless --dir "$work/game" --ticks 60 --seed 1 --keys "$work/$name.keys" "${shots[@]}" \
    --fight chars/fixo/fixo.def chars/fixo/fixo.def stages/dojo.def 2>/dev/null ||
    fail "the $name run failed"
}

# probe IMAGE X Y: "R G B" of the frame at that point.
probe() { "$gen" --probe "$@"; }

# What the frame shows (16-bit colours as saved): P1 stands at x -50, so its ground point is
# at scene (110, 200), frame (220, 400); its body box's left side is at frame x 200.
ground_mark="132 255 132"
body_box="8 16 198"
centre_cross="33 227 132"
stage_colour="0 0 66"

# Ctrl+C at tick 10; Ctrl+D held from tick 12 to 21; Ctrl+C again at tick 30.
fight toggles '10 LCONTROL C\n11\n12 LCONTROL D\n22\n30 LCONTROL C\n31\n' 8 25 35
[ "$(probe "$work/toggles-8.pcx" 220 396)" = "$stage_colour" ] || fail "boxes shown before Ctrl+C"
[ "$(probe "$work/toggles-8.pcx" 320 240)" = "$stage_colour" ] || fail "listing shown before Ctrl+D"
[ "$(probe "$work/toggles-25.pcx" 220 396)" = "$ground_mark" ] || fail "no ground mark after Ctrl+C"
[ "$(probe "$work/toggles-25.pcx" 200 300)" = "$body_box" ] || fail "no body box after Ctrl+C"
[ "$(probe "$work/toggles-25.pcx" 320 240)" = "$centre_cross" ] ||
  fail "Ctrl+D held for ten ticks did not leave the listing on"
[ "$(probe "$work/toggles-35.pcx" 220 396)" = "$stage_colour" ] || fail "a second Ctrl+C left the boxes on"
[ "$(probe "$work/toggles-35.pcx" 320 240)" = "$centre_cross" ] || fail "Ctrl+C switched the listing off"

# The right Ctrl key with C or D does nothing.
fight right '10 RCONTROL C\n11\n12 RCONTROL D\n13\n' 20
[ "$(probe "$work/right-20.pcx" 220 396)" = "$stage_colour" ] || fail "right Ctrl+C showed the boxes"
[ "$(probe "$work/right-20.pcx" 320 240)" = "$stage_colour" ] || fail "right Ctrl+D showed the listing"

[ "$failures" -eq 0 ] || exit 1
echo "train_overlay_keys: all checks passed"
