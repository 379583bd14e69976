/*
 * Writes big-endian TrueType structures into byte vectors. BuildNameTable places the record array
 * before its string storage. BuildFont wraps that table with an offset table, a two-entry
 * directory and a zeroed "head" table. BuildCollection writes a "ttcf" header with reserved offset
 * slots and patches each slot as its font is appended. It passes that position to BuildFont so
 * directory offsets count from the start of the collection. BuildCollectionOfFiles does the same
 * for existing files by shifting their directory offsets. Table checksums are always written as
 * zero.
 */
#include "OrbFramework/Renderer/Support/FontFileBuilder.h"

#include <fstream>
#include <iterator>
#include <tuple>
#include <stdexcept>

namespace OrbTest
{

namespace
{

// Only the low 16 bits are kept, high byte first: 0x1234 becomes 12 34.
void Put16(Bytes& out, uint32_t value)
{
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void Put32(Bytes& out, uint32_t value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

// Overwrites four bytes already in the vector; at + 3 must be in range, as operator[] does no
// check.
void Set32(Bytes& out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value >> 24);
    out[at + 1] = uint8_t(value >> 16);
    out[at + 2] = uint8_t(value >> 8);
    out[at + 3] = uint8_t(value);
}

// Uses at(), so reading past the end throws std::out_of_range instead of reading garbage.
uint32_t Get32(const Bytes& in, size_t at)
{
    return (uint32_t(in.at(at)) << 24) | (uint32_t(in.at(at + 1)) << 16) | (uint32_t(in.at(at + 2)) << 8) |
           in.at(at + 3);
}

uint16_t Get16(const Bytes& in, size_t at)
{
    return uint16_t((in.at(at) << 8) | in.at(at + 1));
}

// Name table format 0: version 0, record count, then the offset of the string storage. The header
// is 6 bytes and each record 12, so two records put the strings at 30.
Bytes BuildNameTable(const std::vector<NameRecord>& names)
{
    Bytes table;
    Put16(table, 0);
    Put16(table, uint32_t(names.size()));
    Put16(table, uint32_t(6 + names.size() * 12));
    Bytes strings;
    for (const NameRecord& name : names)
    {
        Put16(table, name.platform);
        Put16(table, name.encoding);
        Put16(table, name.language);
        Put16(table, name.nameId);
        // A shared record appends no text; its length and offset are written as given and may
        // point into other records' strings.
        if (name.sharedOffset >= 0)
        {
            Put16(table, name.sharedLength);
            Put16(table, uint32_t(name.sharedOffset));
            continue;
        }
        Put16(table, uint32_t(name.text.size()));
        // The string offset is relative to the start of the storage, which is its length before
        // this text is appended.
        Put16(table, uint32_t(strings.size()));
        strings.insert(strings.end(), name.text.begin(), name.text.end());
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

} // namespace

NameRecord WindowsName(uint16_t nameId, const std::u16string& text, uint16_t language)
{
    // Platform 3 with encoding 1.
    NameRecord record{3, 1, language, nameId, {}};
    // Each UTF-16 code unit is stored high byte first, so u"A" becomes 00 41.
    for (char16_t c : text)
        Put16(record.text, c);
    return record;
}

NameRecord MacName(uint16_t nameId, const std::string& text)
{
    return NameRecord{1, 0, 0, nameId, Bytes(text.begin(), text.end())};
}

Bytes BuildFont(const std::vector<NameRecord>& names, uint32_t base)
{
    // The "head" table is 54 zero bytes.
    const Bytes head(54, 0);
    const Bytes name = BuildNameTable(names);
    Bytes font;
    // Version 1.0, 2 tables, searchRange 32, entrySelector 1, rangeShift 0. These are the values
    // the format's formulas give for two tables: 16 × 2 = 32, log2 of 2 = 1, and 2 × 16 − 32 = 0.
    Put32(font, 0x00010000);
    Put16(font, 2);
    Put16(font, 32);
    Put16(font, 1);
    Put16(font, 0);
    // The tables follow the 12-byte offset table and two 16-byte directory entries, so "head"
    // starts at base + 44 and "name" at base + 98.
    const uint32_t headOffset = base + 12 + 2 * 16;
    const uint32_t nameOffset = headOffset + uint32_t(head.size());
    for (auto [tag, offset, length] :
         {std::tuple{"head", headOffset, head.size()}, std::tuple{"name", nameOffset, name.size()}})
    {
        font.insert(font.end(), tag, tag + 4);
        // Each directory entry is the tag, a zero checksum, the offset and the length.
        Put32(font, 0);
        Put32(font, offset);
        Put32(font, uint32_t(length));
    }
    font.insert(font.end(), head.begin(), head.end());
    font.insert(font.end(), name.begin(), name.end());
    return font;
}

Bytes BuildCollection(const std::vector<std::vector<NameRecord>>& fonts, uint32_t version)
{
    Bytes file;
    file.insert(file.end(), {'t', 't', 'c', 'f'});
    Put32(file, version);
    Put32(file, uint32_t(fonts.size()));
    // The per-font offset slots are zero for now, since a font's position is known only after the
    // earlier fonts are appended.
    const size_t offsetsAt = file.size();
    for (size_t i = 0; i < fonts.size(); ++i)
        Put32(file, 0);
    // A version 2 header adds three 32-bit fields after the offsets, written as zeros.
    if (version == 0x00020000)
        file.insert(file.end(), 12, 0);
    for (size_t i = 0; i < fonts.size(); ++i)
    {
        // With version 1, one font begins at 12 + 4 = 16, and that value goes both into its slot
        // and into its own directory offsets.
        const uint32_t base = uint32_t(file.size());
        Set32(file, offsetsAt + i * 4, base);
        const Bytes font = BuildFont(fonts[i], base);
        file.insert(file.end(), font.begin(), font.end());
    }
    return file;
}

Bytes BuildCollectionOfFiles(const std::vector<Bytes>& files)
{
    Bytes out;
    out.insert(out.end(), {'t', 't', 'c', 'f'});
    Put32(out, 0x00010000);
    Put32(out, uint32_t(files.size()));
    const size_t offsetsAt = out.size();
    for (size_t i = 0; i < files.size(); ++i)
        Put32(out, 0);
    for (size_t i = 0; i < files.size(); ++i)
    {
        // Pads to a 4-byte boundary so that each font begins aligned.
        while (out.size() % 4 != 0)
            out.push_back(0);
        const uint32_t base = uint32_t(out.size());
        Set32(out, offsetsAt + i * 4, base);
        // A copy, so that the caller's bytes keep their original offsets.
        Bytes font = files[i];
        // numTables sits at byte 4 of the offset table; the offset field of directory entry t is
        // at 12 + t × 16 + 8.
        const uint16_t tableCount = Get16(font, 4);
        // The whole file moves by base, so each table's offset moves by base as well.
        for (uint32_t t = 0; t < tableCount; ++t)
            Set32(font, 12 + t * 16 + 8, Get32(font, 12 + t * 16 + 8) + base);
        out.insert(out.end(), font.begin(), font.end());
    }
    return out;
}

Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Reads the whole file, as raw bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Checked after the write, so both a failed open and a failed write throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace OrbTest
