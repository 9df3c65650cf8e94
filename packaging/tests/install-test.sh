#!/usr/bin/env bash
# cmake --install into an empty prefix gives a complete application that runs
# from there.
set -euo pipefail
build=$(cd "$1" && pwd -P) id=$2 version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/morivane-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/installed.sh"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
check_installed_files "$work/prefix"
check_installed_programs "$work/prefix/bin"
echo "install: ok"
