# Checks shared by the install and package tests; sourced, not run.
# Needs: build, id, version, work (a temporary folder), MORIVANE_SOURCE_DIR.

fail() { echo "FAIL: $*" >&2; exit 1; }

# check_installed_files <prefix>: every file is where the desktop looks, and
# the desktop entry and the AppStream file validate.
check_installed_files() {
  local prefix=$1 f
  for f in bin/morivane bin/morivane-widget bin/morivane-saver \
           "share/applications/$id.desktop" "share/applications/$id.Widget.desktop" "share/metainfo/$id.metainfo.xml" \
           "share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -s "$prefix/$f" ] || fail "$f is not installed under $prefix"
  done
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
  desktop-file-validate "$prefix/share/applications/$id.Widget.desktop" || fail "desktop-file-validate (widget)"
  appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml" \
    || fail "appstreamcli validate"
  grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" \
    || fail "the AppStream file launches another desktop entry"
  grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the icon is not an SVG"
}

# check_installed_programs <bindir>: the programs run from there alone: no
# library path, no run path, and no file of the build or source tree opened
# (or even tried) while the application starts and stops.
check_installed_programs() {
  local bin=$1 p out
  for p in morivane morivane-widget morivane-saver; do
    if readelf -d "$bin/$p" | grep -Eq 'R(UN)?PATH'; then fail "$p carries a run path"; fi
    out=$(cd "$work" && env -u LD_LIBRARY_PATH "$bin/$p" --version) || fail "$p --version failed"
    case "$out" in *" $version") ;; *) fail "$p --version printed '$out'" ;; esac
  done

  # its own home: the session's must stay empty
  mkdir -p "$work/home"
  local log="$work/morivane.log" trace="$work/morivane.trace"
  (cd "$work" && exec env -u LD_LIBRARY_PATH HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
     XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
     strace -f -qq -e trace=%file -o "$trace" "$bin/morivane" >"$log" 2>&1) &
  local tracer=$! app=""
  for _ in $(seq 300); do
    grep -q "Morivane $version" "$log" && break
    kill -0 "$tracer" 2>/dev/null || { cat "$log" >&2; fail "the installed morivane ended at start"; }
    sleep 0.1
  done
  grep -q "Morivane $version" "$log" || { cat "$log" >&2; fail "the installed morivane did not start"; }
  app=$(pgrep -P "$tracer" -x morivane) || fail "no morivane under strace"
  kill -TERM "$app"
  local status=0
  wait "$tracer" || status=$?
  [ "$status" -eq 0 ] || { cat "$log" >&2; fail "the installed morivane ended with $status"; }
  grep -q "au revoir" "$log" || { cat "$log" >&2; fail "the installed morivane did not leave cleanly"; }
  local source_dir
  source_dir=$(cd "$MORIVANE_SOURCE_DIR" && pwd -P)
  local reached options
  reached=$(grep -F -e "$build" -e "$source_dir" "$trace" || true)
  # a sanitized build reads the suppression files its options name
  for options in "${ASAN_OPTIONS:-}" "${TSAN_OPTIONS:-}" "${UBSAN_OPTIONS:-}"; do
    if [[ $options =~ suppressions=([^:]+) ]]; then
      reached=$(grep -v -F -e "${BASH_REMATCH[1]}" <<<"$reached" || true)
    fi
  done
  if [ -n "$reached" ]; then
    echo "$reached" >&2
    fail "the installed morivane reached into the build or source tree (above)"
  fi
  grep -q "$bin/morivane" "$trace" || fail "the trace did not record the program"
}
