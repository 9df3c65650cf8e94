#!/usr/bin/env bash
# cpack -G DEB makes a package whose dependencies come from the libraries the
# programs link; unpacked into an empty root, the application runs from there.
set -euo pipefail
build=$(cd "$1" && pwd -P) id=$2 version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/morivane-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/installed.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -s "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = morivane ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
# read off the linked libraries, and the codecs loaded on first use
declare -A depended=()
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do read -r name rest <<<"$item"; depended[$name]=$rest; done
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6dbus6 libssl3 libxcb1 libheif1 libavcodec59 libavformat59 libavutil57 libswscale6 libswresample4; do
  [ -n "${depended[$lib]+set}" ] || fail "Depends lacks $lib: $depends"
done
[[ ${depended[libqt6core6]} == "(>= 6"* ]] || fail "Depends has no Qt version: $depends"

dpkg-deb -x "$deb" "$work/root"
check_installed_files "$work/root/usr"
check_installed_programs "$work/root/usr/bin"

# a clean Debian package: no lintian error, and a manual page for each program
lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log" >&2; fail "lintian finds errors"; }
[ -s "$work/root/usr/share/doc/morivane/copyright" ] || fail "no copyright file"
[ -s "$work/root/usr/share/doc/morivane/changelog.gz" ] || fail "no changelog"
for program in morivane morivane-widget morivane-saver; do
  page="$work/root/usr/share/man/man1/$program.1.gz"
  [ -s "$page" ] || fail "no manual page for $program"
  rendered=$(MANWIDTH=80 man -l "$page" 2>"$work/man.log") || { cat "$work/man.log" >&2; fail "man -l $program"; }
  grep -q -- "--help" <<<"$rendered" || fail "the manual page of $program does not list its options"
  # and the French one beside it, in French
  page="$work/root/usr/share/man/fr/man1/$program.1.gz"
  [ -s "$page" ] || fail "no French manual page for $program"
  rendered=$(MANWIDTH=80 man -l "$page" 2>"$work/man.log") || { cat "$work/man.log" >&2; fail "man -l fr $program"; }
  grep -q "^NOM" <<<"$rendered" || fail "the French manual page of $program has English headings"
  grep -q "Affiche l" <<<"$rendered" || fail "the French manual page of $program is not in French"
done
rendered=$(MANWIDTH=80 man -l "$work/root/usr/share/man/man1/morivane.1.gz")
grep -q "\[link\]" <<<"$rendered" || fail "the English manual page of morivane has no [link]"
grep -q "\[lien\]" <<<"$(MANWIDTH=80 man -l "$work/root/usr/share/man/fr/man1/morivane.1.gz")" \
  || fail "the French manual page of morivane has no [lien]"
echo "deb: ok"
