// Reference-counted copy-on-write strings (transitional: the full string follows).
#pragma once

#include <string>

namespace Orb
{

template <class C, class O> class StringT
{
public:
    StringT() = default;
    StringT(const char* text)
    {
        for (; text != nullptr && *text != 0; ++text)
            mText.push_back(static_cast<C>(static_cast<unsigned char>(*text)));
    }
    virtual ~StringT() = default;
    const C* GetData() const { return mText.c_str(); }
    uint32_t GetLength() const { return static_cast<uint32_t>(mText.size()); }

private:
    std::basic_string<C> mText;
};

using WString = StringT<char16_t, char>;
using NString = StringT<char, char16_t>;

} // namespace Orb
