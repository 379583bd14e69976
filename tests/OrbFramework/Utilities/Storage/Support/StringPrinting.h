// Readable GoogleTest output for the framework's strings.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <ostream>
#include <string>

namespace Orb
{

// GoogleTest finds PrintTo by argument-dependent lookup in Orb, so failed comparisons show WString
// values as quoted UTF-8.
inline void PrintTo(const WString& text, std::ostream* stream)
{
    *stream << '"' << text.ToUTF8().GetData() << '"';
}

inline void PrintTo(const NString& text, std::ostream* stream)
{
    *stream << '"' << text.GetData() << '"';
}

} // namespace Orb

namespace OrbTest
{

// The length is passed explicitly, so zero units inside the text are kept in the copy.
inline std::u16string Units(const Orb::WString& text)
{
    return std::u16string(text.GetData(), text.GetLength());
}

inline std::string Bytes(const Orb::NString& text)
{
    return std::string(text.GetData(), text.GetLength());
}

} // namespace OrbTest
