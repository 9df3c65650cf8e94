#!/usr/bin/env bash
# Runs a command inside a private test session: its own X display (Xvfb),
# its own D-Bus session bus, its own sound server, and an empty home folder
# that must still be empty afterwards.
#
# Where the system allows it (root, or user namespaces), the session lives
# in a process namespace of its own: when this script ends in any way, even
# killed with SIGKILL, the kernel ends every process started inside, the
# bus, the display, the command and whatever it started. Elsewhere the
# display, the bus and the command still end with the script.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${MORIVANE_SESSION_DIR:-}" ]; then
  session=$(mktemp -d "${TMPDIR:-/tmp}/morivane-session-XXXXXX")
  inner=""
  cleanup() {
    if [ -n "$inner" ]; then kill -KILL "$inner" 2>/dev/null || true; wait "$inner" 2>/dev/null || true; fi
    rm -rf "$session"
  }
  trap cleanup EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  isolate=()
  if unshare --pid --fork --kill-child --mount-proc true 2>/dev/null; then
    isolate=(unshare --pid --fork --kill-child --mount-proc)
  fi
  # in the background so that a signal to this script is handled at once;
  # the explicit <&0 keeps the terminal's input
  MORIVANE_SESSION_DIR=$session setpriv --pdeathsig KILL "${isolate[@]}" "$BASH" "${BASH_SOURCE[0]}" "$@" <&0 &
  inner=$!
  status=0
  wait "$inner" || status=$?
  inner=""
  exit "$status"
fi

# Inside the session.
session=$MORIVANE_SESSION_DIR
unset MORIVANE_SESSION_DIR
mkdir -m 700 "$session/runtime" "$session/home"
export HOME="$session/home"
export XDG_RUNTIME_DIR="$session/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
# every program the tests start knows a test runner started it (no launch
# splash), and takes this folder for the account's home (the screen saver's
# hand-off goes there, never into the real one)
export MORIVANE_TEST_MODE=1
mkdir -m 700 "$session/account-home"
export MORIVANE_TEST_ACCOUNT_HOME="$session/account-home"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

. "$here/virtual-display.sh"
start_virtual_display "$session/xvfb.log" -screen 0 3840x1080x24 +extension RANDR || exit 1

# The session bus has a configuration of its own: its one service folder is
# the suite's (empty: the tests start what they need themselves), so that no
# program installed on the machine (a notification daemon, say) is activated
# in the session and takes a name a test means to own.
mkdir "$session/bus-services"
cat >"$session/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$session/runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$session/bus-services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <limit name="max_completed_connections">100000</limit>
  <limit name="max_incomplete_connections">10000</limit>
  <limit name="max_connections_per_user">100000</limit>
</busconfig>
CONF
setpriv --pdeathsig TERM dbus-daemon --config-file="$session/bus.conf" --nofork --nopidfile --print-address=6 \
  6>"$session/bus" 2>"$session/bus.log" &
bus_pid=$!
for _ in $(seq 100); do
  [ -s "$session/bus" ] && break
  kill -0 "$bus_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$session/bus" ] || { cat "$session/bus.log" >&2; echo "test session: the session bus did not start" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$session/bus")
export DBUS_SESSION_BUS_ADDRESS

# A sound server of our own with a null sink (what is played there can be
# recorded from its monitor) and a null source; every child finds it through
# these variables, and libpulse keeps its files out of the home folder.
mkdir -m 700 "$session/pulse" "$session/pulse-state"
export PULSE_RUNTIME_PATH="$session/pulse" PULSE_STATE_PATH="$session/pulse-state"
export PULSE_SERVER="unix:$session/pulse/native" PULSE_COOKIE="$session/pulse/cookie"
cat >"$session/pulse.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$session/pulse/native
load-module module-null-sink sink_name=morivane_test_sink norewinds=1
load-module module-null-source source_name=morivane_test_source
set-default-sink morivane_test_sink
set-default-source morivane_test_source
PA
XDG_CONFIG_HOME="$session/pulse-state" setpriv --pdeathsig TERM pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n -F "$session/pulse.pa" \
  --realtime=no --high-priority=no --log-target=stderr 2>"$session/pulse.log" &
pulse_pid=$!
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$pulse_pid" 2>/dev/null || break
  sleep 0.1
done
pactl info >/dev/null 2>&1 || { cat "$session/pulse.log" >&2; echo "test session: the sound server did not start" >&2; exit 1; }

status=0
setpriv --pdeathsig TERM "$@" || status=$?

pactl exit 2>/dev/null || true
kill "$bus_pid" "$virtual_display_pid" 2>/dev/null || true
wait "$bus_pid" "$virtual_display_pid" "$pulse_pid" 2>/dev/null || true

# Nothing may have been written into the home folder.
if [ -n "$(ls -A "$HOME")" ]; then
  echo "test session: files were left in the home folder:" >&2
  (cd "$HOME" && find . -mindepth 1 | head -n 20) >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
