#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/deps/<group>.txt for the groups named (all when
# none is named), skipping those already installed so that a prepared machine starts at once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
  groups=()
  for f in "$here"/deps/*.txt; do groups+=("$(basename "$f" .txt)"); done
fi

wanted=()
for g in "${groups[@]}"; do
  while read -r pkg; do
    [ -z "$pkg" ] && continue
    wanted+=("$pkg")
  done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/deps/$g.txt")
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
