/*
 * Maps a POSIX locale name to a language id: the encoding and modifier are cut off, and the rest
 * is matched against a fixed table. The first entry that matches wins, which is why territory
 * entries come first. The user's language is read from the first locale variable that is set, with
 * English (United States) as the fallback.
 */
#include "Platform/Kernel/UserLocale.h"

#include <cstdlib>
#include <string>

namespace Platform
{

namespace
{
constexpr uint16_t kEnglishUnitedStates = 0x0409;

struct LocaleEntry
{
    std::string_view name; // language, or language_TERRITORY
    uint16_t id;
};

// Territory entries come first, so that a full name finds its own variant before its language.
constexpr LocaleEntry kLocales[] = {
    {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_MO", 0x1404}, {"zh_SG", 0x1004}, {"zh_CN", 0x0804},
    {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"de_AT", 0x0C07}, {"de_CH", 0x0807},
    {"fr_CA", 0x0C0C}, {"fr_BE", 0x080C}, {"fr_CH", 0x100C}, {"es_MX", 0x080A}, {"pt_BR", 0x0416},
    {"pt_PT", 0x0816}, {"zh", 0x0804},    {"en", 0x0409},    {"de", 0x0407},    {"fr", 0x040C},
    {"es", 0x0C0A},    {"it", 0x0410},    {"ja", 0x0411},    {"ko", 0x0412},    {"nl", 0x0413},
    {"pt", 0x0416},    {"ru", 0x0419},    {"sv", 0x041D},    {"pl", 0x0415},    {"da", 0x0406},
    {"fi", 0x040B},    {"nb", 0x0414},    {"no", 0x0414},    {"cs", 0x0405},    {"tr", 0x041F},
};
} // namespace

uint16_t LanguageIdFromLocaleName(std::string_view localeName)
{
    // "de_DE.UTF-8@euro": the encoding and the modifier say nothing about the language.
    const size_t cut = localeName.find_first_of(".@");
    if (cut != std::string_view::npos)
        localeName = localeName.substr(0, cut);
    for (const LocaleEntry& entry : kLocales)
    {
        // An exact match, such as "fr_CA.UTF-8" cut to "fr_CA", finds its territory entry before
        // the plain "fr" entry is reached.
        if (localeName == entry.name)
            return entry.id;
        // A two-letter entry also matches a name with a territory not in the table: "pt_AO"
        // reaches "pt". A name like "deu" matches nothing, because its third character must be
        // '_'.
        if (entry.name.size() == 2 && localeName.size() > 2 && localeName.substr(0, 2) == entry.name &&
            localeName[2] == '_')
            return entry.id;
    }
    // Empty, "C", "POSIX" and unknown names all fall through to here.
    return kEnglishUnitedStates;
}

uint16_t GetUserLanguageId()
{
    // Checked in order of precedence, so LC_ALL wins over LC_MESSAGES, which wins over LANG. An
    // LC_ALL of "C" answers the fallback without ever looking at LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return LanguageIdFromLocaleName(value);
    }
    return kEnglishUnitedStates;
}

} // namespace Platform
