#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build with its unit and end-to-end tests, the
# fuzzer, the Windows build under Wine, and the packages. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

for stage in scripts/stages/*.sh; do
  echo "=== $(basename "$stage" .sh)"
  bash "$stage" "$jobs"
done
echo "=== all tests passed"
