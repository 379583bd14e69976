/*
 * Tests the factory's static attribute readers on in-memory attribute lists: integer codes,
 * decimals, floats, booleans and strings. The tests also check how names are matched, and that a
 * missing attribute returns false and leaves the output as it was.
 */
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Orb
{
namespace
{

// Builds a list holding one attribute named "A" with the given text.
XmlAttributes One(const char16_t* value)
{
    return XmlAttributes{{WString(u"A"), WString(value)}};
}

TEST(LControlFactoryAttributes, CodeReaderTakesFourLowerCaseXHexDigitsOrADecimal)
{
    struct Case
    {
        const char16_t* text;
        int32_t value;
    };
    // After a lower-case "0x", at most four hex digits of either case are read, so "0x12345" gives
    // 0x1234. "0X10" is read as a decimal that stops at X, giving 0. Any other text reads as a
    // decimal: leading spaces and a sign are allowed, reading stops at the first non-digit, and
    // the result saturates at INT32_MAX.
    const Case cases[] = {
        {u"0x0009", 9},
        {u"9", 9},
        {u"0x9", 9},
        {u"0x7c04", 0x7C04},
        {u"0x7C04", 0x7C04},
        {u"0x12345", 0x1234},
        {u"0X10", 0},
        {u"0x", 0},
        {u"0xg1", 0},
        {u"-3", -3},
        {u"  42px", 42},
        {u"+7", 7},
        {u"", 0},
        {u"abc", 0},
        {u"0x00ff", 255},
        {u"99999999999", INT32_MAX},
    };
    for (const Case& c : cases)
    {
        // Starting from -12345 shows when a reader returns true without writing a value.
        int32_t value = -12345;
        EXPECT_TRUE(LControlFactory::GetIntAttribute(One(c.text), u"A", value));
        EXPECT_EQ(value, c.value) << WString(c.text).ToUTF8().GetData();
    }
}

TEST(LControlFactoryAttributes, DecimalReaderStopsAtTheFirstNonDigit)
{
    struct Case
    {
        const char16_t* text;
        int32_t value;
    };
    // The fraction is cut off, so "16.9" gives 16. In "0x10", the x ends the number after the 0.
    const Case cases[] = {{u"16.7", 16}, {u"16.9", 16}, {u"0x10", 0}, {u"-20", -20}, {u" 5", 5}, {u"x", 0}};
    for (const Case& c : cases)
    {
        int32_t value = -1;
        EXPECT_TRUE(LControlFactory::GetDecimalAttribute(One(c.text), u"A", value));
        EXPECT_EQ(value, c.value) << WString(c.text).ToUTF8().GetData();
    }
}

TEST(LControlFactoryAttributes, FloatAndBoolReaders)
{
    struct FloatCase
    {
        const char16_t* text;
        float value;
    };
    // A leading number with an exponent is read and trailing text is ignored. Text with no number
    // gives 0, and 1e40 is beyond float range, so it gives HUGE_VALF.
    const FloatCase floats[] = {{u"0.5", 0.5f}, {u" -1.25e1x", -12.5f}, {u"abc", 0.0f},
                                {u"", 0.0f},    {u"3", 3.0f},           {u"1e40", HUGE_VALF}};
    for (const FloatCase& c : floats)
    {
        float value = -7.0f;
        EXPECT_TRUE(LControlFactory::GetFloatAttribute(One(c.text), u"A", value));
        EXPECT_EQ(value, c.value) << WString(c.text).ToUTF8().GetData();
    }

    struct BoolCase
    {
        const char16_t* text;
        bool value;
    };
    // Only the exact text "True" sets true. Any other text, even "true", "1" or " True", sets
    // false, and the reader still returns true.
    const BoolCase bools[] = {{u"True", true},   {u"true", false},  {u"TRUE", false},
                              {u"False", false}, {u" True", false}, {u"1", false}};
    for (const BoolCase& c : bools)
    {
        bool value = !c.value;
        EXPECT_TRUE(LControlFactory::GetBoolAttribute(One(c.text), u"A", value));
        EXPECT_EQ(value, c.value) << WString(c.text).ToUTF8().GetData();
    }
}

TEST(LControlFactoryAttributes, ParserListIsReadInPlaceByExactName)
{
    // As the parser hands them over: names sharing their first letters, a name outside ASCII, a UTF-8
    // value.
    const char* const list[] = {"XSizeAbs",
                                "12",
                                "XSize",
                                "7",
                                "Gr\xC3\xB6\xC3\x9F"
                                "e",
                                "3",
                                "Name",
                                "Caf\xC3\xA9",
                                nullptr};
    // The list alternates name and value and ends with nullptr.
    const XmlAttributes attributes(list);
    struct Case
    {
        const char16_t* name;
        bool found;
        int32_t value;
    };
    // A name must match whole and with the same case: "XSizeA" is only a beginning of "XSizeAbs"
    // and is not found. The non-ASCII name matches only when its full text matches. Names that are
    // not found leave the value at -1.
    const Case cases[] = {{u"XSize", true, 7},
                          {u"XSizeAbs", true, 12},
                          {u"XSizeA", false, -1},
                          {u"xsize", false, -1},
                          {u"Gr\u00F6\u00DFe", true, 3},
                          {u"Gr\u00F6\u00DF", false, -1},
                          {u"Gr\u00F6\u00DFer", false, -1},
                          {u"", false, -1}};
    for (const Case& c : cases)
    {
        int32_t value = -1;
        EXPECT_EQ(LControlFactory::GetIntAttribute(attributes, c.name, value), c.found)
            << WString(c.name).ToUTF8().GetData();
        EXPECT_EQ(value, c.value) << WString(c.name).ToUTF8().GetData();
    }
    WString text;
    EXPECT_TRUE(LControlFactory::GetStringAttribute(attributes, u"Name", text));
    EXPECT_EQ(text, u"Caf\u00E9");
}

TEST(LControlFactoryAttributes, AbsentAttributeLeavesTheValue)
{
    const XmlAttributes attributes = One(u"1");
    int32_t number = 77;
    float real = 7.5f;
    bool flag = true;
    WString text(u"kept");
    EXPECT_FALSE(LControlFactory::GetIntAttribute(attributes, u"a", number));
    EXPECT_FALSE(LControlFactory::GetDecimalAttribute(attributes, u"B", number));
    EXPECT_FALSE(LControlFactory::GetFloatAttribute(attributes, u"B", real));
    EXPECT_FALSE(LControlFactory::GetBoolAttribute(attributes, u"B", flag));
    EXPECT_FALSE(LControlFactory::GetStringAttribute(attributes, u"B", text));
    EXPECT_EQ(number, 77);
    EXPECT_EQ(real, 7.5f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, u"kept");
}

} // namespace
} // namespace Orb
