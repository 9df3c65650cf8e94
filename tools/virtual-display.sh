# Starts a private X display; sourced by run.sh and test-session.sh.
#
# start_virtual_display <log file> <Xvfb options…>
# Sets DISPLAY and virtual_display_pid, or says why there is no display and
# returns 1. Xvfb ends with the shell that started it, even a killed one.
start_virtual_display() {
  local log=$1; shift
  local numberfile
  numberfile=$(mktemp "${TMPDIR:-/tmp}/morivane-display-XXXXXX")
  # -displayfd: other sessions may hold display numbers; -noreset: stay up
  # when the last client leaves
  setpriv --pdeathsig TERM Xvfb -displayfd 5 -nolisten tcp -noreset "$@" 5>"$numberfile" >"$log" 2>&1 &
  virtual_display_pid=$!
  local tries
  for tries in $(seq 100); do
    [ -s "$numberfile" ] && break
    if ! kill -0 "$virtual_display_pid" 2>/dev/null; then
      rm -f "$numberfile"
      echo "The virtual display (Xvfb) did not start:" >&2
      tail -n 20 "$log" >&2
      return 1
    fi
    sleep 0.1
  done
  if [ ! -s "$numberfile" ]; then
    kill "$virtual_display_pid" 2>/dev/null || true
    rm -f "$numberfile"
    echo "The virtual display (Xvfb) did not start within 10 s:" >&2
    tail -n 20 "$log" >&2
    return 1
  fi
  DISPLAY=":$(head -n1 "$numberfile")"
  export DISPLAY
  rm -f "$numberfile"
}
