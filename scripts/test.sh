#!/usr/bin/env bash
# Builds everything and runs every test (windows headless).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j2
ctest --test-dir build/test --output-on-failure -j2
