/*
 * Checks that Version reads a text block made of a Translation line and bracketed tables, and
 * picks one table by primary language: the user's first, then the system's, then English, else the
 * first entry listed. It checks that a missing key gives empty text, and that a broken block
 * throws std::runtime_error whose text carries an error code. It checks that a default-constructed
 * Version gives fixed program strings, and that ReplaceNumberPlaceholder substitutes a number for
 * the first "%d" only.
 */
#include "Panel/Application/Version.h"

#include "Panel/Application/Support/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Orb;
using EditorTest::Narrow;

namespace
{
// A non-owning view of the string's bytes, valid only while text lives; every caller passes a
// string that outlives the Version constructor call.
std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Two tables, so that the choice shows in the value read.
std::string Block(const std::string& translations)
{
    // Each table header is the language and code page of a Translation pair written together, so
    // "0409 04b0" selects [040904b0]; all four tables exist whatever the Translation line lists.
    return "Translation=" + translations +
           "\n[000004b0]\nProductName=Neutral\n[040704b0]\nProductName=Deutsch\n"
           "[040904b0]\nProductName=English\n[041104b0]\nProductName=Japanese\n";
}

// Constructs with English as both user and system language and returns the exception text, or "no
// error" when construction succeeds; only std::runtime_error is caught, so any other exception
// fails the test.
std::string ErrorOf(const std::string& block)
{
    try
    {
        Version version(Bytes(block), 0x0409, 0x0409);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "no error";
}
} // namespace

TEST(Version, ChoosesTheTranslationByPrimaryLanguage)
{
    struct Case
    {
        const char* translations;
        uint16_t user;
        uint16_t system;
        const char* expected;
    } cases[] = {
        // Only the neutral entry: chosen by the last rule on any system.
        {"0000 04b0", 0x0407, 0x0411, "Neutral"},
        // The user's language wins even when listed second, and a sub-language does not matter.
        {"0409 04b0, 0407 04b0", 0x0807, 0x0409, "Deutsch"},
        // Else the system's, else English, else the first entry.
        {"0409 04b0, 0411 04b0", 0x0407, 0x0411, "Japanese"},
        {"0411 04b0, 0409 04b0", 0x0407, 0x0410, "English"},
        {"0411 04b0, 0407 04b0", 0x040C, 0x0410, "Japanese"},
    };
    // In the second case the user's 0x0807 differs from the listed 0407 only in sub-language, so
    // Deutsch wins although 0409, the system's language, is listed first.
    for (const Case& c : cases)
    {
        const Version version(Bytes(Block(c.translations)), c.user, c.system);
        EXPECT_EQ(Narrow(version.GetProductName()), c.expected) << c.translations;
    }
}

TEST(Version, MissingKeyGivesEmptyText)
{
    // CompanyName appears in no table of Block, so both lookups exercise a missing key rather than
    // an empty value.
    const Version version(Bytes(Block("0409 04b0")), 0x0409, 0x0409);
    EXPECT_TRUE(version.GetValue("LegalCopyright").IsEmpty());
    EXPECT_TRUE(version.GetCompanyName().IsEmpty());
}

TEST(Version, BrokenBlocksNameTheirErrorCode)
{
    const struct
    {
        std::string block;
        const char* code;
    } cases[] = {
        {"", "(Error code = 902)"},
        {"[000004b0]\nProductName=x\n", "(Error code = 900)"},
        {"Translation=0000\n", "(Error code = 901)"},
        {"Translation=0000 04b0\n[000004b0\n", "(Error code = 901)"},
        {"Translation=0000 04b0\nno equals sign\n", "(Error code = 901)"},
    };
    // Every message must begin with "Runtime Error : " and contain its code: 902 for the empty
    // block, 900 without a Translation line, and 901 for a pair without code page, an unclosed
    // header or a line without "=".
    for (const auto& c : cases)
    {
        const std::string text = ErrorOf(c.block);
        EXPECT_EQ(text.rfind("Runtime Error : ", 0), 0u) << text;
        EXPECT_NE(text.find(c.code), std::string::npos) << text;
    }
}

TEST(Version, TheExecutablesStringsAreThePlatformsOnes)
{
    // The default constructor takes no bytes; its translation is language 0 with code page 0x04b0,
    // the neutral entry.
    const Version version;
    EXPECT_EQ(Narrow(version.GetCompanyName()), "Corvane");
    EXPECT_EQ(Narrow(version.GetProductName()), "Tavik Rededaze Program Editor");
    EXPECT_EQ(Narrow(version.GetProductVersion()), "1.0.2");
    EXPECT_EQ(Narrow(version.GetValue("LegalCopyright")), "Copyright (C) Corvane. All rights reserved.");
    EXPECT_EQ(version.GetTranslation().language, 0);
    EXPECT_EQ(version.GetTranslation().codePage, 0x04b0);
}

// A table text is never a printf format: only the first "%d" takes the number, anything else stays.
TEST(Version, NumberPlaceholderIsReplacedLiterally)
{
    const struct
    {
        const char16_t* text;
        const char* expected;
    } cases[] = {
        {u"Error %d", "Error 903"},
        {u"%s %n %d %d", "%s %n 903 %d"},
        {u"no placeholder %", "no placeholder %"},
        {u"", ""},
    };
    // The second case leaves %s and %n untouched and replaces only the first of two %d; text
    // without %d, including the empty string, comes back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(ReplaceNumberPlaceholder(WString(c.text), 903)), c.expected);
}
