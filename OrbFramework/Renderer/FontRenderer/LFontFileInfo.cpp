/*
 * Builds and queries the process-wide font file table. ScanFontFolders empties the table and bumps
 * its generation, then lists the font files and passes each to AddFontFile. AddFontFile reads the
 * naming tables of a file and stores each file and face in the style slot of its family's entry.
 * GetFileID turns a font, or a face name and style, into entry index × 4 + style, falling back to
 * the default face. GetFileLocation reverses that id. The font map caches font-to-entry lookups
 * and is emptied together with the table, so ids from before a Clear may name other files.
 */
#include "OrbFramework/Renderer/FontRenderer/LFontFileInfo.h"

#include "OrbFramework/Renderer/FontRenderer/FontFileInfoGlobals_p.h"
#include "OrbFramework/Renderer/FontRenderer/FontFileNames.h"
#include "OrbFramework/Renderer/FontRenderer/FontFolders.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/Utilities/Storage/File.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <climits>

namespace Orb
{

namespace
{

// A font file read through the framework's file object; a failed read ends the file.
class FontFileOnDisk : public IFontFileBytes
{
public:
    explicit FontFileOnDisk(const WString& path) : mFile(path, WString(), File::FileRead) {}

    bool IsOpen() const { return mFile.IsOpen(); }

    bool Read(uint64_t offset, void* out, uint32_t count) override
    {
        // File::Read takes 32-bit signed values, and larger values would wrap when cast, so such
        // reads are reported as failed.
        if (offset > uint64_t(INT32_MAX) || count > uint32_t(INT32_MAX))
            return false;
        try
        {
            // A short read counts as a failure, and per IFontFileBytes that ends the reading of
            // the file.
            return mFile.Read(out, count, int32_t(offset)) == int32_t(count);
        }
        catch (const std::exception&)
        {
            return false;
        }
    }

private:
    File mFile;
};

// Subfamilies arrive in lower case, and only these three exact names select a slot. Any other
// name, such as "regular" or "light", goes to the regular slot.
int32_t SlotOfSubfamily(const WString& subfamily)
{
    if (subfamily == u"bold")
        return LFontFileInfo::kBold;
    if (subfamily == u"italic")
        return LFontFileInfo::kItalic;
    if (subfamily == u"bold italic")
        return LFontFileInfo::kBoldItalic;
    return LFontFileInfo::kRegular;
}

// The last entry of that family (case-sensitive), or null.
RCPtr<LFontFileInfo> FindFamily(const WString& family)
{
    FontFileTable& table = GetFontFileTable();
    // Counting down in int32_t lets the loop end at -1. Since AddFontFile reuses an existing
    // entry, each family normally has one entry.
    for (int32_t i = int32_t(table.GetCount()) - 1; i >= 0; --i)
    {
        const RCPtr<LFontFileInfo>& entry = table.GetAt(uint32_t(i));
        if (entry && entry->GetFamilyName() == family)
            return entry;
    }
    return nullptr;
}

// A function-local static is constructed on first use, so it is ready whenever the provider is
// set.
std::function<WString()>& DefaultFaceProvider()
{
    // Set once by the application at start-up; part of the font file table's globals.
    static std::function<WString()> provider;
    return provider;
}

WString GetDefaultFace()
{
    // An unset provider or an empty answer falls through to fontconfig's family.
    if (const std::function<WString()>& provider = DefaultFaceProvider())
        if (WString face = provider(); !face.IsEmpty())
            return face;
    // Asking fontconfig loads its whole configuration: once is enough.
    static const WString systemFace = GetSystemSansSerifFace();
    return systemFace;
}

// The entry of the face, else the entry of the default face, else null.
RCPtr<LFontFileInfo> FindFamilyOrDefault(const WString& face)
{
    RCPtr<LFontFileInfo> entry = FindFamily(face);
    // Null only when neither the face nor the default face is in the table; both GetFileID
    // overloads then throw.
    return entry ? entry : FindFamily(GetDefaultFace());
}

} // namespace

int32_t LFontFileInfo::ScanFontFolder()
{
    return ScanFontFolders(GetSystemFontFolders());
}

int32_t LFontFileInfo::ScanFontFolders(const std::vector<WString>& folders)
{
    // Clear runs before the check, so an empty folder list still leaves an empty table and a new
    // generation.
    Clear();
    if (folders.empty())
        return E_FAIL;
    // Collections follow the plain files, and SetSlot overwrites. A family style found in both
    // "X-Bold.ttf" and "X.ttc" ends up in the collection's face.
    for (const WString& path : ListFontFiles(folders))
        AddFontFile(path);
    return S_OK;
}

bool LFontFileInfo::AddFontFile(const WString& path)
{
    FontFileOnDisk file(path);
    // An unopenable file leaves the table untouched. ScanFontFolders ignores the result.
    if (!file.IsOpen())
        return false;
    std::vector<FontFaceName> names;
    ReadFontFileNames(file, names);
    for (const FontFaceName& name : names)
    {
        // Registrations of one family from several files share one entry, and the last file read
        // for a style wins its slot.
        RCPtr<LFontFileInfo> entry = FindFamily(name.family);
        if (!entry)
        {
            entry = AddFamily();
            entry->SetFamilyName(name.family);
        }
        entry->SetSlot(SlotOfSubfamily(name.subfamily), FontFileLocation{path, name.faceIndex});
    }
    return true;
}

RCPtr<LFontFileInfo> LFontFileInfo::AddFamily()
{
    FontFileTable& table = GetFontFileTable();
    // The entry's index is its table position and forms part of every face id. Entries are
    // therefore only appended, and are removed all at once by Clear.
    RCPtr<LFontFileInfo> entry(new LFontFileInfo(int32_t(table.GetCount())));
    table.Append(entry);
    return entry;
}

static uint32_t& TableGeneration()
{
    // Part of the font file table's globals: counts its rebuilds.
    static uint32_t generation = 0;
    return generation;
}

void LFontFileInfo::Clear()
{
    // The generation changes before the emptying, so holders of old ids (the FreeType cache) can
    // notice. The map goes too, since it points at the old entries.
    ++TableGeneration();
    GetFontFileMap().Clear();
    GetFontFileTable().Clear();
}

bool LFontFileInfo::ResolveStyle(int32_t style)
{
    // Per style, the slots to try in order; the first filled one also fills the asked slot.
    static constexpr int32_t kOrder[kSlotCount][kSlotCount] = {
        {kRegular, kBold, kItalic, kBoldItalic},
        {kBold, kBoldItalic, kRegular, kItalic},
        {kItalic, kBoldItalic, kRegular, kBold},
        {kBoldItalic, kBold, kItalic, kRegular},
    };
    if (style < 0 || style >= kSlotCount)
        return false;
    for (int32_t slot : kOrder[style])
    {
        if (!mSlots[slot].IsEmpty())
        {
            // GetFileLocation reads exactly slot id & 3, so the asked slot must hold the
            // substitute for the id to open a file.
            if (slot != style)
                mSlots[style] = mSlots[slot];
            return true;
        }
    }
    // With all four slots empty, callers still return an id, and GetFileLocation gives an empty
    // location for it.
    return false;
}

int32_t LFontFileInfo::GetFileID(const ConstRCPtr<LFont>& font)
{
    if (!font)
        ORB_THROW_RUNTIME_ERROR();
    FontFileMap& map = GetFontFileMap();
    RCPtr<LFontFileInfo> entry = map.Lookup(font);
    if (!entry)
    {
        entry = FindFamilyOrDefault(font->GetFace());
        if (!entry)
            ORB_THROW_RUNTIME_ERROR();
        map.Insert(font, entry);
    }
    // The limited style both selects the slot and fills the id's low two bits. For example, entry
    // 5 with bold (1) gives 21, and 21 / 4 = 5 and 21 & 3 = 1 lead back to it.
    const int32_t style = LFont::LimitStyle(font->GetStyle());
    entry->ResolveStyle(style);
    return entry->GetIndex() * 4 + style;
}

int32_t LFontFileInfo::GetFileID(const WString& face, int32_t requestedStyle)
{
    // The id holds the style in two bits: anything more would name another family's file.
    const int32_t style = LFont::LimitStyle(requestedStyle);
    RCPtr<LFontFileInfo> entry = FindFamilyOrDefault(face);
    if (!entry)
        ORB_THROW_RUNTIME_ERROR();
    entry->ResolveStyle(style);
    return entry->GetIndex() * 4 + style;
}

FontFileLocation LFontFileInfo::GetFileLocation(int32_t faceId)
{
    FontFileTable& table = GetFontFileTable();
    // Negative ids are rejected first, so the division cannot round a negative id toward entry 0.
    if (faceId < 0 || faceId / 4 >= int32_t(table.GetCount()))
        return FontFileLocation{};
    const RCPtr<LFontFileInfo>& entry = table.GetAt(uint32_t(faceId / 4));
    return entry ? entry->GetSlot(faceId & 3) : FontFileLocation{};
}

WString LFontFileInfo::GetFilePath(int32_t faceId)
{
    return GetFileLocation(faceId).path;
}

uint32_t LFontFileInfo::GetTableGeneration()
{
    return TableGeneration();
}

int32_t LFontFileInfo::GetFamilyCount()
{
    return int32_t(GetFontFileTable().GetCount());
}

RCPtr<LFontFileInfo> LFontFileInfo::GetFamily(int32_t index)
{
    FontFileTable& table = GetFontFileTable();
    if (index < 0 || index >= int32_t(table.GetCount()))
        return nullptr;
    return table.GetAt(uint32_t(index));
}

void LFontFileInfo::SetDefaultFaceProvider(std::function<WString()> provider)
{
    // An empty function tests false in GetDefaultFace, which restores the fontconfig fallback.
    DefaultFaceProvider() = std::move(provider);
}

} // namespace Orb
