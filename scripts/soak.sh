#!/usr/bin/env bash
# Soak test: each program, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan, reused when it exists), runs under
# random but reproducible input in a virtual X server of its own, the two
# side by side (tests/soak/soak.py says what is sent and what fails a run).
# Each run prints its seed, actions per second and result; the action logs,
# the program's output and its scratch folder stay in build/soak/<program>/.
# Usage: scripts/soak.sh [seconds] [--long] [--seed N]
#   seconds: per program (default 180); --long: an hour each;
#   --seed N: repeat a run (default: a new seed, printed).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=180
seed=$(($(date +%s) % 1000000))
while [ $# -gt 0 ]; do
  case $1 in
    --long) seconds=3600 ;;
    --seed) seed=$2; shift ;;
    [0-9]*) seconds=$1 ;;
    *) echo "usage: scripts/soak.sh [seconds] [--long] [--seed N]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup-deps.sh xvfb xdotool x11-utils python3 python3-xlib || exit 1
build=$root/build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DVL_SANITIZE=ON >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" --target vortexa linoria || exit 1

out=$root/build/soak
rm -rf "$out"
mkdir -p "$out"
pids=() # the X servers
runs=() # the drivers, which end their program when stopped
cleanup() {
  [ ${#runs[@]} -gt 0 ] && kill "${runs[@]}" 2>/dev/null
  sleep 1
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# One virtual screen for each program, on free display numbers.
free_display() {
  local n
  for n in $(seq "$1" $(($1 + 49))); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  return 1
}
first=200
for program in vortexa linoria; do
  n=$(free_display $first) || { echo "soak: no free display" >&2; exit 1; }
  first=$((n + 1))
  mkdir -p "$out/$program"
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$out/$program/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  echo "soak $program: seed $seed, $seconds s, display :$n"
  DISPLAY=":$n" /usr/bin/python3 tests/soak/soak.py "$program" "$build/$program/$program" \
    "$program/data" "$seconds" "$seed" "$out/$program" >"$out/$program/result.txt" 2>&1 &
  runs+=($!)
done

status=0
for i in "${!runs[@]}"; do
  wait "${runs[$i]}" || status=1
done
cat "$out"/vortexa/result.txt "$out"/linoria/result.txt
[ $status -eq 0 ] && echo "soak: passed (seed $seed)" || echo "soak: FAILED (seed $seed; repeat with --seed $seed)" >&2
exit $status
