#!/usr/bin/env bash
# tools/tsan-loop.sh [minutes] [seed]
#
# The real program under ThreadSanitizer, driven as a user and the desktop
# drive it: builds morivane with -DMORIVANE_SANITIZE=thread (in
# build-tsan-full, the folder tools/sanitize.sh uses), starts it in the
# private test session on the sample content served on loopback, asks a
# first run for a scene (random-wallpaper) and quits it once one is posed,
# starts it again (a warm start, the scene restored), then for `minutes`
# (default 10) sends it, at random short intervals, the command line's
# intents (toggle-ambiance, next and random wallpaper, toggle-animation,
# next-track) and the media keys' MPRIS calls (PlayPause, Play, Pause, Next,
# Previous), and ends it with SIGTERM.
#
# It fails when the program stops before it is asked to, does not end
# cleanly, or when ThreadSanitizer reports anything, in the program or in a
# command-line run. The sample content and the logs stay in
# build-tsan-full/ (sample-content/, tsan-loop/). The same seed gives the
# same sequence of commands.
#
# MORIVANE_LOOP_BUILD=<folder> drives the programs of a build that is
# already there, sanitized or not, instead: nothing is built or written in
# it (a plain build shows the crashes the loop provokes, not the races).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

minutes=${1:-10}
seed=${2:-$(( $(date +%s) % 32768 ))}
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "usage: $0 [minutes] [seed]" >&2; exit 2; }
[[ $seed =~ ^[0-9]+$ ]] || { echo "usage: $0 [minutes] [seed]" >&2; exit 2; }
build=$(realpath -m "${MORIVANE_LOOP_BUILD:-build-tsan-full}")
content="$here/build-tsan-full/sample-content"
logs="$here/build-tsan-full/tsan-loop"

# Every report is printed; any report makes a program's exit status 66.
export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:suppressions=$here/tools/tsan.supp"

if [ -z "${MORIVANE_TSAN_LOOP_SESSION:-}" ]; then
  if [ -z "${MORIVANE_LOOP_BUILD:-}" ]; then
    echo "== building morivane with the thread sanitizer in $build"
    cmake -S . -B "$build" -G Ninja -DMORIVANE_SANITIZE=thread >/dev/null
    cmake --build "$build" -j "${MORIVANE_JOBS:-3}" --target morivane morivane-sample-content morivane-sample-server
  fi
  generator="$build/tools/sample-content/morivane-sample-content"
  if [ ! -s "$content/v2/catalog.json" ] || [ "$generator" -nt "$content/v2/catalog.json" ]; then
    echo "== generating the sample content"
    rm -rf "$content"
    "$generator" "$content"
  fi
  rm -rf "$logs"
  mkdir -p "$logs"
  MORIVANE_TSAN_LOOP_SESSION=1 exec ./tools/test-session.sh "$here/tools/tsan-loop.sh" "$minutes" "$seed"
fi

# Inside the private session. The program's settings and data live in a
# folder of this run, not in the session's home, which must stay empty.
data=$(mktemp -d "${TMPDIR:-/tmp}/morivane-tsan-loop-XXXXXX")
export XDG_CONFIG_HOME="$data/config" XDG_DATA_HOME="$data/data" XDG_CACHE_HOME="$data/cache"
unset QT_QPA_PLATFORM
morivane="$build/Morivane/morivane"
snapshot="$XDG_DATA_HOME/K4XRQ7MZT9.com.corvalisstudio.morivane/widget.json"

server_pid="" app_pid=""
commands=()
finish() {
  local p
  for p in "${commands[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  [ -z "$app_pid" ] || kill -KILL "$app_pid" 2>/dev/null || true
  [ -z "$server_pid" ] || { kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
  rm -rf "$data"
}
trap finish EXIT

portfile="$data/port"
"$build/tools/sample-content/morivane-sample-server" "$content" --port-file "$portfile" \
  >"$logs/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 300); do [ -s "$portfile" ] && break; sleep 0.1; done
[ -s "$portfile" ] || { cat "$logs/server.log" >&2; echo "tsan-loop: the sample server did not start" >&2; exit 1; }
base="http://127.0.0.1:$(cat "$portfile")/v2"

now() { echo $(( $(date +%s%N) / 1000000 )); } # in ms
say() { printf '%s %s\n' "$(date +%H:%M:%S.%3N)" "$*" | tee -a "$logs/loop.log"; }
scene_posed() { [ -s "$snapshot" ] && grep -q '"pieceTitle"' "$snapshot"; }

start_app() {
  local log=$1; shift
  "$morivane" --content-base "$base" "$@" >"$log" 2>&1 &
  app_pid=$!
}

# Ends the program with SIGTERM and gives its exit status; a program that
# does not end within `limit` seconds is killed (status 137).
stop_app() {
  local limit=$1 status=0
  kill -TERM "$app_pid" 2>/dev/null || true
  for _ in $(seq $((limit * 10))); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$app_pid" 2>/dev/null || true
  wait "$app_pid" || status=$?
  app_pid=""
  return "$status"
}

failures=()

# A first run poses no scene by itself (its welcome sheet would, as it
# closes): the command line asks for one, as a user's command would, again
# now and then until one is posed.
say "first run: asking for a first scene (seed $seed)"
rm -f "$snapshot"
start_app "$logs/app-first.log" --login-item
for i in $(seq 3000); do
  scene_posed && break
  kill -0 "$app_pid" 2>/dev/null || break
  if [ $((i % 200)) -eq 30 ]; then
    status=0
    timeout 120 "$morivane" --intent random-wallpaper >>"$logs/command-first.log" 2>&1 || status=$?
    [ "$status" -ne 66 ] || failures+=("a command run reported a race (first run)")
  fi
  sleep 0.1
done
scene_posed || failures+=("the first run posed no scene")
sleep 3
status=0
stop_app 60 || status=$?
say "first run: ended with status $status"
[ "$status" -eq 0 ] || failures+=("the first run ended with status $status")
if [ "${#failures[@]}" -gt 0 ]; then
  printf 'tsan-loop: %s\n' "${failures[@]}" >&2
  grep -h -A40 'WARNING: ThreadSanitizer' "$logs"/app-first.log >&2 || tail -n 40 "$logs/app-first.log" >&2
  exit 1
fi

# A warm start: the scene comes back.
rm -f "$snapshot"
start_app "$logs/app.log" --login-item
for _ in $(seq 3000); do scene_posed && break; kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
scene_posed || failures+=("the warm start showed no scene")
say "warm start: $(grep -o '"pieceTitle": *"[^"]*"' "$snapshot" 2>/dev/null || echo 'no scene')"

intents=(toggle-ambiance toggle-ambiance toggle-ambiance next-wallpaper next-wallpaper random-wallpaper random-wallpaper
  toggle-animation next-track)
calls=(PlayPause PlayPause Play Pause Next Previous)
RANDOM=$seed
sent=0 failed_commands=0
declare -A tally=()
index=0
started=$(now)
deadline=$((started + minutes * 60000))

# Reaps the commands that ended; their exit status 66 is a report.
reap() {
  local p still=()
  for p in "${commands[@]}"; do
    if kill -0 "$p" 2>/dev/null; then
      still+=("$p")
    else
      local status=0
      wait "$p" || status=$?
      [ "$status" -eq 0 ] || failed_commands=$((failed_commands + 1))
      [ "$status" -ne 66 ] || failures+=("a command run reported a race (pid $p)")
    fi
  done
  commands=("${still[@]+"${still[@]}"}")
}

while [ "$(now)" -lt "$deadline" ]; do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    failures+=("the program stopped by itself with status $status after $sent commands")
    say "the program stopped by itself with status $status"
    break
  fi
  reap
  # a few commands in flight at most, as a user's quick presses make
  if [ "${#commands[@]}" -lt 3 ]; then
    index=$((index + 1))
    if [ $((RANDOM % 3)) -eq 0 ]; then
      call=${calls[RANDOM % ${#calls[@]}]}
      say "[$index] mpris $call"
      timeout 60 dbus-send --session --print-reply --reply-timeout=30000 --dest=org.mpris.MediaPlayer2.morivane \
        /org/mpris/MediaPlayer2 "org.mpris.MediaPlayer2.Player.$call" >"$logs/command-$index.log" 2>&1 &
      tally[mpris-$call]=$(( ${tally[mpris-$call]:-0} + 1 ))
    else
      intent=${intents[RANDOM % ${#intents[@]}]}
      say "[$index] intent $intent"
      timeout 120 "$morivane" --intent "$intent" >"$logs/command-$index.log" 2>&1 &
      tally[intent-$intent]=$(( ${tally[intent-$intent]:-0} + 1 ))
    fi
    commands+=($!)
    sent=$((sent + 1))
  fi
  # 0.1 to 2.5 s, mostly short
  sleep "$(printf '0.%03d' $((100 + RANDOM % 900)))"
  [ $((RANDOM % 4)) -ne 0 ] || sleep "$((1 + RANDOM % 2))"
done
elapsed=$(( ($(now) - started) / 1000 ))

for p in "${commands[@]+"${commands[@]}"}"; do
  status=0
  wait "$p" || status=$?
  [ "$status" -eq 0 ] || failed_commands=$((failed_commands + 1))
  [ "$status" -ne 66 ] || failures+=("a command run reported a race (pid $p)")
done
commands=()

if [ -n "$app_pid" ]; then
  status=0
  stop_app 120 || status=$?
  say "the program ended with status $status"
  [ "$status" -eq 0 ] || [ "$status" -eq 66 ] || failures+=("the program did not end cleanly: status $status")
fi

# a report, or a fatal error of the sanitizer itself (it then exits with 66 too)
reports=$(cat "$logs"/*.log | grep -c -E 'WARNING: ThreadSanitizer|^==[0-9]+==ThreadSanitizer' || true)
{
  echo "== tsan-loop summary"
  printf 'seed %s, %s s of commands, %s commands sent (%s answered with a failure status)\n' \
    "$seed" "$elapsed" "$sent" "$failed_commands"
  for key in $(printf '%s\n' "${!tally[@]}" | sort); do printf '  %-26s %s\n' "$key" "${tally[$key]}"; done
  echo "ThreadSanitizer reports: $reports"
  grep -h '^SUMMARY: ThreadSanitizer' "$logs"/*.log | sort | uniq -c | sort -rn || true
} | tee "$logs/summary.txt"

[ "$reports" -eq 0 ] || failures+=("ThreadSanitizer printed $reports reports (see $logs)")
if [ "${#failures[@]}" -gt 0 ]; then
  printf 'tsan-loop: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "tsan-loop: no report"
