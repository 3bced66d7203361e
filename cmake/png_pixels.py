"""Turns the program's PNG icons into C++ arrays of RGBA pixels, so that the program shows its
icon without asking an image decoder (and every image plugin) at start.

    png_pixels.py <output header> <name>=<png file> ...

Reads 8-bit RGBA PNGs without interlacing, which is what assets/icons/render.sh writes.
"""

import struct
import sys
import zlib


def rgba_rows(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    position, chunks, header = 8, [], None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise SystemExit(f"{path}: only 8-bit RGBA without interlacing is read")
    raw = zlib.decompress(b"".join(chunks))
    stride = 4 * width
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + nearest) & 0xFF
            elif kind != 0:
                raise SystemExit(f"{path}: unknown filter {kind}")
        rows.append(bytes(line))
        previous = line
    return width, height, b"".join(rows)


def main():
    output, pictures = sys.argv[1], sys.argv[2:]
    lines = ["// Made by cmake/png_pixels.py from the icons in assets/icons; do not edit.",
             "#pragma once", "", "namespace harumo::qt::icon_pixels {", ""]
    for picture in pictures:
        name, path = picture.split("=", 1)
        width, height, pixels = rgba_rows(path)
        lines.append(f"inline constexpr int {name}_SIZE = {width};")
        lines.append(f"alignas(4) inline constexpr unsigned char {name}[] = {{")
        for start in range(0, len(pixels), 24):
            lines.append("    " + ", ".join(str(b) for b in pixels[start:start + 24]) + ",")
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace harumo::qt::icon_pixels")
    with open(output, "w") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
