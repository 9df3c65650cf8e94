#!/usr/bin/env bash
# tools/sanitize.sh [address|thread|all] [ctest arguments…]
#
# Builds the whole suite with a sanitizer and runs it in the private test
# session: "address" is AddressSanitizer with UndefinedBehaviorSanitizer in
# build-asan, "thread" is ThreadSanitizer in build-tsan-full, "all" (the
# default) is both, one after the other. Any report fails the run; the
# reports are in the failing tests' output. Extra arguments go to ctest
# (e.g. -R 'Services|App' --repeat until-fail:5).
#
# MORIVANE_JOBS sets the build's and ctest's parallel jobs (default 3): a
# sanitized test takes several times the memory and CPU of a plain one.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

which=${1:-all}
case "$which" in
  address|thread|all) [ $# -gt 0 ] && shift ;;
  -*) which=all ;;
  *) echo "usage: $0 [address|thread|all] [ctest arguments…]" >&2; exit 2 ;;
esac
jobs=${MORIVANE_JOBS:-3}

# Qt, GLib and the graphics stack keep allocations until the process ends:
# leaks are not looked for. Every other fault stops the program at once.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:halt_on_error=1:strict_string_checks=1:check_initialization_order=1:suppressions=$here/tools/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Every race is printed, and any report makes the exit status 66. Qt is not
# built with the sanitizer: tools/tsan.supp names its libraries only.
export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:suppressions=$here/tools/tsan.supp"

run() {
  local build=$1 sanitize=$2
  shift 2
  echo "== $sanitize: building in $build"
  cmake -S . -B "$build" -G Ninja -DMORIVANE_BUILD_TESTS=ON -DMORIVANE_SANITIZE="$sanitize" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== $sanitize: running the suite"
  ./tools/test-session.sh ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
}

status=0
if [ "$which" = address ] || [ "$which" = all ]; then
  run build-asan address,undefined "$@" || status=$?
fi
if [ "$which" = thread ] || [ "$which" = all ]; then
  run build-tsan-full thread "$@" || status=$?
fi
exit "$status"
