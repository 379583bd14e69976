// UTF-16 debug text as the UTF-8 bytes that the debug sinks carry.
#pragma once

#include <string>
#include <string_view>

namespace Orb::DebugText
{

std::string ToUTF8(std::u16string_view text);

} // namespace Orb::DebugText
