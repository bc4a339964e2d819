#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one for
# a bounded time, seeded from the data folders and fuzz/corpus. A crash, a
# hang, a sanitizer report or an out-of-memory fails the run.
# Usage: scripts/fuzz.sh [seconds-per-target]   (default 40, or $FUZZ_SECONDS)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-40}}
build=build/fuzz

bash scripts/setup-deps.sh clang libclang-rt-14-dev
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVL_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target fuzz

mkdir -p "$build/logs" "$build/artifacts"
failed=()
summary=()
while read -r name seeds; do
  [ -n "$name" ] || continue
  # New inputs go to the first folder (kept in the build tree); the seed
  # folders are only read.
  corpus=("$build/corpus/$name")
  mkdir -p "${corpus[0]}"
  for s in $seeds; do
    [ -d "$s" ] && corpus+=("$s")
  done
  log="$build/logs/$name.log"
  if timeout $((seconds + 120)) "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
      "${corpus[@]}" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    failed+=("$name")
    tail -n 40 "$log" >&2
  fi
  execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -n 1)
  summary+=("$(printf '%-24s %-6s %12s executions in %ss' "$name" "$result" "${execs:-?}" "$seconds")")
done <"$build/fuzz/fuzz-targets.txt"

printf '%s\n' "${summary[@]}" | tee "$build/summary.txt"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]} (inputs in $build/artifacts)" >&2
  exit 1
fi
