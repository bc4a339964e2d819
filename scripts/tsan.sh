#!/usr/bin/env bash
# Builds the explorer's test program with ThreadSanitizer in build/tsan and
# runs the render tests in it: the threaded renderers against the one-by-one
# renderer (every instruction set the processor has, on 1, 2 and 4 threads),
# the renderers behind the windows, the batch renderer with its command
# line, and the window's export on its worker thread. The first race
# reported fails the run. The other window tests stay out: they start no
# thread of their own.
# Usage: scripts/tsan.sh [extra gtest arguments ...]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/tsan
suites='ParallelRender.*:Render.*:BatchRender.*:CommandLine*:ProgressText.*:ExportWindow.*'

bash scripts/setup-deps.sh libtsan2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DVL_TSAN=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target vortexa_tests

# The program runs beside the explorer's data files, as under ctest. Qt's
# threads run its own event loop rather than GLib's, which is uninstrumented
# too and would need suppressions of its own.
suppressions=$PWD/scripts/tsan-suppressions.txt
cd "$build/vortexa"
QT_QPA_PLATFORM=offscreen QT_NO_GLIB=1 \
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$suppressions ${TSAN_OPTIONS:-}" \
  ../tests/vortexa/vortexa_tests --gtest_filter="$suites" "$@"
