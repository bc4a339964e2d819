#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one for
# a bounded time, from its corpus in fuzz/corpus/<name> and the data folders.
# A crash, a hang, a sanitizer report or an out-of-memory fails the run.
# Usage: scripts/fuzz.sh [--long] [--merge] [seconds-per-target] [target...]
#   seconds   per target: default 40, 3600 with --long, or $FUZZ_SECONDS
#   --merge   afterwards, minimise what each target found together with its
#             corpus (-merge=1) back into fuzz/corpus/<name>
#   target    only these (fuzz_linoria_project ...); default all
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-}
long=false
merge=false
only=()
for arg in "$@"; do
  case "$arg" in
  --long) long=true ;;
  --merge) merge=true ;;
  '' | *[!0-9]*) only+=("$arg") ;;
  *) seconds=$arg ;;
  esac
done
if [ -z "$seconds" ]; then
  if $long; then seconds=3600; else seconds=40; fi
fi
build=build/fuzz

bash scripts/setup-deps.sh clang libclang-rt-14-dev
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVL_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target fuzz

mkdir -p "$build/logs" "$build/artifacts"
failed=()
summary=()
while read -r name kept seeds; do
  [ -n "$name" ] || continue
  if [ ${#only[@]} -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then
    continue
  fi
  # New inputs go to the first folder (kept in the build tree); the corpus
  # in the repository and the seed folders are only read.
  found="$build/corpus/$name"
  mkdir -p "$found" "$kept"
  corpus=("$found" "$kept")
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
  rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log" | tail -n 1)
  summary+=("$(printf '%-24s %-6s %12s executions in %ss (%s/s)' "$name" "$result" \
    "${execs:-?}" "$seconds" "${rate:-?}")")

  if $merge && [ "$result" = ok ]; then
    merged="$build/merged/$name"
    rm -rf "$merged"
    mkdir -p "$merged"
    # Edges only, not hit counts: a few dozen files per target.
    "$build/fuzz/$name" -merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=2048 "$merged" \
      "${corpus[@]}" \
      >"$build/logs/$name.merge.log" 2>&1
    find "$kept" -maxdepth 1 -type f -delete
    cp "$merged"/* "$kept"/
    summary+=("$(printf '%-24s kept %s files in %s' '' "$(ls "$kept" | wc -l)" "$kept")")
  fi
done <"$build/fuzz/fuzz-targets.txt"

printf '%s\n' "${summary[@]}" | tee "$build/summary.txt"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]} (inputs in $build/artifacts)" >&2
  exit 1
fi
