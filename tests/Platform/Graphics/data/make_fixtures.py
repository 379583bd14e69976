#!/usr/bin/env python3
# Writes the small PNG fixtures of the image tests: every colour type the decoder converts, with pixel
# values that tests check exactly. Run from this folder; the interlaced copy needs ImageMagick.
import struct
import subprocess
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(name, width, height, bit_depth, color_type, rows, extra=b""):
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open(name, "wb") as f:
        f.write(data)


def sheet_pixel(x, y):
    # Straight RGBA: red and blue vary with x, green with y, the right half half-transparent.
    return (x * 30, y * 60, 255 - x * 30, 255 if x < 4 else 128)


# 8 x 4 RGBA: the sheet the bitmap tests cut and tint.
write_png("sheet.png", 8, 4, 8, 6, [bytes(c for x in range(8) for c in sheet_pixel(x, y)) for y in range(4)])
# 2 x 2 grey, 8 bits: 0, 85 / 170, 255.
write_png("gray.png", 2, 2, 8, 0, [bytes([0, 85]), bytes([170, 255])])
# 2 x 1 grey with alpha.
write_png("gray_alpha.png", 2, 1, 8, 4, [bytes([50, 100, 200, 0])])
# 3 x 1 palette with transparency for the first entry.
palette = chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])) + chunk(b"tRNS", bytes([64]))
write_png("palette.png", 3, 1, 8, 3, [bytes([0, 1, 2])], palette)
# 2 x 1 RGB, 16 bits per channel: the high bytes count.
write_png("rgb16.png", 2, 1, 16, 2, [struct.pack(">6H", 0x1234, 0xFF00, 0x0001, 0x8000, 0x7FFF, 0xFFFF)])
# A 1 x 1 RGB pixel: the smallest seed.
write_png("pixel.png", 1, 1, 8, 2, [bytes([10, 20, 30])])
subprocess.run(["convert", "sheet.png", "-define", "png:color-type=6", "-interlace", "PNG", "PNG32:sheet_interlaced.png"], check=True)
# 4096 x 4096 grey, all black: the largest image the decoder takes, in 16 KB.
raw = b"\x00" * (4096 * 4097)
header = struct.pack(">IIBBBBB", 4096, 4096, 8, 0, 0, 0, 0)
with open("black_4096.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
# The same with a filter type that does not exist (7) on its first row: its data inflates whole, and
# the decoding fails at once.
with open("bad_filter_4096.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x07" + raw[1:], 9)) + chunk(b"IEND", b""))
