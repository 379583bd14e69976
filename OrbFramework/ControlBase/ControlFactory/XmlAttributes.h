// The attributes of one skin or string-table element, as the parser hands them over.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Orb
{

// Names and values stay in the parser's UTF-8 and are read where they are: a reader converts only the
// value it asks for. Most attributes of an element are asked for once or not at all, and a wide copy
// of every name and value, sorted into a map, cost more than everything the reader does with them.
class XmlAttributes
{
public:
    XmlAttributes() = default;
    // Over the parser's list: name, value, name, value, ..., null. The list outlives this object.
    explicit XmlAttributes(const char* const* pairs) : mPairs(pairs) {}
    // Copies of the given names and values; of two with the same name the first counts.
    XmlAttributes(std::initializer_list<std::pair<WString, WString>> pairs);

    // The value of the attribute of that name (UTF-8, zero-terminated), compared unit by unit with the
    // name as a wide text; null when the element has none.
    const char* Find(const char16_t* name) const;

private:
    const char* const* mPairs = nullptr;
    // The copies: name, value, name, value, ...
    std::vector<std::string> mOwned;
};

} // namespace Orb
