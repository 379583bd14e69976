#!/usr/bin/env python3
"""Writes the editor's icon, Panel/Resources/AppIcon.png: a 64 x 64 pad-controller face (a dark body
with a 2 x 4 grid of lit pads). Standard library only: run it again after changing the drawing."""
import os
import struct
import zlib

SIZE = 64


def pixel(x, y):
    body = (0x1B, 0x22, 0x30, 0xFF)
    if x < 2 or y < 2 or x >= SIZE - 2 or y >= SIZE - 2:
        return (0, 0, 0, 0)
    for row in range(2):
        for col in range(4):
            left, top = 7 + col * 13, 14 + row * 20
            if left <= x < left + 11 and top <= y < top + 16:
                return (0xE0, 0xA0, 0x40, 0xFF) if (row + col) % 2 == 0 else (0x5A, 0x90, 0xD0, 0xFF)
    if 7 <= x < 57 and 5 <= y < 9:
        return (0x8A, 0xB0, 0xE0, 0xFF)
    return body


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Panel", "Resources", "AppIcon.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
