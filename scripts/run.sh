#!/usr/bin/env bash
# Builds the Linux program and starts it on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build qt
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/native -j "$(nproc)" --target harumo
exec build/native/app/harumo "$@"
