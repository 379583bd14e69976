// Builds small TrueType files and collections in memory: an offset table, the table directory and a
// "name" table, or a collection of such fonts, or a collection made of real font files. Enough for
// the font file table's reader; the glyph tables of the rebuilt real files are kept byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrbTest
{

using Bytes = std::vector<uint8_t>;

struct NameRecord
{
    uint16_t platform = 3;
    uint16_t encoding = 1;
    uint16_t language = 0x0409;
    uint16_t nameId = 1;
    Bytes text; // as stored in the file
    // When 0 or more: the record stores no text of its own but names sharedLength bytes at this
    // offset of the table's strings (records may share or overlap their strings).
    int32_t sharedOffset = -1;
    uint16_t sharedLength = 0;
};

// A Windows-platform (3, US English) record of UTF-16 text stored big-endian.
NameRecord WindowsName(uint16_t nameId, const std::u16string& text, uint16_t language = 0x0409);
// A Macintosh-platform (1, English) record of single-byte text.
NameRecord MacName(uint16_t nameId, const std::string& text);

// A font with a dummy "head" table and a "name" table of the records, its tables placed as if the font
// started at base inside a larger file.
Bytes BuildFont(const std::vector<NameRecord>& names, uint32_t base = 0);
// A "ttcf" collection (version 1 or 2) of fonts built from the name lists.
Bytes BuildCollection(const std::vector<std::vector<NameRecord>>& fonts, uint32_t version = 0x00010000);
// A collection of whole font files (e.g. two installed TTFs), every table offset moved to its new place.
Bytes BuildCollectionOfFiles(const std::vector<Bytes>& files);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);

} // namespace OrbTest
