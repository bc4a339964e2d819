#!/usr/bin/env bash
# Builds every test program with ThreadSanitizer in build/tsan and runs them
# all under ctest: a suite that starts a thread cannot escape the run by
# being left off a list. The first race reported fails the run.
# Usage: scripts/tsan.sh [extra ctest arguments ...]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/tsan

bash scripts/setup-deps.sh libtsan2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DVL_TSAN=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# Qt's threads run its own event loop rather than GLib's, which is
# uninstrumented too and would need suppressions of its own.
suppressions=$PWD/scripts/tsan-suppressions.txt
QT_QPA_PLATFORM=offscreen QT_NO_GLIB=1 \
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$suppressions ${TSAN_OPTIONS:-}" \
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
