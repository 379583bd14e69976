/*
 * Tests case mapping of single UTF-16 units, whole-string ToUpper and ToLower, and CompareNoCase
 * for wide and narrow text. The unit table includes mappings that go one way only, mappings that
 * cross into another block, and units with no one-unit counterpart, which map to themselves. The
 * string tests show that each unit is mapped on its own, that a surrogate pair stays unchanged,
 * and that the source string is not modified.
 */
#include "OrbFramework/Utilities/Storage/StringCase.h"
#include "OrbFramework/Utilities/Storage/String.h"

#include "Support/StringPrinting.h"

#include <gtest/gtest.h>

#include <vector>

using Orb::WString;
using OrbTest::Units;

TEST(StringCase, SimpleMappingOfSingleUnits)
{
    // One unit with the results expected from ToLowerUnit and ToUpperUnit; an entry equal to the
    // unit means no change.
    struct Case
    {
        char16_t unit;
        char16_t lower;
        char16_t upper;
    };
    const std::vector<Case> cases = {
        {u'A', u'a', u'A'},
        {u'z', u'z', u'Z'},
        {u'0', u'0', u'0'},
        {u'\u00C9', u'\u00E9', u'\u00C9'}, // É
        {u'\u00FF', u'\u00FF', u'\u0178'}, // ÿ upper is Ÿ
        {u'\u00DF', u'\u00DF', u'\u00DF'}, // ß has no single-unit upper case
        {u'\u0130', u'i', u'\u0130'},      // İ lower is plain i
        {u'\u0131', u'\u0131', u'I'},      // dotless ı upper is I
        {u'\u03A3', u'\u03C3', u'\u03A3'}, // Σ
        {u'\u03C2', u'\u03C2', u'\u03A3'}, // final ς
        {u'\u0416', u'\u0436', u'\u0416'}, // Ж
        {u'\u2126', u'\u03C9', u'\u2126'}, // Ohm sign lower is ω
        {u'\u1E9E', u'\u00DF', u'\u1E9E'}, // capital sharp s
        {u'\uFF21', u'\uFF41', u'\uFF21'}, // fullwidth A
        {u'\u0101', u'\u0101', u'\u0100'}, // ā: inside a run of pairs
        {u'\u0100', u'\u0101', u'\u0100'},
        {char16_t(0xD801), char16_t(0xD801), char16_t(0xD801)}, // surrogates stay as they are
        {char16_t(0xDC00), char16_t(0xDC00), char16_t(0xDC00)},
        {u'\u4E2D', u'\u4E2D', u'\u4E2D'},
    };
    // Both directions are checked for each unit; the hex code in the message identifies a failing
    // entry.
    for (const auto& c : cases)
    {
        EXPECT_EQ(Orb::ToLowerUnit(c.unit), c.lower) << std::hex << int(c.unit);
        EXPECT_EQ(Orb::ToUpperUnit(c.unit), c.upper) << std::hex << int(c.unit);
    }
}

TEST(StringCase, StringsMapEveryUnitAndKeepPairs)
{
    // "ß" has no one-unit capital, so ToUpper leaves it while the other letters change.
    EXPECT_EQ(Units(WString(u"Grüße, ÅNGSTRÖM").ToUpper()), u"GRÜßE, ÅNGSTRÖM");
    EXPECT_EQ(Units(WString(u"Grüße, ÅNGSTRÖM").ToLower()), u"grüße, ångström");
    // The letter outside the basic plane is stored as two surrogate units, and the mapping skips
    // both, so it stays as it is.
    EXPECT_EQ(Units(WString(u"\U00010400x").ToLower()), u"\U00010400x") << "units of a pair are not mapped";
    const WString original(u"MiXeD");
    // ToLower returns a new string; the next check shows that the original keeps its mixed case.
    const WString lower = original.ToLower();
    EXPECT_EQ(Units(original), u"MiXeD");
    EXPECT_EQ(Units(lower), u"mixed");
}

TEST(StringCase, CompareNoCase)
{
    // The result has the sign of an ordinary comparison after folding, and with an equal prefix
    // the longer text compares greater.
    EXPECT_EQ(Orb::CompareNoCase(u"Hello", u"hELLO"), 0);
    EXPECT_LT(Orb::CompareNoCase(u"abc", u"ABD"), 0);
    EXPECT_GT(Orb::CompareNoCase(u"abcd", u"ABC"), 0);
    EXPECT_EQ(Orb::CompareNoCase(u"\u00C9t\u00C9", u"\u00E9t\u00E9"), 0);
    // A null pointer compares equal to an empty string instead of being rejected.
    EXPECT_EQ(Orb::CompareNoCase(static_cast<const char16_t*>(nullptr), u""), 0);
    EXPECT_EQ(Orb::CompareNoCase("ABC", "abc"), 0);
    // The narrow overload folds only ASCII letters, so the two UTF-8 forms of É and é still
    // differ.
    EXPECT_NE(Orb::CompareNoCase("\xC3\x89", "\xC3\xA9"), 0) << "narrow text maps ASCII only";
}
