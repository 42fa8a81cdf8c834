# online_wait.sh: waiting on the game processes of an online test (a host, a joining side, a relay):
# polls for what they show, with generous deadlines, never for a set time.
# Sourced by the online tests (it lies outside tests/e2e/*.sh, so it is no test of its own). Its
# wait_line is not window.sh's wait_for, which runs a check instead of reading a file.

# wait_line FILE PATTERN SECONDS: polls until FILE has a line matching PATTERN.
wait_line() {
  local deadline=$((SECONDS + $3))
  until grep -q "$2" "$1" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}
# wait_exit PID SECONDS: polls until the process has ended; its exit code in $exit_code.
wait_exit() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      kill "$1" 2>/dev/null
      wait "$1" 2>/dev/null
      exit_code=timeout
      return 1
    fi
    sleep 0.1
  done
  wait "$1"
  exit_code=$?
}
