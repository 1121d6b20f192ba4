#!/usr/bin/env python3
"""Draws canvas_tile.png, the main window's "Canvas" background: a 64 x 64 dark linen weave that repeats
without a seam. Run from this folder; the output is checked in."""
import math
import struct
import zlib

SIZE = 64


def shade(x, y):
    # Two crossing thread patterns, each a whole number of periods across the tile so that it tiles.
    warp = math.sin(2 * math.pi * x * 8 / SIZE) * math.sin(2 * math.pi * y * 2 / SIZE)
    weft = math.sin(2 * math.pi * y * 8 / SIZE) * math.sin(2 * math.pi * x * 2 / SIZE)
    grain = ((x * 37 + y * 91) % 7) - 3  # a fixed fine grain, repeating with the tile
    return int(round(58 + 7 * warp + 7 * weft + grain))


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            v = max(0, min(255, shade(x, y)))
            row += [v, v, min(255, v + 2)]
        rows.append(row)
    with open("canvas_tile.png", "wb") as out:
        out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
