#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under ctest inside a
# private X display and D-Bus session; then the settings store's threaded test
# once more under the thread sanitizer (a small build of its own, under a minute).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DMORIVANE_BUILD_TESTS=ON >/dev/null
cmake --build build
status=0
./tools/test-session.sh ctest --test-dir build --output-on-failure -j "$(nproc)" "$@" || status=$?
./tools/tsan-check.sh || status=$?
exit "$status"
