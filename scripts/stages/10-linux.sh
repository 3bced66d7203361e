#!/usr/bin/env bash
# The Linux build, warnings as errors, then its unit and end-to-end tests.
set -euo pipefail
jobs=${1:-$(nproc)}
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARUMO_WERROR=ON
cmake --build build/native -j "$jobs"
ctest --test-dir build/native --output-on-failure -j "$jobs"
