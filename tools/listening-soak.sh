#!/usr/bin/env bash
# tools/listening-soak.sh [minutes]
#
# The real program (build/Morivane/morivane) on the sample content served on
# loopback and the private session's null sink, for `minutes` (default 30)
# of 8 and 10 s tracks, changed every 30 s in turn; once a minute it checks
# that tracks go on, are heard, and show one position in MPRIS, the widget's
# snapshot and the engine's log. Prints its figures at the end. Builds the
# programs it needs in build/ first.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
minutes=${1:-30}
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "usage: $0 [minutes]" >&2; exit 2; }
cmake --build build -j "${MORIVANE_JOBS:-3}" --target morivane test_ListeningSoak >/dev/null
export MORIVANE_BUILD_DIR="$here/build" MORIVANE_SOURCE_DIR="$here" MORIVANE_TEST_DISPLAY=1
exec ./tools/test-session.sh build/tests/Morivane/test_ListeningSoak --minutes "$minutes"
