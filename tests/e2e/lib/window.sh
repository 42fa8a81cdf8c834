# window.sh: a virtual X display of the test's own, and the game in a window on it driven by
# xdotool. A key is held (or pressed again) until the program shows its effect: a screenshot,
# a line of its state log, its exit. A busy machine may run no logic tick for a long while, so
# nothing here waits a set time for the program.
# Sourced by the window tests (it lies outside tests/e2e/*.sh, so it is no test of its own);
# needs $work, a scratch folder, and $bin, the game binary.

# How long any one step may take before the test gives up.
window_deadline=${VOSTRI_WINDOW_DEADLINE:-60}

xvfb_pid=""
game_pid=""
game_dir=""
window=""
shot=""       # the newest complete screenshot
shot_no=0     # its number
seen=""       # what the last check saw, for the failure message

# window_tools_missing: names the first tool a window test needs that is not installed.
window_tools_missing() {
  local tool
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool"; return 0; }
  done
  return 1
}

now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

# wait_for SECONDS CHECK...: runs CHECK every tenth of a second until it succeeds (0), returns 2
# (it never will: 2 is returned too) or SECONDS of wall-clock time have passed (1).
wait_for() {
  local deadline=$(($(now_us) + $1 * 1000000)) rc
  shift
  while :; do
    "$@"
    rc=$?
    [ "$rc" -eq 0 ] || [ "$rc" -eq 2 ] && return "$rc"
    [ "$(now_us)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

xvfb_alive() {
  kill -0 "$xvfb_pid" 2>/dev/null && return 0
  seen="Xvfb exited: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
  return 2
}

xvfb_display=""
xvfb_named() {
  # A whole line: the server writes the number and a newline once it listens.
  read -r xvfb_display <"$work/xvfb.display" && [[ $xvfb_display =~ ^[0-9]+$ ]] && return 0
  seen="no display number yet"
  xvfb_alive || return 2
  return 1
}

xvfb_answers() {
  xdotool getdisplaygeometry >/dev/null 2>"$work/xdotool.err" && return 0
  seen="the server on $DISPLAY does not answer: $(head -n 1 "$work/xdotool.err")"
  xvfb_alive || return 2
  return 1
}

# xvfb_start: Xvfb on a display number it picks itself (no race with other servers), exported as
# DISPLAY once a client gets an answer from it. Without -noreset the server would start over when
# that client leaves, and the game connecting meanwhile would find no display. Auto-repeat is
# off, so a held key is one press.
xvfb_start() {
  : >"$work/xvfb.display"
  Xvfb -displayfd 3 -noreset -r -screen 0 800x600x24 -nolisten tcp 3>"$work/xvfb.display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! wait_for "$window_deadline" xvfb_named; then
    echo "FAIL: Xvfb named no display within $window_deadline s: $seen"
    return 1
  fi
  export DISPLAY=":$xvfb_display"
  if ! wait_for "$window_deadline" xvfb_answers; then
    echo "FAIL: no answer from the X server within $window_deadline s: $seen"
    return 1
  fi
}

window_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  game_pid=""
  xvfb_pid=""
}

# last_tick: the newest tick in the game's state log, from its last whole line (the game may be
# halfway through writing the next one).
last_tick() {
  local log="$work/window.states"
  [ -s "$log" ] || return 0
  if [ "$(tail -c 1 "$log" | wc -l)" -eq 1 ]; then
    tail -n 1 "$log" | cut -d' ' -f1
  else
    tail -n 2 "$log" | head -n 1 | cut -d' ' -f1
  fi
}

# key down|up KEY: sends KEY through the X server, noting it in $work/keys.log with the tick the
# game's log had reached, for the failure report.
key() {
  echo "$(last_tick) key$1 $2" >>"$work/keys.log"
  xdotool "key$1" "$2" 2>>"$work/keys.log"
}

# window_report: what the X server and the game showed last, after a failure.
window_report() {
  echo "focus on window $(xdotool getwindowfocus 2>&1), the game's window is ${window:-none}"
  echo "keys sent (tick, key):"
  tail -n 12 "$work/keys.log" 2>/dev/null | sed 's/^/  /'
  [ -s "$work/game.err" ] && sed 's/^/game: /' "$work/game.err"
  if kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb on $DISPLAY is running; answers: $(xdotool getdisplaygeometry 2>&1 | head -n 1)"
  else
    echo "Xvfb on $DISPLAY has exited"
  fi
  sed 's/^/Xvfb: /' "$work/xvfb.log"
  echo "X sockets: $(ls /tmp/.X11-unix/ 2>&1 | tr '\n' ' '); locks: $(ls /tmp/.X*-lock 2>&1 | tr '\n' ' ')"
}

game_alive() {
  kill -0 "$game_pid" 2>/dev/null && return 0
  seen="the program ended: $(head -n 3 "$work/game.err" | tr '\n' ' ')"
  return 2
}

game_window_focused() {
  game_alive || return $?
  [ -n "$window" ] || window=$(xdotool search --onlyvisible --name 'vostri.example.org' 2>/dev/null | head -n 1)
  if [ -z "$window" ]; then
    seen="no window yet, state log at tick $(last_tick)"
    return 1
  fi
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && return 0
  xdotool windowfocus "$window" 2>/dev/null
  seen="window $window is shown but has no focus"
  return 1
}

# game_start DIR ARGS...: the game in DIR with ARGS, its state log in $work/window.states and its
# messages in $work/game.err; returns once its window is shown and has the keyboard's focus.
game_start() {
  game_dir=$1
  shift
  "$bin" --dir "$game_dir" --state-log "$work/window.states" "$@" 2>"$work/game.err" &
  game_pid=$!
  if ! wait_for "$window_deadline" game_window_focused; then
    echo "FAIL: no game window with focus within $window_deadline s: $seen"
    return 1
  fi
}

ticks_after() {  # ticks_after TICK: the state log has gone past TICK
  local t
  t=$(last_tick)
  [ -n "$t" ] && [ "$t" -gt "$1" ] 2>/dev/null && return 0
  seen="state log at tick ${t:-none}"
  game_alive || return $?
  return 1
}

shot_written() {  # a screenshot numbered above $shot_no is there
  [ -e "$game_dir/$((shot_no + 1)).pcx" ] && return 0
  seen="no $((shot_no + 1)).pcx, state log at tick $(last_tick)"
  game_alive || return $?
  return 1
}

# press_until KEY CHECK...: presses KEY until CHECK passes, letting it go and pressing it again,
# each time for longer, within the deadline. One press may not be enough: a release and the next
# press that reach the game between the same two ticks look to it like a key held all along, and
# an Esc whose tick is not the last of its frame only takes the select screen back to the title.
press_until() {
  local k=$1 period=1 deadline=$(($(now_us) + window_deadline * 1000000)) rc
  shift
  while :; do
    key down "$k"
    wait_for "$period" "$@"
    rc=$?
    key up "$k"
    [ "$rc" -eq 1 ] && { wait_for "$period" "$@"; rc=$?; }
    [ "$rc" -ne 1 ] && return "$rc"
    [ "$(now_us)" -lt "$deadline" ] || return 1
    period=$((period < 8 ? period * 2 : 8))
  done
}

# take_shot: presses P until the game writes a new screenshot, and waits until it is complete
# (the game logs a tick before it saves, so a later tick in the log means the file is closed);
# $shot names it.
take_shot() {
  local logged n
  if ! press_until p shot_written; then
    echo "FAIL: P wrote no screenshot within $window_deadline s: $seen"
    return 1
  fi
  # More than one press may have got through: the newest screenshot is the one taken last.
  n=$((shot_no + 1))
  while [ -e "$game_dir/$((n + 1)).pcx" ]; do n=$((n + 1)); done
  shot_no=$n
  shot="$game_dir/$n.pcx"
  logged=$(last_tick)
  if ! wait_for "$window_deadline" ticks_after "${logged:-0}"; then
    echo "FAIL: the game ran no tick after writing $shot within $window_deadline s: $seen"
    return 1
  fi
}

# hold_until KEY WHAT CHECK...: holds KEY, taking screenshots, until CHECK passes on one ($shot);
# then lets go of KEY. On failure WHAT is reported with what CHECK saw last.
hold_until() {
  local held=$1 what=$2 deadline=$(($(now_us) + window_deadline * 1000000))
  shift 2
  key down "$held"
  while :; do
    take_shot || break
    if "$@"; then
      key up "$held"
      return 0
    fi
    [ "$(now_us)" -lt "$deadline" ] || { echo "FAIL: $what not seen within $window_deadline s: $seen"; break; }
  done
  key up "$held"
  return 1
}

game_ended() {
  kill -0 "$game_pid" 2>/dev/null || return 0
  seen="still running, state log at tick $(last_tick)"
  return 1
}

# game_quit KEY: presses KEY until the program ends; $game_rc is its exit code.
game_rc=""
game_quit() {
  if ! press_until "$1" game_ended; then
    echo "FAIL: $1 did not end the program within $window_deadline s: $seen"
    return 1
  fi
  wait "$game_pid"
  game_rc=$?
  game_pid=""
}
