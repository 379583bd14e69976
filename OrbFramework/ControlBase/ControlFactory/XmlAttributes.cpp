#include "OrbFramework/ControlBase/ControlFactory/XmlAttributes.h"

namespace Orb
{

namespace
{

// Whether the UTF-8 name is the wide name. ASCII, as every name the readers ask for is, compares unit
// by unit; anything else compares as wide text.
bool IsName(const char* utf8, const char16_t* name)
{
    for (size_t i = 0;; ++i)
    {
        const auto unit = static_cast<unsigned char>(utf8[i]);
        if (unit >= 0x80 || name[i] >= 0x80)
            return WString(utf8) == name;
        if (unit != name[i])
            return false;
        if (unit == 0)
            return true;
    }
}

// Whether the UTF-8 name can be the wide name by its first unit: an ASCII first character must be the
// same byte. Most names an element is asked for are absent, and this is all that most comparisons
// with its attributes take.
bool CanBeName(const char* utf8, const char16_t* name)
{
    return name[0] >= 0x80 || static_cast<unsigned char>(utf8[0]) == name[0];
}

} // namespace

XmlAttributes::XmlAttributes(std::initializer_list<std::pair<WString, WString>> pairs)
{
    mOwned.reserve(pairs.size() * 2);
    for (const auto& [name, value] : pairs)
    {
        mOwned.emplace_back(name.ToUTF8().GetData());
        mOwned.emplace_back(value.ToUTF8().GetData());
    }
}

const char* XmlAttributes::Find(const char16_t* name) const
{
    if (mPairs != nullptr)
    {
        for (const char* const* pair = mPairs; pair[0] != nullptr; pair += 2)
            if (CanBeName(pair[0], name) && IsName(pair[0], name))
                return pair[1];
        return nullptr;
    }
    for (size_t i = 0; i + 1 < mOwned.size(); i += 2)
        if (IsName(mOwned[i].c_str(), name))
            return mOwned[i + 1].c_str();
    return nullptr;
}

} // namespace Orb
