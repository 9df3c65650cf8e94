#!/usr/bin/env bash
# Builds the settings store's threaded test with the thread sanitizer, in a
# build folder of its own (build-tsan), and runs it: any report fails the run.
# Only the store's few files are compiled; ccache makes a second run seconds.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

build=build-tsan
cmake -S . -B "$build" -G Ninja -DMORIVANE_BUILD_TESTS=ON -DMORIVANE_SANITIZE=thread >/dev/null
cmake --build "$build" --target test_DefaultsThreads
# every report is printed; any report makes the exit status 66
export TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$here/tools/tsan.supp"
"$build/tests/Foundation/Threads/test_DefaultsThreads" "$@"
