#!/usr/bin/env bash
# The outside read's benchmark (bench/save/outside_read_bench.cpp) as a Windows program under
# Wine: how long the window cannot answer while another program's 200 MB change to the slot file
# is read beside it, against the same read on the window's thread, in the same run.
# Usage: bench/win32/outside_read.sh [build folder]   (default build/win64, built when missing)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/win64}
bench=$build/bench/win32/outside_read_bench.exe
if [ ! -f "$bench" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel
  cmake --build "$build" -j "$(nproc)" --target outside_read_bench
fi
HARUMO_BUILD_DIR=$build exec tests/wine/run_in_wine.sh "$bench"
