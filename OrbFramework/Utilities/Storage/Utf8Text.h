// Text from bytes that ought to be UTF-8 but come from outside (names the system gives, a command line
// another process hands over): taken whole or refused, or taken whole with every byte that is not text
// replaced, never cut at the first fault as the string conversion does.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <string_view>

namespace Orb
{

// The bytes as text when they are well-formed UTF-8 holding no zero byte; otherwise false and text
// left empty.
bool TextFromUTF8(std::string_view bytes, WString& text);

// The bytes as text, each byte of an ill-formed sequence and each zero byte as U+FFFD.
WString TextFromUTF8Replacing(std::string_view bytes);

} // namespace Orb
