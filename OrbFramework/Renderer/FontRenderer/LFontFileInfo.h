// The font file table: the font files of the system's font folders by family and style, built from
// the naming tables of the files. It turns a font into a small face id for FreeType's cache manager
// and the id back into the file and face to open.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orb
{

class LFont;

// Where one style of a family lives: the file and, inside a collection, the font's position.
struct FontFileLocation
{
    WString path;
    int32_t faceIndex = 0;

    bool IsEmpty() const { return path.IsEmpty(); }
};

// One font family of the table.
class LFontFileInfo : public virtual LRefCountedObject
{
public:
    // The style slots, the LFont style values.
    enum Slot : int32_t
    {
        kRegular = 0,
        kBold = 1,
        kItalic = 2,
        kBoldItalic = 3,
        kSlotCount = 4
    };

    // Rebuilds the table from the system's font folders and empties the font map: 0, or E_FAIL when
    // the system has no font folder (the table then stays empty).
    static int32_t ScanFontFolder();
    // The same over the given folders (searched recursively): 0, or E_FAIL for an empty list.
    static int32_t ScanFontFolders(const std::vector<WString>& folders);
    // Registers the fonts of one file in the table; false when the file could not be read.
    static bool AddFontFile(const WString& path);
    // A new, empty entry appended to the table, its index set to its position.
    static RCPtr<LFontFileInfo> AddFamily();
    // Empties the table and the font map.
    static void Clear();

    // The face id of the font: entry index x 4 + style. A family missing from the table falls back to
    // the default face; when that is missing too, throws the runtime error of this function.
    static int32_t GetFileID(const ConstRCPtr<LFont>& font);
    // The same for a face name and style, without the font map. A style outside 0..3 is limited as
    // fonts limit theirs (LFont::LimitStyle).
    static int32_t GetFileID(const WString& face, int32_t style);
    // The path of a face id: empty for a negative id, an entry past the table or an empty slot.
    static WString GetFilePath(int32_t faceId);
    // The path and the face index inside the file.
    static FontFileLocation GetFileLocation(int32_t faceId);

    // Changes whenever the table is emptied or rebuilt, so that users of face ids (FreeType's cache
    // manager) know their ids may now name other files.
    static uint32_t GetTableGeneration();

    static int32_t GetFamilyCount();
    // The entry at index, null past the table.
    static RCPtr<LFontFileInfo> GetFamily(int32_t index);

    // Where the default face comes from: the application's system font face (the framework
    // application sets it at start-up). Without a provider, or when it answers an empty face,
    // fontconfig's sans-serif family is used. An empty function restores that.
    static void SetDefaultFaceProvider(std::function<WString()> provider);

    const WString& GetFamilyName() const { return mFamily; }
    void SetFamilyName(const WString& family) { mFamily = family; }
    const FontFileLocation& GetSlot(int32_t slot) const { return mSlots[slot & 3]; }
    void SetSlot(int32_t slot, const FontFileLocation& location) { mSlots[slot & 3] = location; }
    int32_t GetIndex() const { return mIndex; }

private:
    explicit LFontFileInfo(int32_t index) : mIndex(index) {}

    // Resolves the style to a slot of this entry, filling an empty slot with its substitute so that
    // the next lookup finds it directly. false when the style is outside 0..3 or the entry is empty.
    bool ResolveStyle(int32_t style);

    WString mFamily;
    FontFileLocation mSlots[kSlotCount];
    int32_t mIndex;
};

} // namespace Orb
