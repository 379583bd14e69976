// One string table: localised texts by string ID, handed out by the control factory as a snapshot of
// one of its tables (application, framework or one control's texts). The same class carries a
// control's create parameters.
#pragma once

#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/Pair.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace Orb
{

using StringPair = Pair<WString, WString>;

// The order of WString's operator< (the UTF-16 code units), which also takes plain UTF-16 text: an ID
// given as text is looked up without making a string of it.
struct OrdinalIdLess
{
    using is_transparent = void;
    bool operator()(const WString& a, const WString& b) const { return a < b; }
    bool operator()(const WString& a, std::u16string_view b) const { return View(a) < b; }
    bool operator()(std::u16string_view a, const WString& b) const { return a < View(b); }

private:
    static std::u16string_view View(const WString& text) { return {text.GetData(), text.GetLength()}; }
};

// ID to text, ordered by the IDs' UTF-16 code units; IDs are case-sensitive.
using StringMap = std::map<WString, WString, OrdinalIdLess>;

class LStringTable : public virtual LRefCountedObject
{
public:
    LStringTable() = default;
    explicit LStringTable(StringMap strings) : mStrings(std::move(strings)) {}

    // true and the text when the ID is in the table; false with text unchanged otherwise.
    bool GetString(const char16_t* id, WString& text) const;
    // Empties pairs, then fills it with every (ID, text), sorted by ID. Returns 0.
    int32_t GetAllStrings(IArray<StringPair>& pairs) const;
    // Empties pairs, then fills it with the (ID, text) whose ID begins with prefix, sorted by ID. The
    // empty prefix selects every entry. Returns 0.
    int32_t GetStringsWithPrefix(const WString& prefix, IArray<StringPair>& pairs) const;
    // The entries of one key of a keyed family such as "CONTEXT_MENU1": the IDs that begin with the key
    // followed by ".", so that "CONTEXT_MENU1" does not take in "CONTEXT_MENU10.xx". Returns 0.
    int32_t GetStringsOfKey(const WString& key, IArray<StringPair>& pairs) const;
    // Adds (ID, text): 0; replaces the text of an existing ID: 1; an empty or null ID: E_INVALIDARG.
    int32_t SetString(const char16_t* id, const WString& text);

    uint32_t GetCount() const { return uint32_t(mStrings.size()); }
    const StringMap& GetStrings() const { return mStrings; }

private:
    StringMap mStrings;
};

} // namespace Orb
