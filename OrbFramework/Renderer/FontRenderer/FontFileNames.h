// The reader of the naming tables of TrueType font files and collections: which family and style
// each font of a file declares. The font file table (LFontFileInfo) is built from what it returns.
// Font files come from folders anyone can write to, so every read is bounded by the file's length
// and a damaged file yields only what was read before the damage.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>
#include <vector>

namespace Orb
{

// Random access to the bytes of one font file.
class IFontFileBytes
{
public:
    virtual ~IFontFileBytes() = default;
    // Copies count bytes at offset; false when they do not all lie inside the file.
    virtual bool Read(uint64_t offset, void* out, uint32_t count) = 0;
};

// A font file's bytes held in memory (tests and the fuzz target).
class FontFileMemory : public IFontFileBytes
{
public:
    FontFileMemory(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Read(uint64_t offset, void* out, uint32_t count) override;

private:
    const uint8_t* mData;
    size_t mSize;
};

// One registration of a font: its family (name id 1), its subfamily (name id 2) in lower case, and
// the position of the font inside its file (0 for a plain font file; the collection index otherwise),
// which FreeType needs to open the right face of a collection.
struct FontFaceName
{
    WString family;
    WString subfamily;
    int32_t faceIndex = 0;
};

// What one file may cost in memory, whatever it holds. Real family and style names are a few dozen
// characters and a collection holds a few dozen fonts; a file of many long or overlapping names (the
// strings of a naming table may overlap freely) must not take more.
// Both byte limits count names as they are held, decoded: two bytes per UTF-16 unit. A Windows name
// is stored that way already; a Macintosh name takes one byte per character in the file and twice
// that once decoded, so it may be stored in at most half as many bytes.
// A name that would take more than this decoded is no name and is skipped unread.
inline constexpr uint32_t kLongestFontNameBytes = 512;
// The decoded bytes of the distinct names of one file (each string is decoded once); once they are
// spent, the file yields what was read before.
inline constexpr uint32_t kMostFontNameBytesPerFile = 256 * 1024;
// The registrations one file may append; the same registration is appended once.
inline constexpr uint32_t kMostRegistrationsPerFile = 1024;

// Reads every font of the file (one, or each font of a "ttcf" collection) and appends its
// registrations in file order, within the limits above. A font may register more than once (one
// pair of names per platform). A read past the end of the file stops the whole file: the fonts of a
// collection after the damaged one are not read (a collection's offset list that passes the end
// yields nothing); a font without a "name" table only is skipped.
void ReadFontFileNames(IFontFileBytes& bytes, std::vector<FontFaceName>& names);

// A Macintosh-platform name: bytes in Mac OS Roman.
WString DecodeMacRoman(const uint8_t* bytes, size_t count);

} // namespace Orb
