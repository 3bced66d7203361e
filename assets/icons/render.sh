#!/usr/bin/env bash
# Renders the program's icon from its drawings: harumo-16.svg, harumo-22.svg and harumo-24.svg
# for the small sizes of title bars and trays, harumo.svg for the rest. The PNGs and the .ico are committed, so a build never needs these tools; run this after
# changing a drawing. Needs rsvg-convert (librsvg2-bin), convert (imagemagick) and icotool (icoutils).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for size in 16 22 24; do
  rsvg-convert -w "$size" -h "$size" "harumo-$size.svg" -o "harumo-$size.png"
done
for size in 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" harumo.svg -o "harumo-$size.png"
done
# Metadata such as timestamps would change the bytes at every run.
for size in 16 22 24 32 48 64 128 256; do
  convert "harumo-$size.png" -strip -define png:exclude-chunks=date,time "PNG32:$tmp/$size.png"
  mv "$tmp/$size.png" "harumo-$size.png"
done

# Older Windows shells and some icon pickers still ask for a 256-colour image with a 1-bit mask,
# so the small sizes come twice: palette and full colour with alpha.
for size in 16 32; do
  convert "harumo-$size.png" -channel A -threshold 50% +channel -colors 255 \
    -define png:exclude-chunks=date,time "PNG8:$tmp/$size-8.png"
done
icotool -c -o harumo.ico \
  -b 8 "$tmp/16-8.png" -b 32 harumo-16.png \
  -b 32 harumo-22.png -b 32 harumo-24.png \
  -b 8 "$tmp/32-8.png" -b 32 harumo-32.png \
  -b 32 harumo-48.png \
  -r harumo-256.png
icotool -l harumo.ico
