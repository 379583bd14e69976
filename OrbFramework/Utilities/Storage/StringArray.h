// The framework's array of strings: the table of interned notification names is one, and splitting a
// string gives one. Elements are strings held by value; copies stored in the array share their
// characters with the string they were copied from, so an element's character pointer identifies it.
#pragma once

#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Storage/String.h"

namespace Orb
{

template <class C, class O> class StringArrayT : public Array<StringT<C, O>>
{
public:
    using StringType = StringT<C, O>;

    // Index of the first element equal to s, -1 when none. Case-sensitive: by code units (an element
    // sharing s's characters matches at once); otherwise after mapping both to lower case.
    int32_t Find(const StringType& s, bool caseSensitive) const
    {
        const uint32_t count = this->GetCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            const StringType& element = this->GetAt(i);
            if (caseSensitive ? element == s
                              : element.GetData() == s.GetData() || element.CompareNoCase(s) == 0)
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    // Index of the last element whose characters are at data, -1 when none: finds a text known to be
    // shared with an element.
    int32_t FindByData(const C* data) const
    {
        for (uint32_t i = this->GetCount(); i > 0; --i)
            if (this->GetAt(i - 1).GetData() == data)
                return static_cast<int32_t>(i - 1);
        return -1;
    }
};

using WStringArray = StringArrayT<char16_t, char>;
using NStringArray = StringArrayT<char, char16_t>;

} // namespace Orb
