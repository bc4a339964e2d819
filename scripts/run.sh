#!/usr/bin/env bash
# Builds and starts one program from the folder that holds its data files.
# Usage: scripts/run.sh [vortexa|linoria]   (default: vortexa)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-vortexa}
case "$program" in
  vortexa|linoria) ;;
  *) echo "usage: $0 [vortexa|linoria]" >&2; exit 2 ;;
esac

bash scripts/setup-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target "$program"

cd "build/release/$program"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it under a virtual one, e.g. xvfb-run -a $0 $program" >&2
  exit 1
fi
exec "./$program"
