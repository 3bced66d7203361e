#!/usr/bin/env bash
# harumo.exe against a bare Win32 window under Wine, side by side on a private Xvfb.
# Usage: bench/win32/run.sh [build folder]   (default build/win64, built when missing)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/win64}
if [ ! -f "$build/app/harumo.exe" ] || [ ! -f "$build/bench/win32/bare_window_win32.exe" ] ||
  [ ! -f "$build/bench/win32/session_keeper_win32.exe" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel
  cmake --build "$build" -j "$(nproc)" --target harumo bare_window_win32 session_keeper_win32
fi
exec /usr/bin/python3 bench/win32/measure_wine.py "$build/app/harumo.exe" \
  "$build/bench/win32/bare_window_win32.exe" "$build"
