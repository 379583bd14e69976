#!/usr/bin/env python3
"""Writes the font naming-table fuzz seed whose records share and overlap their strings (the kind of
file whose names would cost far more than its size): a font with a "head" and a "name" table, the
name table's records for family and style all pointing into one stored text.
Usage: scripts/make-font-seed.py [file] (default fuzz/seeds/fuzz_font_file_names/shared-names.ttf)."""
import os
import struct
import sys


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "fuzz/seeds/fuzz_font_file_names/shared-names.ttf"
    text = "Shared Family Bold Italic Regular ".encode("utf-16-be") * 4
    # (name id, offset, length): whole, repeated, overlapping and over-long names, Windows US English.
    records = [(1, 0, 26), (2, 28, 8), (1, 0, 26), (2, 28, 8), (1, 2, 40), (2, 30, 20), (4, 0, len(text)),
               (1, 0, 600), (2, 28, 8), (1, 4, 24), (2, 38, 12)]
    name = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    for name_id, offset, length in records:
        name += struct.pack(">HHHHHH", 3, 1, 0x0409, name_id, length, offset)
    name += text
    head = bytes(54)
    tables = [(b"head", head), (b"name", name)]
    font = struct.pack(">IHHHH", 0x00010000, len(tables), 32, 1, 0)
    offset = 12 + 16 * len(tables)
    for tag, data in tables:
        font += tag + struct.pack(">III", 0, offset, len(data))
        offset += len(data)
    font += b"".join(data for _, data in tables)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(font)


if __name__ == "__main__":
    main()
