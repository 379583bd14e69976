/*
 * Reads the executable's version block: a text of "Key=Value" lines whose top-level "Translation"
 * list names (language, code page) pairs and whose "[name]" sections are string tables. Parse
 * fills every table and then picks one translation, and GetValue looks keys up in the table named
 * after that pick. Failures end in a runtime error carrying ErrorText's message and one of three
 * codes.
 */
#include "Panel/Application/Version.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/objectbase/Exception.h"
#include "Platform/Kernel/UserLocale.h"
#include "Platform/Resources/EmbeddedResources.h"

#include <cstdio>
#include <string_view>

namespace Orb
{

namespace
{
constexpr uint16_t kPrimaryLanguageMask = 0x3FF;
constexpr uint16_t kEnglish = 9;
// The language of a system without a locale of its own ("C").
constexpr uint16_t kSystemLanguage = 0x0409;

// Strips blanks, tabs and carriage returns at both ends; the carriage return goes because lines
// are split on '\n' alone, so "CompanyName=X\r\n" still gives the value "X".
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Exactly four hex digits of either case, so the result always fits in 16 bits: "04b0" gives
// 0x04B0. Any other length or character returns false and leaves value untouched.
bool ParseHex16(std::string_view text, uint16_t& value)
{
    if (text.size() != 4)
        return false;
    uint32_t result = 0;
    for (char c : text)
    {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        result = result * 16 + uint32_t(digit);
    }
    value = uint16_t(result);
    return true;
}

// Eight lower-case hex digits plus the terminator fill the nine chars: language 0x0409 and code
// page 0x04b0 give "040904b0".
std::string TableName(const Version::Translation& translation)
{
    char name[9];
    std::snprintf(name, sizeof name, "%04x%04x", translation.language, translation.codePage);
    return name;
}

// The message is ErrorText(code) as UTF-8, so it is the framework's text once an application
// exists.
[[noreturn]] void ThrowVersionError(const ThrowSite& site, int32_t code)
{
    ThrowRuntimeError(site, Version::ErrorText(code).ToUTF8().GetData());
}
} // namespace

// Only the first "%d" is replaced and a text without one comes back unchanged; the digits are
// ASCII, widened char by char. For example, 902 turns "(Error code = %d)" into "(Error code =
// 902)".
WString ReplaceNumberPlaceholder(const WString& text, int32_t number)
{
    std::u16string result(text.GetData(), text.GetLength());
    const size_t at = result.find(u"%d");
    if (at != std::u16string::npos)
    {
        const std::string digits = std::to_string(number);
        result.replace(at, 2, std::u16string(digits.begin(), digits.end()));
    }
    return WString(result.c_str());
}

WString Version::ErrorText(int32_t code)
{
    WString text(
        u"The application encountered problems during startup and will now close.  (Error code = %d)");
    if (LFrameworkApp* app = GetApplication())
        if (const RCPtr<LStringTable>& table = app->GetFrameworkStringTable())
            table->GetString(u"EXCEPTION_ID", text);
    return ReplaceNumberPlaceholder(text, code);
}

Version::Version()
{
    // The user's language comes from the locale, and the system language is always
    // kSystemLanguage.
    Parse(Platform::FindResource("VERSION", "VS_VERSION_INFO"), Platform::GetUserLanguageId(),
          kSystemLanguage);
}

Version::Version(std::span<const uint8_t> block, uint16_t userLanguage, uint16_t systemLanguage)
{
    Parse(block, userLanguage, systemLanguage);
}

void Version::Parse(std::span<const uint8_t> block, uint16_t userLanguage, uint16_t systemLanguage)
{
    if (block.empty())
        ThrowVersionError(ORB_THROW_SITE, 902);
    // "Translation=0000 04b0, 0409 04b0", then "[000004b0]" sections of "Key=Value" lines.
    std::vector<Translation> translations;
    std::string section;
    std::string_view rest(reinterpret_cast<const char*>(block.data()), block.size());
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        // The last line needs no '\n'; without one the rest becomes empty and the loop ends after
        // it.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[')
        {
            // "[" alone also fails here, since its last character is '['.
            if (line.back() != ']')
                ThrowVersionError(ORB_THROW_SITE, 901);
            section = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t equals = line.find('=');
        // A line with no '=' or with an embedded NUL is malformed (901).
        if (equals == std::string_view::npos || line.find('\0') != std::string_view::npos)
            ThrowVersionError(ORB_THROW_SITE, 901);
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        // Translation counts only before the first section; other top-level keys are dropped.
        if (section.empty() && key == "Translation")
        {
            std::string_view list = value;
            while (!list.empty())
            {
                const size_t comma = list.find(',');
                const std::string_view pair = Trim(list.substr(0, comma));
                // A trailing comma is harmless because the empty rest ends the loop, but an empty
                // pair such as ", 0409 04b0" has no blank and throws 901.
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
                const size_t blank = pair.find(' ');
                Translation translation;
                if (blank == std::string_view::npos ||
                    !ParseHex16(pair.substr(0, blank), translation.language) ||
                    !ParseHex16(Trim(pair.substr(blank + 1)), translation.codePage))
                    ThrowVersionError(ORB_THROW_SITE, 901);
                translations.push_back(translation);
            }
        }
        else if (!section.empty())
            mTables[section][std::string(key)] = std::string(value);
    }
    if (translations.empty())
        ThrowVersionError(ORB_THROW_SITE, 900);
    // The user's primary language, else the system's, else English, else the first entry.
    for (const uint16_t wanted : {uint16_t(userLanguage & kPrimaryLanguageMask),
                                  uint16_t(systemLanguage & kPrimaryLanguageMask), kEnglish})
        for (const Translation& translation : translations)
            if ((translation.language & kPrimaryLanguageMask) == wanted)
            {
                mTranslation = translation;
                return;
            }
    mTranslation = translations.front();
}

WString Version::GetValue(const std::string& key) const
{
    // A chosen translation without a matching section gives empty values for every key.
    const auto table = mTables.find(TableName(mTranslation));
    if (table == mTables.end())
        return WString();
    const auto value = table->second.find(key);
    return value == table->second.end() ? WString() : WString(value->second.c_str());
}

} // namespace Orb
