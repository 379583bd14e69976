// The executable's version strings (company, product, product version, legal notice), read from the
// version block compiled into it. The block lists its translations (language id, code page) and one
// string table per translation; the one of the user's language is chosen. Built for each query and
// thrown away: nothing is cached.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Orb
{

class Version
{
public:
    struct Translation
    {
        uint16_t language = 0;
        uint16_t codePage = 0;
    };

    // The executable's own block, chosen for the user's language; throws (code 902) when the
    // executable has none.
    Version();
    // A block given as bytes, chosen for the given user and system languages (tests). Throws a runtime
    // error naming code 902 for an empty block, 901 for a malformed line, 900 for a block without
    // translations.
    Version(std::span<const uint8_t> block, uint16_t userLanguage, uint16_t systemLanguage);

    WString GetCompanyName() const { return GetValue("CompanyName"); }
    WString GetProductName() const { return GetValue("ProductName"); }
    WString GetProductVersion() const { return GetValue("ProductVersion"); }
    // The value of any key of the chosen table; empty when the key is missing.
    WString GetValue(const std::string& key) const;

    const Translation& GetTranslation() const { return mTranslation; }

    // The text of an error code: the framework's "EXCEPTION_ID" text once the application exists,
    // else the built-in one; its "%d" replaced by the code as text, never used as a format.
    static WString ErrorText(int32_t code);

private:
    void Parse(std::span<const uint8_t> block, uint16_t userLanguage, uint16_t systemLanguage);

    Translation mTranslation;
    // Table name ("000004b0") -> key -> value (UTF-8).
    std::map<std::string, std::map<std::string, std::string>> mTables;
};

// The text with its first "%d" replaced by the number: texts from string tables go through this, never
// through printf, so that another "%" sequence in them stays as it is.
WString ReplaceNumberPlaceholder(const WString& text, int32_t number);

} // namespace Orb
