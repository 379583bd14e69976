#include "OrbFramework/System/Debug/DebugTextConversion_p.h"

#include "OrbFramework/Utilities/Storage/TextConversion.h"

namespace Orb::DebugText
{

std::string ToUTF8(std::u16string_view text)
{
    // At most three bytes for each UTF-16 unit (a surrogate pair takes four for two).
    std::string utf8(text.size() * 3, '\0');
    const char16_t* source = text.data();
    char* target = utf8.data();
    ConvertUTF16ToUTF8(&source, text.data() + text.size(), &target, utf8.data() + utf8.size(),
                       ConversionMode::Lenient);
    utf8.resize(static_cast<size_t>(target - utf8.data()));
    return utf8;
}

} // namespace Orb::DebugText
