#!/usr/bin/env bash
# The virtual display either starts and answers, or says why it did not.
set -euo pipefail
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/morivane-display-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$tools/virtual-display.sh"

# a real one
unset DISPLAY
start_virtual_display "$work/xvfb.log" -screen 0 640x480x24 || fail "Xvfb did not start"
xdpyinfo >/dev/null || fail "nothing answers on $DISPLAY"
kill "$virtual_display_pid"

# an Xvfb that fails at once, and one that never gives its display
mkdir "$work/bin"
printf '#!/bin/sh\necho "Fatal server error: no screens found" >&2\nexit 1\n' >"$work/bin/Xvfb"
printf '#!/bin/sh\nexec sleep 600\n' >"$work/bin/Xvfb-silent"
chmod +x "$work/bin/"*
for kind in failing silent; do
  unset DISPLAY
  [ "$kind" = silent ] && mv "$work/bin/Xvfb-silent" "$work/bin/Xvfb"
  status=0
  PATH="$work/bin:$PATH" start_virtual_display "$work/$kind.log" 2>"$work/$kind.err" || status=$?
  [ "$status" -ne 0 ] || fail "$kind: start_virtual_display succeeded"
  [ -z "${DISPLAY:-}" ] || fail "$kind: DISPLAY was set"
  grep -q "The virtual display (Xvfb) did not start" "$work/$kind.err" || fail "$kind: no clear message"
  if [ "$kind" = failing ]; then
    grep -q "no screens found" "$work/$kind.err" || fail "failing: Xvfb's own reason is not shown"
  else
    grep -q "within 10 s" "$work/$kind.err" || fail "silent: the wait is not named"
    ! kill -0 "$virtual_display_pid" 2>/dev/null || fail "silent: the stuck Xvfb was left running"
  fi
done
echo ok
