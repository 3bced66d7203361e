#!/usr/bin/env bash
# Builds the Linux program and starts it on the user's display. On a machine with no display it
# starts the program on a virtual one and writes a screenshot of the window, to show it running.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build qt
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/native -j "$(nproc)" --target harumo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set): starting harumo on a virtual display (Xvfb)."
  exec /usr/bin/python3 scripts/run_headless.py build/native/app/harumo build/native/screenshots/harumo.png
fi
exec build/native/app/harumo "$@"
