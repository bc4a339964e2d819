#!/usr/bin/env bash
# Builds everything and runs every test:
#   1. the unit and window tests (windows headless), and again under the
#      Czech locale,
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. both windows of that build under random input (soak),
#   4. the same tests built with ThreadSanitizer,
#   5. the fuzz targets of every file reader, each for a bounded time,
#   6. end-to-end runs of the installed programs in a virtual X server,
#   7. the Debian package: built, checked by lintian, installed, run, removed.
# Usage: scripts/test.sh [--long]
#   --long: the long runs too: the deep engine held to exact arithmetic at
#   every benchmark location (DEEP_LONG, in the optimised build only), an
#   hour's soak and an hour's fuzzing of each target.
set -euo pipefail
cd "$(dirname "$0")/.."

long=() deep=()
case "${1:-}" in
  --long) long=(--long) deep=(DEEP_LONG=1) ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--long]" >&2; exit 2 ;;
esac

bash scripts/setup-deps.sh
export QT_QPA_PLATFORM=offscreen

echo "== number conversions that follow no locale"
bash scripts/check-number-calls.sh

echo "== unit and window tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$(nproc)"
env "${deep[@]}" ctest --test-dir build/test --output-on-failure -j"$(nproc)"

echo "== the same tests under the Czech locale, whose decimal separator is a comma"
LC_ALL=cs_CZ.UTF-8 ctest --test-dir build/test --output-on-failure -j"$(nproc)"

echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DVL_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$(nproc)"

echo "== both windows of the sanitizer build under random input"
bash scripts/soak.sh "${long[@]}"

echo "== the tests under ThreadSanitizer"
bash scripts/tsan.sh

echo "== fuzzing"
bash scripts/fuzz.sh "${long[@]}"

echo "== end-to-end runs in a virtual X server"
bash scripts/e2e.sh

echo "== the Debian package, installed and removed again"
bash scripts/package.sh
bash tests/package/install-remove.sh
