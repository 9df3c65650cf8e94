#!/usr/bin/env bash
# Installs what is missing, builds, runs the settings store's threaded test
# under the thread sanitizer (a small build of its own, under a minute), then
# every test under ctest inside a private X display and D-Bus session.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DMORIVANE_BUILD_TESTS=ON >/dev/null
cmake --build build
# the settings store's threaded test under the thread sanitizer first: it
# builds apart and outside the private session, whose home must stay empty
./tools/tsan-check.sh
# A program that fails is run once more: the on-screen programs drive real
# windows on a software-drawn display, where a rare wait can run out on a
# loaded machine. The failed attempt's output stays in the log above its
# second run, a program that fails twice fails the run, and the end of the
# output names every program that passed only on its second run.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
./tools/test-session.sh ctest --test-dir build --output-on-failure -j "$(nproc)" \
    --repeat until-pass:2 --output-log "$log" "$@" &
session=$!
# the session is the child: a stop asked of this script ends it and its tests
trap 'kill -TERM "$session" 2>/dev/null' TERM INT HUP
status=0
wait "$session" || status=$?
while kill -0 "$session" 2>/dev/null; do wait "$session" || status=$?; done
./tools/second-run-passes.sh "$log"
exit "$status"
