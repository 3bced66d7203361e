#!/usr/bin/env bash
# The slot file's fuzzer, built with clang and its sanitizers, run for a bounded time
# (HARUMO_FUZZ_SECONDS, 30 by default). Findings are left in build/store-fuzz/findings.
set -euo pipefail
jobs=${1:-$(nproc)}
seconds=${HARUMO_FUZZ_SECONDS:-30}
build=build/store-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARUMO_FUZZ=ON \
  -DHARUMO_WERROR=ON -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$build" -j "$jobs" --target slot_file_fuzz
mkdir -p "$build/corpus" "$build/findings"
"$build/tests/fuzz/slot_file_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
  -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/findings/" \
  -dict=tests/fuzz/slot_file.dict "$build/corpus" tests/fuzz/seeds
