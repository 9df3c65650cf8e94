#!/usr/bin/env bash
# Runs a command inside a private test session: its own X display (Xvfb),
# its own D-Bus session bus, and an empty home folder that must still be
# empty afterwards. Everything started here is stopped on the way out.
set -euo pipefail

session=$(mktemp -d "${TMPDIR:-/tmp}/morivane-session-XXXXXX")
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$session"
}
trap cleanup EXIT INT TERM

mkdir -m 700 "$session/runtime" "$session/home"
export HOME="$session/home"
export XDG_RUNTIME_DIR="$session/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# -displayfd: other sessions may hold display numbers; -noreset: stay up when
# the last client leaves. It dies with this script even when the script is killed.
setpriv --pdeathsig TERM Xvfb -displayfd 5 -screen 0 3840x1080x24 -nolisten tcp -noreset +extension RANDR \
  5>"$session/display" >"$session/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$session/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$session/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$session/display" ] || { echo "Xvfb did not start in time" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$session/display")"

status=0
dbus-run-session -- "$@" || status=$?

# Nothing may have been written into the home folder.
if [ -n "$(ls -A "$HOME")" ]; then
  echo "test session: files were left in the home folder:" >&2
  (cd "$HOME" && find . -mindepth 1 | head -n 20) >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
