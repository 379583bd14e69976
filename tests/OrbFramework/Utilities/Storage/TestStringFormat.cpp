/*
 * Tests printf-style formatting and the number conversions of the string classes. Orb::Format and
 * the static Format members follow the Windows conventions: in wide text %s takes wide text and %S
 * narrow UTF-8, long is 32 bits, and the I, I32 and I64 size prefixes are accepted. Output is
 * capped at 16383 units; the cap never cuts a surrogate pair or a UTF-8 sequence. Number texts
 * ignore the thread's locale, and %n writes nothing. FixedPointToString, DoubleToString, ToInt and
 * ToFloat are checked on edge values, including overflow, empty text and trailing junk.
 */
#include "OrbFramework/Utilities/Storage/String.h"

#include "Support/StringPrinting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <locale.h>
#include <string>
#include <vector>

using Orb::NString;
using Orb::WString;
using OrbTest::Bytes;
using OrbTest::Units;

TEST(Format, WideConversionsFollowTheWindowsConventions)
{
    const WString wideArgument(u"wide");
    EXPECT_EQ(Units(Orb::Format(u"K%d", 3)), u"K3");
    EXPECT_EQ(Units(Orb::Format(u"failed with error %d: %s.", -5, wideArgument.GetData())),
              u"failed with error -5: wide.");
    // %S, %hs, %ls and %ws choose the argument's width explicitly; the narrow argument "n\xC3\xA9"
    // is read as UTF-8 and comes out as "né".
    EXPECT_EQ(Units(Orb::Format(u"[%S|%hs|%ls|%ws]", "n\xC3\xA9", "h", u"l", u"w")), u"[n\u00E9|h|l|w]");
    // %c takes a wide unit and %C takes a narrow char; %hc and %lc name the width directly.
    EXPECT_EQ(Units(Orb::Format(u"%c%C%hc%lc", u'\u00E9', 'b', 'c', u'd')), u"\u00E9bcd");
    EXPECT_EQ(Units(Orb::Format(u"%5s|%-5s|%.2s", u"ab", u"cd", u"xyz")), u"   ab|cd   |xy");
    // A null string argument prints as "(null)".
    EXPECT_EQ(Units(Orb::Format(u"%s", static_cast<const char16_t*>(nullptr))), u"(null)");
    // "%%" gives one percent sign; an unknown conversion such as %q is copied with its percent
    // sign and reads no argument.
    EXPECT_EQ(Units(Orb::Format(u"100%% %q")), u"100% %q") << "not a conversion: written as it stands";
    // A lone percent sign at the end of the format produces nothing.
    EXPECT_EQ(Units(Orb::Format(u"%")), u"");
    // Units whose low byte is an ASCII conversion letter are not conversions either, and read nothing.
    EXPECT_EQ(Units(Orb::Format(u"%\u0164|%\u0173|%5\u0125|%d", 7)), u"%\u0164|%\u0173|%5\u0125|7");
}

TEST(Format, NarrowConversionsMirrorTheWideOnes)
{
    // In narrow formatting %S and %ls take wide text and write it as UTF-8.
    EXPECT_EQ(Bytes(Orb::Format("%s %S %ls", "a", u"\u00E9", u"c")), "a \xC3\xA9 c");
    EXPECT_EQ(Bytes(Orb::Format("%c%lc", 'x', u'\u20AC')), "x\xE2\x82\xAC");
}

TEST(Format, IntegerSizesReadTheRightArguments)
{
    struct Case
    {
        WString text;
        const char16_t* expected;
    };
    const std::vector<Case> cases = {
        {Orb::Format(u"%ld %lu", INT32_MIN, UINT32_MAX), u"-2147483648 4294967295"}, // long is 32 bits
        {Orb::Format(u"%lld %I64d", INT64_MIN, int64_t(1) << 40), u"-9223372036854775808 1099511627776"},
        {Orb::Format(u"%zu %Iu", size_t(1) << 33, size_t(7)), u"8589934592 7"},
        {Orb::Format(u"%hd %hhd %hu", 70000, 300, 70000), u"4464 44 4464"},
        {Orb::Format(u"%X %x %#x %o", 0xABCDu, 255u, 255u, 8u), u"ABCD ff 0xff 10"},
        {Orb::Format(u"%08.3d|%-6d|%+d|% d", 42, 7, 5, 5), u"     042|7     |+5| 5"},
        {Orb::Format(u"%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 3), u"   1|2  |003"},
        {Orb::Format(u"%*d", -4, 9), u"9   "},
        {Orb::Format(u"%I32d %u", -1, 1u), u"-1 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Units(c.text), c.expected);
}

TEST(Format, FloatingPointAlwaysWithAPoint)
{
    EXPECT_EQ(Units(Orb::Format(u"%lf", 2.5)), u"2.500000");
    // %0.0f turns 2.5 into "2", the even neighbour.
    EXPECT_EQ(Units(Orb::Format(u"%.2f %e %g %0.0f", 3.14159, 1500.0, 0.5, 2.5)), u"3.14 1.500000e+03 0.5 2");
    // The same rounding gives "-1.2" for -1.25 with one decimal.
    EXPECT_EQ(Units(Orb::Format(u"%8.1f|", -1.25)), u"    -1.2|");
    EXPECT_EQ(Units(Orb::Format(u"%Lf", 1.5L)), u"1.500000");
}

TEST(Format, ProcessLocaleDoesNotChangeNumberTexts)
{
    // A process locale with a decimal comma must not leak into the texts.
    locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (comma == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    const locale_t previous = uselocale(comma);
    const WString text = Orb::Format(u"%.1f", 1.5);
    const double parsed = WString(u"2.25").ToFloat();
    // The previous locale is restored and the new one freed before any check, so the rest of the
    // suite does not run with the comma locale.
    uselocale(previous);
    freelocale(comma);
    EXPECT_EQ(Units(text), u"1.5");
    EXPECT_EQ(parsed, 2.25);
}

TEST(Format, OutputStopsAt16383UnitsWithoutOverrunning)
{
    const std::u16string longText(20000, u'x');
    const WString text = Orb::Format(u"%s", longText.c_str());
    // Each of these outputs would be longer than the cap: a long argument, a huge width, a huge
    // precision, or several arguments that only exceed it together.
    EXPECT_EQ(text.GetLength(), 16383u);
    const WString padded = Orb::Format(u"ab%99999dcd", 1);
    EXPECT_EQ(padded.GetLength(), 16383u);
    // The text is cut at the end, so the leading "ab" survives the oversized width.
    EXPECT_EQ(padded.GetData()[0], u'a');
    const WString precise = Orb::Format(u"%.99999f", 1.0);
    EXPECT_EQ(precise.GetLength(), 16383u);
    const WString manyPieces = Orb::Format(u"%s%s%s", longText.c_str(), longText.c_str(), longText.c_str());
    EXPECT_EQ(manyPieces.GetLength(), 16383u);
    // A pair is never cut in half: the high half alone is dropped.
    std::u16string pairs(16382, u'x');
    pairs += u"\U0001F3B9";
    // 16382 units plus a pair would need 16384, so only the high half would fit; it is dropped,
    // leaving 16382.
    EXPECT_EQ(Orb::Format(u"%s", pairs.c_str()).GetLength(), 16382u);
    std::string narrowLong(16382, 'y');
    narrowLong += "\xE2\x82\xAC";
    // Only one byte of the three-byte euro sequence would fit after 16382 bytes, so the whole
    // sequence is left out.
    EXPECT_EQ(Orb::Format("%s", narrowLong.c_str()).GetLength(), 16382u) << "no cut UTF-8 sequence either";
}

TEST(Format, PercentNWritesNothing)
{
    int written = 12345;
    // %n still consumes its pointer argument but does not write through it, so the variable keeps
    // 12345.
    EXPECT_EQ(Units(Orb::Format(u"ab%ncd", &written)), u"abcd");
    EXPECT_EQ(written, 12345);
}

TEST(Format, MemberFormIsTheSame)
{
    EXPECT_EQ(Units(WString::Format(u"%d-%s", 1, u"x")), u"1-x");
    EXPECT_EQ(Bytes(NString::Format("%d-%s", 1, "x")), "1-x");
}

TEST(FixedPointToString, PointBeforeTheLastDigitsAndSignFirst)
{
    struct Case
    {
        int32_t value;
        int32_t decimals;
        const char16_t* expected;
    };
    // The point goes before the last decimals digits with no leading zero (5 with 2 gives ".05");
    // decimals of zero or below give the plain integer, and the sign comes before the point.
    const std::vector<Case> cases = {
        {1234, 2, u"12.34"},   {5, 2, u".05"},
        {7, 0, u"7"},          {7, -3, u"7"},
        {123, 3, u".123"},     {0, 1, u".0"},
        {-1234, 2, u"-12.34"}, {-5, 2, u"-.05"},
        {-7, 0, u"-7"},        {INT32_MIN, 3, u"-2147483.648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Units(Orb::FixedPointToString(c.value, c.decimals)), c.expected)
            << c.value << ", " << c.decimals;
    EXPECT_EQ(Units(Orb::UnsignedFixedPointToString(4294967295u, 4)), u"429496.7295");
    // A huge decimals count yields at most 16383 digits after the point, so the length is 16384.
    EXPECT_EQ(Orb::FixedPointToString(1, INT32_MAX).GetLength(), 16384u)
        << "a point and at most 16383 digits";
}

TEST(DoubleToString, DecimalsBuildTheFormat)
{
    // A negative decimals count gives the default six digits of %f; any other count fixes the
    // digits after the point.
    EXPECT_EQ(Units(Orb::DoubleToString(2.5, -1)), u"2.500000");
    EXPECT_EQ(Units(Orb::DoubleToString(2.5, 2)), u"2.50");
    EXPECT_EQ(Units(Orb::DoubleToString(2.5, 0)), u"2");
    EXPECT_EQ(Units(Orb::DoubleToString(-0.125, 3)), u"-0.125");
    // 1e300 with 100000 decimals stays within the 16383-unit cap.
    EXPECT_LE(Orb::DoubleToString(1e300, 100000).GetLength(), 16383u);
}

TEST(StringNumbers, ToIntFollowsTheCRuntimeRules)
{
    struct Case
    {
        const char16_t* text;
        int32_t expected;
    };
    // Leading blanks and one sign are skipped and parsing stops at the first non-digit; a space
    // after the sign gives 0, and values out of range clamp to INT32_MAX or INT32_MIN.
    const std::vector<Case> cases = {
        {u"42", 42},
        {u"  \t-17abc", -17},
        {u"+8", 8},
        {u"x1", 0},
        {u"", 0},
        {u"- 1", 0},
        {u"99999999999", INT32_MAX},
        {u"-99999999999", INT32_MIN},
        {u"-2147483648", INT32_MIN},
        {u"2147483647", INT32_MAX},
        {u"12\u00E934", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WString(c.text).ToInt(), c.expected) << testing::PrintToString(WString(c.text));
    EXPECT_EQ(NString(" 31 ").ToInt(), 31);
}

TEST(StringNumbers, ToFloatParsesThePrefix)
{
    EXPECT_DOUBLE_EQ(WString(u" 2.5kg").ToFloat(), 2.5);
    EXPECT_DOUBLE_EQ(WString(u"-1e3").ToFloat(), -1000.0);
    EXPECT_DOUBLE_EQ(WString(u".5").ToFloat(), 0.5);
    EXPECT_EQ(WString(u"abc").ToFloat(), 0.0);
    EXPECT_EQ(WString().ToFloat(), 0.0);
    // Only the leading number is parsed: "3·4" gives 3, "1e999" overflows to infinity, and 100000
    // ones still give a value above 1e300.
    EXPECT_DOUBLE_EQ(WString(u"3\u00B74").ToFloat(), 3.0);
    EXPECT_TRUE(std::isinf(WString(u"1e999").ToFloat()));
    const std::u16string huge(100000, u'1');
    EXPECT_GT(WString(huge.c_str()).ToFloat(), 1e300);
}
