#!/usr/bin/env python3
"""Writes two font naming-table fuzz seeds into a folder (default fuzz/seeds/fuzz_font_file_names):
- shared-names.ttf, whose records share and overlap their strings (the kind of file whose names would
  cost far more than its size): a font with a "head" and a "name" table, the name table's records for
  family and style all pointing into one stored text;
- long-mac-name.ttf, whose Macintosh English family is stored in 265 bytes of Mac Roman: within the
  stored-byte limit of a name, but twice that once decoded to UTF-16 (what a fuzz run found).
Usage: scripts/make-font-seed.py [folder]."""
import os
import struct
import sys


def name_table(records, text):
    """A "name" table of (platform, language, name id, offset, length) records over one stored text."""
    name = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    for platform, language, name_id, offset, length in records:
        encoding = 0 if platform == 1 else 1
        name += struct.pack(">HHHHHH", platform, encoding, language, name_id, length, offset)
    return name + text


def shared_names():
    text = "Shared Family Bold Italic Regular ".encode("utf-16-be") * 4
    # (name id, offset, length): whole, repeated, overlapping and over-long names, Windows US English.
    records = [(1, 0, 26), (2, 28, 8), (1, 0, 26), (2, 28, 8), (1, 2, 40), (2, 30, 20), (4, 0, len(text)),
               (1, 0, 600), (2, 28, 8), (1, 4, 24), (2, 38, 12)]
    return font(name_table([(3, 0x0409, i, o, n) for i, o, n in records], text))


def long_mac_name():
    family = bytes(0x41 + i % 26 for i in range(263)) + b"\xA5\x8E"  # 265 bytes, two of them high
    subfamily = b"Bold"
    records = [(1, 0, 1, 0, len(family)), (1, 0, 2, len(family), len(subfamily))]
    return font(name_table(records, family + subfamily))


def font(name):
    head = bytes(54)
    tables = [(b"head", head), (b"name", name)]
    font = struct.pack(">IHHHH", 0x00010000, len(tables), 32, 1, 0)
    offset = 12 + 16 * len(tables)
    for tag, data in tables:
        font += tag + struct.pack(">III", 0, offset, len(data))
        offset += len(data)
    font += b"".join(data for _, data in tables)
    return font


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "fuzz/seeds/fuzz_font_file_names"
    os.makedirs(folder, exist_ok=True)
    for file_name, data in (("shared-names.ttf", shared_names()), ("long-mac-name.ttf", long_mac_name())):
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
