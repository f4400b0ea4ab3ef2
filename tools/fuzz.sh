#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS (default 60) each, from a copy of its committed seed
# corpus (tests/fuzz/corpus/<target>), and prints the CPU time each used and what it found.
# A crash leaves its input in $BUILD/fuzz-findings/<target>/ and makes the run fail.
# With FUZZ_CPU_SECONDS set, a target is stopped once it has used that much CPU time (or at
# FUZZ_SECONDS of wall time, whichever comes first): on a shared machine the wall clock says
# little about how much fuzzing was done.
#   tools/fuzz.sh BUILD_DIR [target...]
set -uo pipefail
build=${1:?build folder}
shift
seconds=${FUZZ_SECONDS:-60}
cpu_seconds=${FUZZ_CPU_SECONDS:-0}
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_file_fuzz settings_format_fuzz input_timeline_fuzz
  cycle_extraction_fuzz ear_clipper_fuzz line_intersection_fuzz city_design_fuzz)
# Runs one target; with a CPU budget, a watcher interrupts it (libFuzzer then prints its
# final stats and exits with 72) once its user + system time reaches the budget.
run_target() {
  local t=$1 findings=$2 work=$3 dict=()
  # A dictionary of the format's words beside the target's source, when there is one.
  [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$findings/" "$work" &
  local pid=$! ticks
  ticks=$(getconf CLK_TCK)
  if [ "$cpu_seconds" -gt 0 ]; then
    while kill -0 "$pid" 2>/dev/null; do
      sleep 5
      local used
      used=$(awk -v hz="$ticks" '{print int(($14 + $15) / hz)}' "/proc/$pid/stat" 2>/dev/null || echo 0)
      if [ "${used:-0}" -ge "$cpu_seconds" ]; then
        echo "stopped after $used CPU seconds"
        kill -INT "$pid"
        break
      fi
    done
  fi
  wait "$pid"
  local rc=$?
  # An interrupt this script sent is the planned end of the run.
  [ $rc -eq 72 ] && [ "$cpu_seconds" -gt 0 ] && rc=0
  echo "rc=$rc"
}

status=0
printf '%-24s %10s %12s %9s %8s\n' target cpu-minutes executions coverage crashes
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"
  findings="$build/fuzz-findings/$t"
  mkdir -p "$work" "$findings"
  cp -n "$root/tests/fuzz/corpus/$t"/* "$work"/ 2>/dev/null || true
  log="$build/fuzz-findings/$t.log"
  TIMEFORMAT='%U %S'
  { time run_target "$t" "$findings" "$work" > "$log" 2>&1; } 2> "$log.time"
  cpu=$(awk '{printf "%.2f", ($1 + $2) / 60}' "$log.time")
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  # The edges covered, as libFuzzer's last status line gives them.
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  crashes=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  printf '%-24s %10s %12s %9s %8s\n' "$t" "$cpu" "${runs:-0}" "${cov:-0}" "$crashes"
  grep -q '^rc=0$' "$log" || { status=1; echo "  $t failed; see $log"; }
done
exit $status
