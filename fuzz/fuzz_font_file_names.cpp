// The reader of font files' naming tables on arbitrary bytes. It never reads outside the file, and
// every registration it returns names a family and a lower-case subfamily; a plain font file (not a
// "ttcf" collection) registers only its one font, at position 0. A read past the end stops the whole
// file: no read follows it. What a file yields stays within the
// reader's limits, however its names share or overlap their strings: no name takes more than
// kLongestFontNameBytes as the UTF-16 text it is held as.
#include "OrbFramework/Renderer/FontRenderer/FontFileNames.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// Checks every read against the file before handing it on, and that none follows a failed one.
class CheckedBytes : public Orb::IFontFileBytes
{
public:
    CheckedBytes(const uint8_t* data, size_t size) : mMemory(data, size), mSize(size) {}
    bool Read(uint64_t offset, void* out, uint32_t count) override
    {
        if (mPassedTheEnd)
            std::abort();
        const bool inside = offset <= mSize && count <= mSize - offset;
        const bool read = mMemory.Read(offset, out, count);
        if (read != inside)
            std::abort();
        mPassedTheEnd = !read;
        return read;
    }

private:
    Orb::FontFileMemory mMemory;
    size_t mSize;
    bool mPassedTheEnd = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckedBytes bytes(data, size);
    std::vector<Orb::FontFaceName> names;
    Orb::ReadFontFileNames(bytes, names);
    const bool collection = size >= 4 && std::memcmp(data, "ttcf", 4) == 0;
    if (names.size() > Orb::kMostRegistrationsPerFile)
        std::abort();
    for (const Orb::FontFaceName& name : names)
    {
        if (name.family.GetLength() * 2 > Orb::kLongestFontNameBytes ||
            name.subfamily.GetLength() * 2 > Orb::kLongestFontNameBytes)
            std::abort();
        if (name.family.IsEmpty() || name.subfamily.IsEmpty() ||
            !(name.subfamily == name.subfamily.ToLower()))
            std::abort();
        if (name.faceIndex < 0 || (!collection && name.faceIndex != 0))
            std::abort();
    }
    return 0;
}
