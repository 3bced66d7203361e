#!/usr/bin/env bash
# The Linux build as distributions and most users run it: CMake's default generator, no options
# beyond the build type, and neither tests nor benchmarks, as a package build leaves them out.
# Built once, so that no build step comes to rely on what only Ninja does (such as making an
# output's folder).
set -euo pipefail
jobs=${1:-$(nproc)}
env -u CMAKE_GENERATOR cmake -S . -B build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHARUMO_TESTS=OFF -DHARUMO_BENCH=OFF
env -u CMAKE_GENERATOR cmake --build build/plain -j "$jobs"
