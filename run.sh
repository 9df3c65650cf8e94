#!/usr/bin/env bash
# Installs what is missing, builds, starts the sample content server on
# loopback and starts Morivane pointed at it. Extra arguments go to morivane.
# It builds in build-run/, apart from the tests' build/, so that both
# commands can run at the same time.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"

./tools/install-deps.sh
build=build-run
cmake -S . -B "$build" -G Ninja -DMORIVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"

content="$here/$build/sample-content"
if [ ! -s "$content/v2/catalog.json" ] || [ "$build/tools/sample-content/morivane-sample-content" -nt "$content/v2/catalog.json" ]; then
  echo "run: generating the sample content…"
  rm -rf "$content"
  "$build/tools/sample-content/morivane-sample-content" "$content"
fi

pids=()
# Stops what was started in the reverse order: the program first (it still
# needs the display and the content server while it ends), each one waited
# for, at most 10 s before it is killed.
stop_in_turn() {
  local i p
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    p=${pids[i]}
    kill -TERM "$p" 2>/dev/null || continue
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  pids=()
}
trap 'stop_in_turn' EXIT
trap 'stop_in_turn; exit 143' TERM
trap 'stop_in_turn; exit 130' INT

portfile=$(mktemp)
setpriv --pdeathsig TERM "$build/tools/sample-content/morivane-sample-server" "$content" --port-file "$portfile" >/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$portfile" ] && break; sleep 0.1; done
[ -s "$portfile" ] || { echo "run: the sample server did not start" >&2; exit 1; }
base="http://127.0.0.1:$(cat "$portfile")/v2"
rm -f "$portfile"
echo "run: sample content at $base"

# A machine without a desktop session gets a virtual display.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  . tools/virtual-display.sh
  start_virtual_display "$build/xvfb.log" -screen 0 1920x1080x24 || {
    echo "run: there is no desktop session and the virtual display did not start; Morivane needs a display" >&2
    exit 1
  }
  pids+=("$virtual_display_pid")
  echo "run: no desktop session found, using the virtual display $DISPLAY"
fi

"$build/Morivane/morivane" --content-base "$base" "$@" &
pids+=($!)
wait "${pids[-1]}"
