#!/usr/bin/env bash
# harumo against a bare Qt window and against xclip, side by side, on a private Xvfb.
# Usage: bench/qt/run.sh [build folder]   (default build/native, built when missing)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/native}
if [ ! -x "$build/app/harumo" ] || [ ! -x "$build/bench/qt/bare_window" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j "$(nproc)" --target harumo bare_window
fi
exec /usr/bin/python3 bench/qt/measure.py "$build/app/harumo" "$build/bench/qt/bare_window"
