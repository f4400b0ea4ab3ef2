#!/usr/bin/env bash
# Runs OPS random designer operations (default 10^6) under the sanitizer build, split over
# PROCESSES test processes that run side by side (default: one a core, at most one for every
# 2 GB of available memory, as a process reaches about 1.5 GB under ASan), each on seeds
# of its own (sequences of 400 operations, one seed each), and prints each process's summary
# and the total. A failing process keeps its whole output in BUILD/designer-ops/ and makes the
# run fail; the others are left to finish, so one run shows every failure.
#   tools/designer_ops.sh BUILD_DIR [OPS] [PROCESSES]
set -uo pipefail
build=${1:?sanitizer build folder}
ops=${2:-1000000}
memory_gb=$(($(sed -n 's/^MemAvailable: *\([0-9]*\) kB/\1/p' /proc/meminfo) / 1048576))
default_processes=$(nproc)
[ "$default_processes" -gt $((memory_gb / 2)) ] && default_processes=$((memory_gb / 2))
processes=${3:-$default_processes}
[ "$processes" -ge 1 ] || processes=1
per_process=$(((ops + processes - 1) / processes))
seeds_per_process=$(((per_process + 399) / 400))
out="$build/designer-ops"
rm -rf "$out"
mkdir -p "$out"

started=$(date +%s)
pids=()
for ((i = 0; i < processes; i++)); do
  first=$((1 + i * seeds_per_process))
  count=$((ops - i * per_process))
  [ "$count" -gt "$per_process" ] && count=$per_process
  [ "$count" -gt 0 ] || break
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    KORVEL_DESIGNER_OPS=$count KORVEL_DESIGNER_FIRST_SEED=$first \
    "$build/tests/korvel_tests_designer" --gtest_filter='DesignerOperations.*' \
    >"$out/process-$i.txt" 2>&1 &
  pids+=($!)
done

failed=0
total=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    line=$(grep -m1 '^designer operations run:' "$out/process-$i.txt")
    echo "process $i: ${line#designer operations run: }"
    run=$(sed -n 's/^designer operations run: \([0-9]*\).*/\1/p' "$out/process-$i.txt" | head -1)
    total=$((total + ${run:-0}))
  else
    failed=$((failed + 1))
    echo "process $i FAILED: see $out/process-$i.txt"
    grep -m5 -E 'Failure|ERROR|runtime error|seed [0-9]+, step' "$out/process-$i.txt" | sed 's/^/  /'
  fi
done
echo "designer operations under the sanitizers: $total run in $(($(date +%s) - started)) s" \
  "by ${#pids[@]} processes, $failed failed"
[ "$failed" -eq 0 ] && [ "$total" -ge "$ops" ]
