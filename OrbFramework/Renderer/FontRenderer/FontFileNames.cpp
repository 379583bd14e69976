#include "OrbFramework/Renderer/FontRenderer/FontFileNames.h"

#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace Orb
{

namespace
{

constexpr uint32_t kCollectionTag = 0x74746366; // "ttcf"
constexpr uint32_t kCollectionVersion2 = 0x00020000;
constexpr uint16_t kPlatformMacintosh = 1;
constexpr uint16_t kPlatformWindows = 3;
constexpr uint16_t kLanguageMacEnglish = 0;
constexpr uint16_t kLanguageWindowsUSEnglish = 0x0409;
constexpr uint16_t kNameFamily = 1;
constexpr uint16_t kNameSubfamily = 2;

// The upper half of Mac OS Roman (0x80 to 0xFF); the lower half is ASCII.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Big-endian reads; false past the end of the file, and false once the file has cost more records
// than any real font file holds (a collection can list one damaged font many times over).
class BigEndianReader
{
public:
    explicit BigEndianReader(IFontFileBytes& bytes) : mBytes(bytes) {}

    // Counts one table or name record; false when the file's budget is spent.
    bool TakeRecord() { return mRecordBudget-- > 0; }

    bool U16(uint64_t offset, uint16_t& value)
    {
        uint8_t b[2];
        if (!mBytes.Read(offset, b, 2))
            return false;
        value = uint16_t((b[0] << 8) | b[1]);
        return true;
    }
    bool U32(uint64_t offset, uint32_t& value)
    {
        uint8_t b[4];
        if (!mBytes.Read(offset, b, 4))
            return false;
        value = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
        return true;
    }
    bool Bytes(uint64_t offset, std::vector<uint8_t>& out, uint32_t count)
    {
        out.resize(count);
        return count == 0 || mBytes.Read(offset, out.data(), count);
    }

private:
    IFontFileBytes& mBytes;
    int64_t mRecordBudget = int64_t(1) << 22;
};

// What the search of a font's table directory found.
enum class NameTable
{
    kFound,
    // The font has none (or an empty tag ended its directory): the font is skipped.
    kMissing,
    // The directory passes the end of the file, or the file's budget is spent: the file stops.
    kStop,
};

NameTable FindNameTable(BigEndianReader& reader, uint64_t fontOffset, uint32_t& tableOffset)
{
    uint16_t tableCount = 0;
    if (!reader.U16(fontOffset + 4, tableCount))
        return NameTable::kStop;
    for (uint32_t i = 0; i < tableCount; ++i)
    {
        if (!reader.TakeRecord())
            return NameTable::kStop;
        const uint64_t record = fontOffset + 12 + uint64_t(i) * 16;
        uint8_t tag[4];
        uint32_t offset = 0;
        std::vector<uint8_t> tagBytes;
        if (!reader.Bytes(record, tagBytes, 4) || !reader.U32(record + 8, offset))
            return NameTable::kStop;
        std::memcpy(tag, tagBytes.data(), 4);
        // A tag is text: it ends at its first zero byte, and an empty one ends the directory.
        if (tag[0] == 0)
            return NameTable::kMissing;
        char lower[5] = {};
        for (int k = 0; k < 4 && tag[k] != 0; ++k)
            lower[k] = char(tag[k] >= 'A' && tag[k] <= 'Z' ? tag[k] + ('a' - 'A') : tag[k]);
        if (std::strcmp(lower, "name") == 0)
        {
            tableOffset = offset;
            return NameTable::kFound;
        }
    }
    return NameTable::kMissing;
}

// The bytes a stored name takes once decoded to UTF-16: a Macintosh byte becomes one unit, two
// Windows bytes one unit (an odd last byte is dropped).
uint32_t DecodedBytes(bool macintosh, uint16_t storedBytes)
{
    return macintosh ? uint32_t(storedBytes) * 2 : uint32_t(storedBytes) & ~1u;
}

WString DecodeUTF16BigEndian(const std::vector<uint8_t>& bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(char16_t((bytes[i] << 8) | bytes[i + 1]));
    return WString(units.c_str(), uint32_t(units.size()));
}

// The names of one file: each stored string decoded once, and what the file may cost counted.
class FileNames
{
public:
    explicit FileNames(std::vector<FontFaceName>& names) : mNames(names) {}

    static constexpr int32_t kUnreadable = -1;
    static constexpr int32_t kSpent = -2;

    // The decoded string (and its lower-case form) of count bytes at offset: its position in the
    // file's strings, kUnreadable when it lies outside the file, kSpent when the file's name bytes
    // are spent.
    int32_t Decode(BigEndianReader& reader, bool macintosh, uint64_t offset, uint16_t count)
    {
        const Key key{macintosh, offset, count};
        if (const auto known = mPositions.find(key); known != mPositions.end())
            return known->second;
        const uint32_t decodedBytes = DecodedBytes(macintosh, count);
        if (decodedBytes > kMostFontNameBytesPerFile - mDecodedBytes)
            return kSpent;
        std::vector<uint8_t> bytes;
        if (!reader.Bytes(offset, bytes, count))
            return kUnreadable;
        mDecodedBytes += decodedBytes;
        mStrings.push_back(macintosh ? DecodeMacRoman(bytes.data(), bytes.size())
                                     : DecodeUTF16BigEndian(bytes));
        mLowered.emplace_back();
        const int32_t position = int32_t(mStrings.size() - 1);
        mPositions.emplace(key, position);
        return position;
    }
    const WString& Text(int32_t position) const { return mStrings[size_t(position)]; }
    const WString& Lowered(int32_t position)
    {
        WString& lowered = mLowered[size_t(position)];
        if (lowered.IsEmpty())
            lowered = mStrings[size_t(position)].ToLower();
        return lowered;
    }

    // Appends the registration unless the file made it before; false once the file has made as many
    // as it may.
    bool Register(int32_t family, int32_t subfamily, int32_t faceIndex)
    {
        if (!mRegistered.insert({family, subfamily, faceIndex}).second)
            return true;
        if (mRegistered.size() > kMostRegistrationsPerFile)
            return false;
        mNames.push_back(FontFaceName{Text(family), Lowered(subfamily), faceIndex});
        return true;
    }

private:
    using Key = std::tuple<bool, uint64_t, uint16_t>;

    std::vector<FontFaceName>& mNames;
    std::map<Key, int32_t> mPositions;
    std::vector<WString> mStrings;
    std::vector<WString> mLowered;
    uint32_t mDecodedBytes = 0;
    std::set<std::tuple<int32_t, int32_t, int32_t>> mRegistered;
};

// false when the file may yield no more names: a read passed its end, or its budget is spent.
bool ReadFont(BigEndianReader& reader, uint64_t fontOffset, int32_t faceIndex, FileNames& names)
{
    uint32_t nameTable = 0;
    const NameTable found = FindNameTable(reader, fontOffset, nameTable);
    if (found != NameTable::kFound)
        return found == NameTable::kMissing;
    uint16_t recordCount = 0;
    uint16_t stringOffset = 0;
    if (!reader.U16(uint64_t(nameTable) + 2, recordCount) ||
        !reader.U16(uint64_t(nameTable) + 4, stringOffset))
        return false;
    int32_t family = -1;
    int32_t subfamily = -1;
    for (uint32_t i = 0; i < recordCount; ++i)
    {
        if (!reader.TakeRecord())
            return false;
        const uint64_t record = uint64_t(nameTable) + 6 + uint64_t(i) * 12;
        uint16_t platform = 0, language = 0, nameId = 0, length = 0, offset = 0;
        if (!reader.U16(record, platform) || !reader.U16(record + 4, language) ||
            !reader.U16(record + 6, nameId) || !reader.U16(record + 8, length) ||
            !reader.U16(record + 10, offset))
            return false;
        const bool macEnglish = platform == kPlatformMacintosh && language == kLanguageMacEnglish;
        const bool windowsEnglish = platform == kPlatformWindows && language == kLanguageWindowsUSEnglish;
        if (!(macEnglish || windowsEnglish) || (nameId != kNameFamily && nameId != kNameSubfamily) ||
            DecodedBytes(macEnglish, length) > kLongestFontNameBytes)
            continue;
        const int32_t text =
            names.Decode(reader, macEnglish, uint64_t(nameTable) + stringOffset + offset, length);
        if (text < 0)
            return false;
        if (names.Text(text).IsEmpty())
            continue;
        if (nameId == kNameFamily && family < 0)
            family = text;
        else if (nameId == kNameSubfamily && subfamily < 0)
            subfamily = text;
        if (family >= 0 && subfamily >= 0)
        {
            if (!names.Register(family, subfamily, faceIndex))
                return false;
            family = subfamily = -1;
        }
    }
    return true;
}

} // namespace

bool FontFileMemory::Read(uint64_t offset, void* out, uint32_t count)
{
    if (offset > mSize || count > mSize - offset)
        return false;
    std::memcpy(out, mData + offset, count);
    return true;
}

WString DecodeMacRoman(const uint8_t* bytes, size_t count)
{
    std::u16string units;
    units.reserve(count);
    for (size_t i = 0; i < count; ++i)
        units.push_back(bytes[i] < 0x80 ? char16_t(bytes[i]) : kMacRomanHigh[bytes[i] - 0x80]);
    return WString(units.c_str(), uint32_t(units.size()));
}

void ReadFontFileNames(IFontFileBytes& bytes, std::vector<FontFaceName>& names)
{
    BigEndianReader reader(bytes);
    FileNames fileNames(names);
    uint32_t tag = 0;
    uint32_t fontCount = 0;
    if (!reader.U32(0, tag))
        return;
    if (tag != kCollectionTag)
    {
        ReadFont(reader, 0, 0, fileNames);
        return;
    }
    uint32_t version = 0;
    if (!reader.U32(4, version) || !reader.U32(8, fontCount))
        return;
    // The whole offset list, and a version 2 header's signature fields after it (read and not
    // used), must lie inside the file; the list is then read as it is walked, so that a large count
    // costs nothing up front.
    const uint64_t listEnd = 12 + uint64_t(fontCount) * 4;
    uint32_t unused = 0;
    std::vector<uint8_t> signature;
    if ((fontCount > 0 && !reader.U32(listEnd - 4, unused)) ||
        (version == kCollectionVersion2 && !reader.Bytes(listEnd, signature, 12)))
        return;
    for (uint32_t i = 0; i < fontCount; ++i)
    {
        uint32_t fontOffset = 0;
        if (!reader.TakeRecord() || !reader.U32(12 + uint64_t(i) * 4, fontOffset) ||
            !ReadFont(reader, fontOffset, int32_t(i), fileNames))
            return;
    }
}

} // namespace Orb
