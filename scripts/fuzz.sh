#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one for
# a bounded time, from its corpus in fuzz/corpus/<name> and the data folders.
# A crash, a hang, a sanitizer report or an out-of-memory fails the run.
# Usage: scripts/fuzz.sh [--long] [--merge] [--runs N] [--jobs N]
#                        [seconds-per-target] [target...]
#   seconds   per target: default 40, 3600 with --long, or $FUZZ_SECONDS
#   --runs N  also stop a target after N executions
#   --jobs N  run N targets at a time (default 1)
#   --merge   afterwards, minimise what each target found together with its
#             corpus (-merge=1) back into fuzz/corpus/<name>
#   target    only these (fuzz_linoria_project ...); default all
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-}
long=false
merge=false
runs=-1
jobs=1
only=()
while [ $# -gt 0 ]; do
  case "$1" in
  --long) long=true ;;
  --merge) merge=true ;;
  --runs | --jobs)
    case "${2:-}" in
    '' | *[!0-9]*)
      echo "$1 needs a number" >&2
      exit 2
      ;;
    esac
    if [ "$1" = --runs ]; then runs=$2; else jobs=$2; fi
    shift
    ;;
  '' | *[!0-9]*) only+=("$1") ;;
  *) seconds=$1 ;;
  esac
  shift
done
if [ -z "$seconds" ]; then
  if $long; then seconds=3600; else seconds=40; fi
fi
build=build/fuzz

# libFuzzer's runtime comes with the clang it was built for: ask the clang
# that is installed which one that is.
bash scripts/setup-deps.sh clang
clang_major=$(clang++ -dumpversion | cut -d. -f1)
bash scripts/setup-deps.sh "libclang-rt-$clang_major-dev"
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVL_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz

mkdir -p "$build/logs" "$build/artifacts"

# One target: its summary lines go to logs/<name>.result; fails on a finding.
fuzz_target() {
  local name=$1 kept=$2 seeds=$3
  # New inputs go to the first folder (kept in the build tree); the corpus
  # in the repository and the seed folders are only read.
  local found="$build/corpus/$name"
  mkdir -p "$found" "$kept"
  local corpus=("$found" "$kept")
  for s in $seeds; do
    [ -d "$s" ] && corpus+=("$s")
  done
  local log="$build/logs/$name.log" result=ok
  if ! timeout $((seconds + 120)) "$build/fuzz/$name" -max_total_time="$seconds" -runs="$runs" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$name-" "${corpus[@]}" >"$log" 2>&1; then
    result=FAILED
    tail -n 40 "$log" >&2
  fi
  local execs rate time
  execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -n 1)
  rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log" | tail -n 1)
  time=$(awk '/^Done [0-9]+ runs in/ {print $5}' "$log" | tail -n 1)
  printf '%-24s %-6s %12s executions in %ss (%s/s)\n' "$name" "$result" "${execs:-?}" \
    "${time:-$seconds}" "${rate:-?}" >"$build/logs/$name.result"

  if $merge && [ "$result" = ok ]; then
    local merged="$build/merged/$name"
    rm -rf "$merged"
    mkdir -p "$merged"
    # Edges only, not hit counts: a few dozen files per target.
    "$build/fuzz/$name" -merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=2048 "$merged" \
      "${corpus[@]}" \
      >"$build/logs/$name.merge.log" 2>&1
    find "$kept" -maxdepth 1 -type f -delete
    cp "$merged"/* "$kept"/
    printf '%-24s kept %s files in %s\n' '' "$(ls "$kept" | wc -l)" "$kept" \
      >>"$build/logs/$name.result"
  fi
  [ "$result" = ok ]
}

names=()
declare -A pids=()
while read -r name kept seeds; do
  [ -n "$name" ] || continue
  if [ ${#only[@]} -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  rm -f "$build/logs/$name.result"
  fuzz_target "$name" "$kept" "$seeds" &
  pids[$name]=$!
  names+=("$name")
done <"$build/fuzz/fuzz-targets.txt"

failed=()
summary=()
for name in "${names[@]}"; do
  wait "${pids[$name]}" || failed+=("$name")
  while IFS= read -r line; do
    summary+=("$line")
  done <"$build/logs/$name.result"
done

printf '%s\n' "${summary[@]}" | tee "$build/summary.txt"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]} (inputs in $build/artifacts)" >&2
  exit 1
fi
