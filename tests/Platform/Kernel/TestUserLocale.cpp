/*
 * Checks how locale names map to language ids and which environment variable picks the user's
 * language. By the table, any encoding or modifier after the name is ignored, and an unknown,
 * empty, "C" or "POSIX" name gives the en_US id.
 */
#include "Platform/Kernel/UserLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

TEST(UserLocale, LanguageIdOfLocaleNames)
{
    const struct
    {
        const char* name;
        uint16_t id;
    } cases[] = {
        {"de_DE.UTF-8", 0x0407},
        {"de_AT.UTF-8@euro", 0x0C07},
        {"en_US.UTF-8", 0x0409},
        {"en_GB", 0x0809},
        {"fr", 0x040C},
        {"ja_JP.eucJP", 0x0411},
        {"zh_TW.UTF-8", 0x0404},
        {"zh_HK", 0x0C04},
        {"zh_CN.GB18030", 0x0804},
        {"C", 0x0409},
        {"POSIX", 0x0409},
        {"", 0x0409},
        {"xx_YY", 0x0409},
        {"dex", 0x0409},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::LanguageIdFromLocaleName(c.name), c.id) << c.name;
}

TEST(UserLocale, FirstSetVariableDecides)
{
    // The three variables are saved and restored so the test leaves the process environment as it
    // found it.
    std::optional<std::string> saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i]))
            saved[i] = value;
    // An empty LC_ALL counts as unset, so LC_MESSAGES decides; once that is removed, LANG does.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Platform::GetUserLanguageId(), 0x0410);
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(Platform::GetUserLanguageId(), 0x0407);
    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}
