#!/usr/bin/env bash
# tools/fuzz.sh [seconds] [target…]
#
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer in build-fuzz, and runs each for `seconds`
# (default 300) on its seeds: catalogue, sound-catalogue, widget-command,
# widget-snapshot, saver-snapshot (all when none is named). MORIVANE_JOBS
# targets run at once (default 1). The corpus each run grows is kept in
# build-fuzz/corpus/<target> for the next run; an input that stops a target
# is written to build-fuzz/crashes/<target>/ (emptied at each run) and its log to
# build-fuzz/logs/<target>.log. One line per target tells its executions and
# crashes; the exit status is 1 when any target stopped on an input.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

seconds=${1:-300}
[ $# -gt 0 ] && shift
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 [seconds] [target…]" >&2
  exit 2
fi
all=(catalogue sound-catalogue widget-command widget-snapshot saver-snapshot)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "fuzz: no target '$t' (${all[*]})" >&2; exit 2; }
done
jobs=${MORIVANE_JOBS:-1}

./tools/install-deps.sh
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DMORIVANE_FUZZ=ON -DMORIVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz-}"

# leaks are not looked for: Qt keeps allocations until the process ends
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run() {
  local t=$1
  local corpus="$build/corpus/$t" crashes="$build/crashes/$t" log="$build/logs/$t.log"
  # the crashes of this run only: those of an earlier run were told then
  rm -rf "$crashes"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  # the seeds join the kept corpus; libFuzzer writes what it finds to the first folder
  "$build/fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1 || true
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz: $t for ${seconds} s"
  run "$t" &
done
wait

status=0
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -1)
  crashes=$(find "$build/crashes/$t" -type f | wc -l)
  printf 'fuzz: %-16s %12s executions, %s crashes\n' "$t" "${runs:-0}" "$crashes"
  if [ "$crashes" -gt 0 ]; then
    status=1
    find "$build/crashes/$t" -type f -printf '  %p\n'
  fi
done
exit "$status"
