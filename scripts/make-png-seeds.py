#!/usr/bin/env python3
"""Writes the PNG decoder's fuzz seeds of the forms the test fixtures lack: 1, 2 and 4-bit grey and
palette images, and transparency chunks (tRNS) on grey, palette and colour images of 8 and 16 bits,
some interlaced. Usage: scripts/make-png-seeds.py [folder] (default fuzz/seeds/fuzz_png_load)."""
import os
import struct
import sys
import zlib

GRAY, RGB, PALETTE = 0, 2, 3


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def pack_row(samples, depth):
    """Samples of one row packed at the bit depth (8 and 16 bits big-endian)."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, bits, used = bytearray(), 0, 0
    for s in samples:
        bits = (bits << depth) | s
        used += depth
        if used == 8:
            out.append(bits)
            bits, used = 0, 0
    if used:
        out.append(bits << (8 - used))
    return bytes(out)


def adam7_passes(width, height):
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
                           (0, 1, 1, 2)):
        xs, ys = list(range(x0, width, dx)), list(range(y0, height, dy))
        if xs and ys:
            yield xs, ys


def png(width, height, color, depth, pixel, extra=b"", interlace=0):
    """pixel(x, y) gives the samples of one pixel (a tuple)."""
    if interlace:
        raw = b"".join(b"\0" + pack_row([s for x in xs for s in pixel(x, y)], depth)
                       for xs, ys in adam7_passes(width, height) for y in ys)
    else:
        raw = b"".join(b"\0" + pack_row([s for x in range(width) for s in pixel(x, y)], depth)
                       for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def palette(count):
    return chunk(b"PLTE", b"".join(bytes(((i * 85) & 255, (i * 40) & 255, 255 - (i * 17) & 255)) for i in range(count)))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "fuzz/seeds/fuzz_png_load"
    seeds = {}
    for depth in (1, 2, 4):
        top = (1 << depth) - 1
        level = lambda x, y: ((x + y) % (top + 1),)
        seeds[f"gray{depth}.png"] = png(9, 3, GRAY, depth, level)
        seeds[f"gray{depth}-trns.png"] = png(7, 5, GRAY, depth, level, chunk(b"tRNS", struct.pack(">H", top)),
                                             interlace=depth == 2)
        entries = 1 << depth
        alphas = bytes(255 - i * (255 // entries) for i in range(entries - 1))  # one entry short: opaque
        seeds[f"palette{depth}-trns.png"] = png(10, 4, PALETTE, depth, level,
                                                palette(entries) + chunk(b"tRNS", alphas), interlace=depth == 4)
    seeds["rgb8-trns.png"] = png(5, 5, RGB, 8, lambda x, y: (x * 60, y * 60, 0),
                                 chunk(b"tRNS", struct.pack(">HHH", 60, 60, 0)), interlace=1)
    seeds["rgb16-trns.png"] = png(3, 2, RGB, 16, lambda x, y: (x * 30000, y * 60000, 4660),
                                  chunk(b"tRNS", struct.pack(">HHH", 30000, 0, 4660)))
    seeds["gray16-trns.png"] = png(4, 2, GRAY, 16, lambda x, y: ((x + y) * 15000,),
                                   chunk(b"tRNS", struct.pack(">H", 15000)))
    os.makedirs(folder, exist_ok=True)
    for name, data in sorted(seeds.items()):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
