#!/usr/bin/env bash
# Installs what is missing, builds, starts the sample content server on
# loopback and starts Morivane pointed at it. Extra arguments go to morivane.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"

./tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build

content="$here/build/sample-content"
if [ ! -s "$content/v2/catalog.json" ] || [ build/tools/sample-content/morivane-sample-content -nt "$content/v2/catalog.json" ]; then
  echo "run: generating the sample content…"
  rm -rf "$content"
  build/tools/sample-content/morivane-sample-content "$content"
fi

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT INT TERM

portfile=$(mktemp)
setpriv --pdeathsig TERM build/tools/sample-content/morivane-sample-server "$content" --port-file "$portfile" >/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$portfile" ] && break; sleep 0.1; done
[ -s "$portfile" ] || { echo "run: the sample server did not start" >&2; exit 1; }
base="http://127.0.0.1:$(cat "$portfile")/v2"
rm -f "$portfile"
echo "run: sample content at $base"

# A machine without a desktop session gets a virtual display.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  dispfile=$(mktemp)
  setpriv --pdeathsig TERM Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset 5>"$dispfile" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$dispfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$dispfile")"
  rm -f "$dispfile"
  echo "run: no desktop session found, using the virtual display $DISPLAY"
fi

build/Morivane/morivane --content-base "$base" "$@" &
pids+=($!)
wait "${pids[-1]}"
