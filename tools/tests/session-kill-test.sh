#!/usr/bin/env bash
# The test session takes everything it started with it: after a normal end
# and after SIGKILL of the session script, no process of the session is left
# (display, bus, the command, a child in its own session, an orphan).
set -euo pipefail
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/morivane-kill-test-XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! unshare --pid --fork --kill-child --mount-proc true 2>/dev/null; then
  echo "no process namespaces here: the session cannot take its orphans along"
  exit 77
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

descendants() { # every process below $1
  local -A children=()
  local pid ppid
  while read -r pid ppid; do children[$ppid]+=" $pid"; done < <(ps -e -o pid=,ppid=)
  local queue=("$1") found=()
  while [ "${#queue[@]}" -gt 0 ]; do
    pid=${queue[0]}; queue=("${queue[@]:1}")
    for c in ${children[$pid]:-}; do found+=("$c"); queue+=("$c"); done
  done
  echo "${found[@]}"
}

alive() { # running, not a zombie waiting for its parent
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$state" != Z ]
}

for ending in exit kill; do
  # a sleep length no other process uses, to find the command's children
  nap="$((3000 + RANDOM % 1000)).$$$RANDOM"
  ready="$work/ready-$ending" release="$work/release-$ending"
  setsid "$tools/test-session.sh" bash -c '
      sleep "$1" & setsid sleep "$1" & (sleep "$1" &)
      touch "$2"
      while [ ! -e "$3" ]; do sleep 0.1; done' _ "$nap" "$ready" "$release" &
  session=$!
  for _ in $(seq 300); do [ -e "$ready" ] && break; sleep 0.1; done
  [ -e "$ready" ] || fail "$ending: the session command did not start"

  tree=$(descendants "$session")
  names=$(ps -o comm= -p "${tree// /,}" | sort | uniq -c | tr -s ' ' | tr '\n' ';')
  for name in Xvfb dbus-daemon; do
    grep -q " $name;" <<<"$names" || fail "$ending: no $name in the session: $names"
  done
  # a forked child may not have become `sleep` yet on a busy machine
  for _ in $(seq 100); do [ "$(pgrep -fc "sleep $nap")" -eq 3 ] && break; sleep 0.1; done
  [ "$(pgrep -fc "sleep $nap")" -eq 3 ] || fail "$ending: the command's children did not start"

  if [ "$ending" = kill ]; then
    kill -KILL "$session"
  else
    touch "$release"
  fi
  wait "$session" || true

  left=""
  for _ in $(seq 100); do
    left=""
    for pid in $tree; do alive "$pid" && left+=" $pid"; done
    for pid in $(pgrep -f "sleep $nap" || true); do alive "$pid" && left+=" $pid"; done
    [ -z "$left" ] && break
    sleep 0.1
  done
  if [ -n "$left" ]; then
    ps -o pid,ppid,stat,args -p "${left# }" >&2 || true
    for pid in $left; do kill -KILL "$pid" 2>/dev/null || true; done
    fail "$ending: processes of the session were left behind"
  fi
  echo "$ending: nothing left of $names"
done
