#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix "wineprefix" of the build directory that holds
# the current directory (ctest starts each test inside the build tree), made on first use.
set -euo pipefail
build=$PWD
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
[ -f "$build/CMakeCache.txt" ] || { echo "run_in_wine.sh: not inside a build directory" >&2; exit 2; }
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  ( flock 9
    [ -f "$WINEPREFIX/system.reg" ] || { wineboot -i && wineserver -w; } >/dev/null 2>&1
  ) 9>"$build/wineprefix.lock"
fi
exec wine "$@"
