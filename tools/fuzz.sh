#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS (default 60) each, from a copy of its committed seed
# corpus (tests/fuzz/corpus/<target>), and prints the CPU time each used and what it found.
# A crash leaves its input in $BUILD/fuzz-findings/<target>/ and makes the run fail.
#   tools/fuzz.sh BUILD_DIR [target...]
set -uo pipefail
build=${1:?build folder}
shift
seconds=${FUZZ_SECONDS:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_file_fuzz settings_format_fuzz input_timeline_fuzz
  cycle_extraction_fuzz ear_clipper_fuzz line_intersection_fuzz)
status=0
printf '%-24s %10s %12s %8s\n' target cpu-minutes executions crashes
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"
  findings="$build/fuzz-findings/$t"
  mkdir -p "$work" "$findings"
  cp -n "$root/tests/fuzz/corpus/$t"/* "$work"/ 2>/dev/null || true
  log="$build/fuzz-findings/$t.log"
  TIMEFORMAT='%U %S'
  { time ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/tests/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" > "$log" 2>&1; echo "rc=$?" >> "$log"; } 2> "$log.time"
  cpu=$(awk '{printf "%.2f", ($1 + $2) / 60}' "$log.time")
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  crashes=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  printf '%-24s %10s %12s %8s\n' "$t" "$cpu" "${runs:-0}" "$crashes"
  grep -q '^rc=0$' "$log" || { status=1; echo "  $t failed; see $log"; }
done
exit $status
