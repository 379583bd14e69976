/*
 * Tests UTF-8 and UTF-16 conversion at three levels. The pointer converters return a
 * ConversionResult and leave the source and target pointers where conversion stopped. FromUTF8 and
 * FromUTF16 build a new buffer handle and return S_OK or E_FAIL. At the top, string assignment and
 * TextFromUTF8 either accept the whole text, refuse it, or replace faulty bytes. The helpers
 * ToUTF16 and ToUTF8 wrap the converters with a target of fixed room and report how much source
 * was consumed. A random round trip and a random-byte test check that conversion stays inside its
 * buffers.
 */
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/Utilities/Storage/TextConversion.h"
#include "OrbFramework/Utilities/Storage/Utf8Text.h"

#include "Support/StringPrinting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using Orb::ConversionMode;
using Orb::ConversionResult;
using Orb::NString;
using Orb::WString;
using OrbTest::Bytes;
using OrbTest::Units;

namespace
{

// One UTF-8 input with the result expected, the units written before conversion stopped, and the
// source bytes consumed up to that point.
struct Utf8Case
{
    std::string bytes;
    ConversionResult result;
    std::u16string converted; // what was converted before the conversion stopped
    size_t consumed;          // bytes consumed
};

// Runs the UTF-8 converter in Lenient mode into a target of room units. Consumed is how far the
// converter advanced the source pointer, and the target is trimmed to the units written.
std::pair<ConversionResult, std::u16string> ToUTF16(const std::string& bytes, size_t room, size_t* consumed)
{
    std::u16string target(room, u'\0');
    const char* source = bytes.data();
    char16_t* out = target.data();
    const auto result = Orb::ConvertUTF8ToUTF16(&source, bytes.data() + bytes.size(), &out,
                                                target.data() + room, ConversionMode::Lenient);
    *consumed = static_cast<size_t>(source - bytes.data());
    target.resize(static_cast<size_t>(out - target.data()));
    return {result, target};
}

// Same as ToUTF16 in the other direction, with the mode chosen by the caller.
std::pair<ConversionResult, std::string> ToUTF8(const std::u16string& units, size_t room, ConversionMode mode,
                                                size_t* consumed)
{
    std::string target(room, '\0');
    const char16_t* source = units.data();
    char* out = target.data();
    const auto result =
        Orb::ConvertUTF16ToUTF8(&source, units.data() + units.size(), &out, target.data() + room, mode);
    *consumed = static_cast<size_t>(source - units.data());
    target.resize(static_cast<size_t>(out - target.data()));
    return {result, target};
}

} // namespace

TEST(ConvertUTF8ToUTF16, LegalAndIllegalSequences)
{
    // On a fault the source pointer stays at the start of the bad sequence, so "a\xC3" consumes 1.
    // A sequence cut by the end of the input gives SourceExhausted; a malformed one gives
    // SourceIllegal, even in Lenient mode for encoded surrogates.
    const std::vector<Utf8Case> cases = {
        {"abc", ConversionResult::Ok, u"abc", 3},
        {"\xC3\xA9", ConversionResult::Ok, u"\u00E9", 2},
        {"\xE2\x82\xAC", ConversionResult::Ok, u"\u20AC", 3},
        {"\xF0\x9F\x8E\xB9", ConversionResult::Ok, u"\U0001F3B9", 4},
        {"\xF4\x8F\xBF\xBF", ConversionResult::Ok, u"\U0010FFFF", 4},
        {"a\xC3", ConversionResult::SourceExhausted, u"a", 1},
        {"\xE2\x82", ConversionResult::SourceExhausted, u"", 0},
        {"a\x80z", ConversionResult::SourceIllegal, u"a", 1},                  // stray continuation byte
        {"\xC0\xAF", ConversionResult::SourceIllegal, u"", 0},                 // overlong two-byte form
        {"\xE0\x80\xAF", ConversionResult::SourceIllegal, u"", 0},             // overlong three-byte form
        {"\xF0\x80\x80\xAF", ConversionResult::SourceIllegal, u"", 0},         // overlong four-byte form
        {"x\xED\xA0\x80", ConversionResult::SourceIllegal, u"x", 1},           // encoded surrogate
        {"\xF4\x90\x80\x80", ConversionResult::SourceIllegal, u"", 0},         // above 0x10FFFF
        {"\xF8\x88\x80\x80\x80", ConversionResult::SourceIllegal, u"", 0},     // five-byte form
        {"\xFC\x84\x80\x80\x80\x80", ConversionResult::SourceIllegal, u"", 0}, // six-byte form
        {"\xC3\x28", ConversionResult::SourceIllegal, u"", 0},                 // missing continuation
        {"\xED\x61\x8B", ConversionResult::SourceIllegal, u"", 0}, // ASCII where a continuation belongs
        {"\xF4\x41\x80\x80", ConversionResult::SourceIllegal, u"", 0},
        {"0123456789abcdef\xC3\xA9", ConversionResult::Ok, u"0123456789abcdef\u00E9", 18},
    };
    for (const auto& c : cases)
    {
        size_t consumed = 0;
        // UTF-16 never needs more units than the UTF-8 has bytes, so size + 1 keeps
        // TargetExhausted out of these cases.
        const auto [result, converted] = ToUTF16(c.bytes, c.bytes.size() + 1, &consumed);
        EXPECT_EQ(result, c.result) << testing::PrintToString(c.bytes);
        EXPECT_EQ(converted, c.converted) << testing::PrintToString(c.bytes);
        EXPECT_EQ(consumed, c.consumed) << testing::PrintToString(c.bytes);
    }
}

TEST(ConvertUTF8ToUTF16, StopsBeforeAPairThatDoesNotFit)
{
    size_t consumed = 0;
    // A room of 2 holds "a" but leaves one unit for a character that needs a pair, so conversion
    // stops before the four-byte sequence and consumes only 1 byte.
    const auto [result, converted] = ToUTF16("a\xF0\x9F\x8E\xB9", 2, &consumed);
    EXPECT_EQ(result, ConversionResult::TargetExhausted);
    EXPECT_EQ(converted, u"a");
    EXPECT_EQ(consumed, 1u);
}

TEST(ConvertUTF16ToUTF8, SurrogatesInLenientAndStrictMode)
{
    struct Case
    {
        std::u16string units;
        ConversionMode mode;
        ConversionResult result;
        std::string converted;
    };
    // Lenient mode writes a lone surrogate as a three-byte sequence, but a high half at the very
    // end gives SourceExhausted with nothing written. Strict mode stops with SourceIllegal after
    // the "a".
    const std::vector<Case> cases = {
        {u"\U0001F3B9", ConversionMode::Lenient, ConversionResult::Ok, "\xF0\x9F\x8E\xB9"},
        {std::u16string(u"\xD800\0", 2), ConversionMode::Lenient, ConversionResult::Ok,
         std::string("\xED\xA0\x80\0", 4)},
        {u"\xD800", ConversionMode::Lenient, ConversionResult::SourceExhausted, ""},
        {u"a\xDC00z", ConversionMode::Lenient, ConversionResult::Ok, "a\xED\xB0\x80z"},
        {u"a\xD800z", ConversionMode::Lenient, ConversionResult::Ok, "a\xED\xA0\x80z"},
        {u"a\xDC00z", ConversionMode::Strict, ConversionResult::SourceIllegal, "a"},
        {u"a\xD800z", ConversionMode::Strict, ConversionResult::SourceIllegal, "a"},
        {u"\u00E9\u20AC", ConversionMode::Strict, ConversionResult::Ok, "\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
    {
        size_t consumed = 0;
        // One unit needs at most three bytes, and a pair needs four bytes for two units, so units
        // * 3 + 1 bytes always suffice here.
        const auto [result, converted] = ToUTF8(c.units, c.units.size() * 3 + 1, c.mode, &consumed);
        EXPECT_EQ(result, c.result) << testing::PrintToString(c.converted);
        EXPECT_EQ(converted, c.converted);
    }
    size_t consumed = 0;
    // "ab" fills two of the four bytes and the euro sign needs three, so conversion stops with 2
    // units consumed.
    const auto [result, converted] = ToUTF8(u"ab\u20AC", 4, ConversionMode::Lenient, &consumed);
    EXPECT_EQ(result, ConversionResult::TargetExhausted);
    EXPECT_EQ(converted, "ab");
    EXPECT_EQ(consumed, 2u);
}

TEST(FromUTF8, ConvertsIntoANewBufferAndReportsFaults)
{
    // Each call replaces the handle; its size counts the terminator, so one converted unit gives 2
    // * sizeof(char16_t).
    Orb::ConstRCPtr<Orb::LIBuffer> handle;
    EXPECT_EQ(WString::FromUTF8(handle, "\xC3\xA9", -1), Orb::S_OK);
    EXPECT_EQ(handle->GetSize(), 2 * sizeof(char16_t)) << "one unit and the terminator";
    // After a fault the handle still holds what converted before it, and just the terminator when
    // nothing did.
    EXPECT_EQ(WString::FromUTF8(handle, "\xC3", -1), Orb::E_FAIL);
    EXPECT_EQ(handle->GetSize(), sizeof(char16_t)) << "nothing before the fault";
    EXPECT_EQ(WString::FromUTF8(handle, "a\xC3", -1), Orb::E_FAIL);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(handle->GetData())), u"a");
    EXPECT_EQ(WString::FromUTF8(handle, "a\xC3", 2), Orb::E_FAIL) << "cut off at the given length";
    EXPECT_EQ(WString::FromUTF8(handle, "abc", 2), Orb::S_OK);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(handle->GetData())), u"ab");
    // Null text succeeds and yields the very handle a default WString holds.
    EXPECT_EQ(WString::FromUTF8(handle, nullptr, -1), Orb::S_OK);
    EXPECT_EQ(handle, WString().GetHandle()) << "null text: the shared empty buffer";
    // The length is an upper bound: conversion still stops at the terminator.
    EXPECT_EQ(WString::FromUTF8(handle, "abc", 100), Orb::S_OK)
        << "a length beyond the terminator reads no further";
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(handle->GetData())), u"abc");
}

TEST(FromUTF16, KeepsALoneSurrogateBeforeTheTerminator)
{
    Orb::ConstRCPtr<Orb::LIBuffer> handle;
    const char16_t lone[] = {0xD800, 0};
    // With -1 the terminator follows the high half, so the lone surrogate is written as three
    // bytes; with length 1 the source ends right after the high half and the call fails, leaving a
    // one-byte buffer.
    EXPECT_EQ(NString::FromUTF16(handle, lone, -1), Orb::S_OK);
    EXPECT_EQ(std::string(static_cast<const char*>(handle->GetData())), "\xED\xA0\x80");
    EXPECT_EQ(NString::FromUTF16(handle, lone, 1), Orb::E_FAIL)
        << "source exhausted right after the high half";
    EXPECT_EQ(handle->GetSize(), 1u);
    EXPECT_EQ(Bytes(NString(WString(lone))), "\xED\xA0\x80")
        << "the string conversion converts the terminator too";
    // Empty wide text yields the same shared empty handle as a default NString.
    EXPECT_EQ(NString::FromUTF16(handle, u"", -1), Orb::S_OK);
    EXPECT_EQ(handle, NString().GetHandle());
}

TEST(TextConversion, WideTextRoundTripsThroughUTF8)
{
    // A fixed seed keeps the text the same on each run. Zero is skipped because it would end the C
    // string, and surrogate values are skipped because they are not characters.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> plane(0, 0x10FFFF);
    std::u16string units;
    for (int i = 0; i < 2000; ++i)
    {
        char32_t codePoint = static_cast<char32_t>(plane(random));
        if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0)
            continue;
        if (codePoint >= 0x10000)
        {
            // A value above the basic plane becomes a pair: for 0x1F3B9, 0x1F3B9 - 0x10000 =
            // 0xF3B9; its top ten bits give 0xD800 + 0x3C = 0xD83C and its low ten bits give
            // 0xDC00 + 0x3B9 = 0xDFB9.
            codePoint -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            units += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            units += static_cast<char16_t>(codePoint);
        }
    }
    const WString wide(units.c_str());
    const NString narrow = wide.ToUTF8();
    EXPECT_EQ(Units(WString(narrow)), units);
}

// Whatever bytes arrive, the conversion stays inside its buffers and the string stays consistent.
TEST(TextConversion, ArbitraryBytesConvertSafely)
{
    std::mt19937 random(99);
    // Bytes start at 1, so no zero ends the text early; lengths run from 0 to 39.
    std::uniform_int_distribution<int> byte(1, 255);
    for (int round = 0; round < 300; ++round)
    {
        std::string bytes(static_cast<size_t>(round % 40), '\0');
        for (auto& b : bytes)
            b = static_cast<char>(byte(random));
        WString wide;
        const int32_t result = wide.Assign(bytes.c_str(), -1);
        EXPECT_TRUE(result == Orb::S_OK || result == Orb::E_FAIL);
        // Each unit comes from at least one byte, so the wide length cannot exceed the byte count,
        // and the terminator must follow the last unit.
        EXPECT_LE(wide.GetLength(), bytes.size());
        EXPECT_EQ(wide.GetData()[wide.GetLength()], 0);
        const NString back = wide.ToUTF8();
        // Converting back must reproduce a leading part of the input: the assignment keeps only
        // what converted, never altered text.
        EXPECT_EQ(bytes.compare(0, back.GetLength(), back.GetData()), 0) << "what converted is a prefix";
    }
}

// Bytes from outside become text whole: taken as they are, refused, or with each faulty byte replaced,
// never cut at the first fault.
TEST(TextFromUTF8, IsWholeOrRefusedOrReplacedNeverCut)
{
    // Each case lists whether TextFromUTF8 accepts the bytes and what TextFromUTF8Replacing
    // returns. The replacing form gives one U+FFFD per faulty byte: two for a cut two-byte tail,
    // three for an encoded surrogate, and one for an embedded zero byte.
    const struct
    {
        const char* what;
        std::string bytes;
        bool whole;
        std::u16string replaced;
    } cases[] = {
        {"plain", "caf\xC3\xA9 \xE2\x99\xAB.tvk", true, u"caf\u00E9 \u266B.tvk"},
        {"line feed and backslash", "a\nb\\c", true, u"a\nb\\c"},
        {"a pair", "\xF0\x9F\x8E\xB9x", true, u"\U0001F3B9x"},
        {"empty", "", true, u""},
        {"Latin-1 byte", "caf\xE9.tvk", false, u"caf\uFFFD.tvk"},
        {"stray continuation bytes", "a\x80\xBFz", false, u"a\uFFFD\uFFFDz"},
        {"cut sequence at the end", "ab\xE2\x99", false, u"ab\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80.", false, u"\uFFFD\uFFFD\uFFFD."},
        {"zero byte", std::string("a\0b", 3), false, u"a\uFFFDb"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The target starts non-empty, so a refusal is shown to clear it rather than leave the old
        // text or a cut prefix.
        WString text(u"old");
        EXPECT_EQ(Orb::TextFromUTF8(c.bytes, text), c.whole);
        EXPECT_EQ(Units(text), c.whole ? c.replaced : std::u16string());
        EXPECT_EQ(Units(Orb::TextFromUTF8Replacing(c.bytes)), c.replaced);
    }
}
