// The user's language as a Windows-style language id (primary language in the low 10 bits, sub-language
// above), taken from the POSIX locale settings, so that the string tables pick the user's texts.
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform
{

// The language id of a locale name such as "de_DE.UTF-8", "zh_TW" or "C": 0x0409 (English, United
// States) for a name that is empty, "C", "POSIX" or of a language not known here.
uint16_t LanguageIdFromLocaleName(std::string_view localeName);

// The language id of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
uint16_t GetUserLanguageId();

} // namespace Platform
