#!/usr/bin/env bash
# The Windows build: harumo.exe and its unit tests cross-compiled with MinGW-w64, warnings as
# errors, then every test under Wine, in a prefix of its own and under a Japanese locale so that
# the ANSI code page is 932.
set -euo pipefail
jobs=${1:-$(nproc)}
build=build/win64

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DHARUMO_WERROR=ON
cmake --build "$build" -j "$jobs"

# The locale of code page 932 and a Wine prefix, both inside the build directory.
HARUMO_BUILD_DIR=$build tests/wine/run_in_wine.sh --prepare

status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?
for prefix in "$build"/wine/*/; do WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; done
exit "$status"
