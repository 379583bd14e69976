#!/usr/bin/env python3
"""Writes the editor's two drop cursors, Panel/Resources/CursorDropMove.png and CursorDropCopy.png:
a 32 x 32 black arrow with a white outline (hot spot at its tip, 0, 0) over a small dotted box; the
copy cursor adds a plus sign in a white square. Standard library only: run it again after changing the
drawing."""
import os
import struct
import zlib

SIZE = 32
BLACK = (0, 0, 0, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)
CLEAR = (0, 0, 0, 0)


def in_arrow(x, y):
    # A left-leaning arrow head 12 rows tall with a short stem.
    if y < 12:
        return 0 <= x <= y
    if 12 <= y < 17:
        return 3 <= x <= 5 + (y - 12) // 2
    return False


def arrow_pixel(x, y):
    if in_arrow(x, y):
        inner = all(in_arrow(x + dx, y + dy) for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
        return BLACK if inner else WHITE
    return None


def box_pixel(x, y):
    left, top, right, bottom = 10, 18, 24, 28
    on_edge = (x in (left, right) and top <= y <= bottom) or (y in (top, bottom) and left <= x <= right)
    if on_edge:
        return BLACK if (x + y) % 2 == 0 else WHITE
    return None


def plus_pixel(x, y):
    left, top = 20, 20
    if not (left <= x < left + 11 and top <= y < top + 11):
        return None
    cx, cy = x - left, y - top
    if cx in (0, 10) or cy in (0, 10):
        return BLACK
    if (cx == 5 and 2 <= cy <= 8) or (cy == 5 and 2 <= cx <= 8):
        return BLACK
    return WHITE


def image(copy):
    def pixel(x, y):
        for part in ((plus_pixel,) if copy else ()) + (arrow_pixel, box_pixel):
            value = part(x, y)
            if value is not None:
                return value
        return CLEAR
    return [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(rows):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Panel", "Resources")
    for name, copy in (("CursorDropMove.png", False), ("CursorDropCopy.png", True)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png(image(copy)))


if __name__ == "__main__":
    main()
