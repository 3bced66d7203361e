#!/usr/bin/env bash
# Runs a Windows program under Wine, the way the tests need it: a Japanese locale, so that the
# ANSI code page is 932, and a Wine prefix of the build directory's own. The locale and a template
# prefix are made on first use inside the build directory ($HARUMO_BUILD_DIR, or the one that
# holds the current directory, as for ctest, or else the program's). Each prefix given in
# WINEPREFIX that does not exist yet is cloned from the template with hard links, which takes a
# moment instead of a wineboot.
#   run_in_wine.sh --prepare     only make the locale and the template
set -euo pipefail
buildHolding() {  # the build directory that holds $1, if any
  local dir
  dir=$(cd "$1" 2>/dev/null && pwd) || return 1
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ -f "$dir/CMakeCache.txt" ] && echo "$dir"
}
build=$(buildHolding "${HARUMO_BUILD_DIR:-$PWD}" || buildHolding "$(dirname -- "${1:-.}")") ||
  { echo "run_in_wine.sh: no build directory here nor around $1" >&2; exit 2; }
state=$build/wine
mkdir -p "$state"

export LOCPATH=$state/locale
# Only for Wine: bash itself cannot switch to a locale that LOCPATH brought in after its start.
japanese=(env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
template=$state/template

prepare() {
  if [ ! -d "$LOCPATH/ja_JP.UTF-8" ]; then
    mkdir -p "$LOCPATH"
    localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" || [ -d "$LOCPATH/ja_JP.UTF-8" ]
  fi
  if [ ! -f "$template/system.reg" ]; then
    rm -rf "$template"
    WINEPREFIX=$template "${japanese[@]}" wineboot -i >/dev/null 2>&1
    WINEPREFIX=$template wineserver -w
  fi
}

clone() {  # the registry is rewritten by its own wineserver, so it gets copies, not links
  local target=$1
  rm -rf "$target.partial"
  if ! cp -al "$template" "$target.partial" 2>/dev/null; then  # another file system
    rm -rf "$target.partial"
    cp -a "$template" "$target.partial"
  fi
  for reg in "$template"/*.reg; do cp --remove-destination "$reg" "$target.partial/"; done
  mv "$target.partial" "$target"
}

( flock 9; prepare ) 9>"$state/lock"
[ "${1:-}" = --prepare ] && exit 0

export WINEPREFIX=${WINEPREFIX:-$state/unit}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  ( flock 9; [ -f "$WINEPREFIX/system.reg" ] || clone "$WINEPREFIX" ) 9>"$state/lock"
fi
exec "${japanese[@]}" wine "$@"
