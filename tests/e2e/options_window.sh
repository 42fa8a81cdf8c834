#!/usr/bin/env bash
# The OPTIONS screen in a real window, on a virtual X display of its own, with keys sent by
# xdotool: from the title menu to OPTIONS, the window size raised from 640 x 480 to 800 x 600,
# and Esc, which saves it: the window takes the new size at once, the file holds it, the title
# menu is back, and Esc there ends the program. Each key is held until the sound log shows the
# sound it makes, and only then is the next one sent.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
trap 'window_cleanup; rm -rf "$work"' EXIT
if missing=$(window_tools_missing); then
  echo "SKIPPED: $missing is not installed (scripts/deps.sh installs it); no window test run"
  exit 0
fi
die() { echo "FAIL: $*"; window_report; exit 1; }

game="$work/game"
cp -r "$src/game" "$game"
# No sound device here: the sound log says what would be heard.
sed -i 's/^Sound = 1$/Sound = 0/' "$game/data/vostri.cfg"
sounds="$work/window.sounds"

# sounded N GROUP NUMBER: the sound log's Nth sample line (its music lines aside) is the motif's
# sound GROUP, NUMBER.
sounded() {
  local line
  line=$(awk '$2 != "music"' "$sounds" 2>/dev/null | sed -n "${1}p" | cut -d' ' -f2-4)
  [ "$line" = "motif $2 $3" ] && return 0
  seen="sound log line $1 is '${line:-none}', expected 'motif $2 $3'"
  game_alive || return $?
  return 1
}

# step KEY N GROUP NUMBER WHAT: holds KEY until the sound log's line N shows its sound.
step() {
  local k=$1 n=$2 group=$3 number=$4 what=$5
  key down "$k"
  if ! wait_for "$window_deadline" sounded "$n" "$group" "$number"; then
    key up "$k"
    die "$what: $seen"
  fi
  key up "$k"
}

# window_size: the game window's size as "W H".
window_size() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry:/ { print $2 }')
  echo "${geometry/x/ }"
}
window_is() {
  [ "$(window_size)" = "$1 $2" ] && return 0
  seen="the window is $(window_size)"
  game_alive || return $?
  return 1
}

xvfb_start || exit 1
game_start "$game" --sound-log "$sounds" || die "the game did not start"
wait_for "$window_deadline" window_is 640 480 || die "the window at start: $seen"

# The title's fifth item is OPTIONS; its move sound is 1,0, the choice 1,1 and cancel 1,2.
for n in 1 2 3 4; do step Down "$n" 1 0 "Down $n on the title"; done
step Return 5 1 1 "Enter on OPTIONS"
step Down 6 1 0 "Down to the window size"
step Right 7 1 0 "Right on the window size"
step Escape 8 1 2 "Esc on OPTIONS"
wait_for "$window_deadline" window_is 800 600 || die "the saved window size: $seen"
grep -q '^Width = 800$' "$game/data/vostri.cfg" || fail "Width = 800 not saved"
grep -q '^Height = 600$' "$game/data/vostri.cfg" || fail "Height = 600 not saved"
# Still the title: Up moves its box, with its sound.
step Up 9 1 0 "Up on the title after OPTIONS"

game_quit Escape || die "stopped at Esc on the title"
[ "$game_rc" -eq 0 ] || fail "the program exited with $game_rc"
[ -s "$work/game.err" ] && fail "the game printed: $(head -3 "$work/game.err")"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "options_window: ok on display $DISPLAY"
