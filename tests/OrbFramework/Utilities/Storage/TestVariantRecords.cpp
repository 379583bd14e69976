/*
 * Tests for the serial form of Orb::Variant: SerializeVariant, DeserializeVariant, and
 * GetCompoundItem, which walks the item records a compound holds. Expected records are built with
 * Words or read from crafted fixture files. A parameterized table checks, per fixture, the read
 * result, the type left behind, the item count and which items can be read. Other tests check
 * exact bytes, round trips of every kind, refusals that leave buffers and variants as they were,
 * and that truncated or malformed records are read only within their bytes.
 */
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Support/RecordFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using Orb::Variant;
using OrbTest::ReadRecordFixture;
using OrbTest::Words;

namespace
{

// Serializes into a buffer 32 bytes larger than the value's length, prefilled with 0xEE, then cuts
// it to the size SerializeVariant returns; a failure is flagged and yields an empty vector.
std::vector<uint8_t> Serialize(const Variant& v)
{
    std::vector<uint8_t> buffer(v.GetLength() + 32, 0xEE);
    const int32_t size = Orb::SerializeVariant(v, buffer.data(), uint32_t(buffer.size()));
    EXPECT_GT(size, 0);
    buffer.resize(size > 0 ? size_t(size) : 0);
    return buffer;
}

TEST(VariantRecord, SerialFormIsExactToTheByte)
{
    Variant empty;
    // Each record opens with its own size in bytes: the int32 record below is 16 bytes and begins
    // with 16, and a record with no payload is the 12-byte header alone.
    EXPECT_EQ(Serialize(empty), Words({12, 1, 0}));

    Variant five;
    five.SetInt32(5);
    EXPECT_EQ(Serialize(five), Words({16, 1, 6, 5}));

    Variant text;
    text.SetString("ab");
    // A text record carries its terminator, so "ab" takes 12 + 3 = 15 bytes.
    EXPECT_EQ(Serialize(text), Words({15, 1, 15}, {'a', 'b', 0}));

    Variant emptyCompound;
    EXPECT_EQ(emptyCompound.SetCompound(static_cast<const Variant*>(nullptr), 0), Variant::TypeCompound);
    EXPECT_EQ(emptyCompound.GetLength(), 0u);
    // The empty compound holds no data, so its record is a bare 12-byte header.
    EXPECT_EQ(Serialize(emptyCompound), Words({12, 1, 16}));

    Variant items[2];
    items[0].SetInt32(7);
    items[1].SetBool(true);
    Variant compound;
    EXPECT_EQ(compound.SetCompound(items, 2), Variant::TypeCompound);
    // The compound's data is its items' records back to back, 16 bytes for the int32 and 13 for
    // the bool, 29 in all; its own 12-byte header makes the record 41.
    EXPECT_EQ(compound.GetLength(), 29u);
    EXPECT_EQ(compound.GetCompoundCount(), 2u);
    std::vector<uint8_t> expected = Words({41, 1, 16, 16, 1, 6, 7, 13, 1, 1}, {1});
    EXPECT_EQ(Serialize(compound), expected);
    EXPECT_EQ(expected, ReadRecordFixture("compound_int32_bool.rec"));

    Variant wide;
    wide.SetDouble(1.0);
    // The 8-byte double payload makes a 20-byte record, written low word first.
    EXPECT_EQ(Serialize(wide), Words({20, 1, 9, 0, 0x3FF00000}));
}

TEST(VariantRecord, PointerFormOfSetCompoundMatchesTheValueForm)
{
    Variant a, b;
    a.SetString("x");
    b.SetUInt16(3);
    // The null entry counts as an empty item, so both forms give the same compound.
    const Variant* pointers[] = {&a, nullptr, &b};
    Variant byPointer;
    byPointer.SetCompound(pointers, 3);
    Variant values[3] = {a, Variant(), b};
    Variant byValue;
    byValue.SetCompound(values, 3);
    EXPECT_EQ(byPointer, byValue);
    EXPECT_EQ(byPointer.GetCompoundCount(), 3u);
}

TEST(VariantRecord, SerializeRefusesWithoutTouchingTheBuffer)
{
    Variant v;
    v.SetInt32(5);
    std::vector<uint8_t> buffer(16, 0xEE);
    // A buffer one byte short, or no buffer at all, is refused with E_FAIL before any byte is
    // written; exactly 16 bytes is enough.
    EXPECT_EQ(Orb::SerializeVariant(v, buffer.data(), 15), Orb::E_FAIL);
    EXPECT_EQ(Orb::SerializeVariant(v, nullptr, 100), Orb::E_FAIL);
    EXPECT_EQ(buffer, std::vector<uint8_t>(16, 0xEE));
    EXPECT_EQ(Orb::SerializeVariant(v, buffer.data(), 16), 16);

    Variant outside;
    // Outside data without bytes is refused as well, and the buffer stays untouched.
    outside.SetOutsideData(Variant::TypeOutsideData, nullptr, 0);
    std::vector<uint8_t> other(32, 0xEE);
    EXPECT_EQ(Orb::SerializeVariant(outside, other.data(), 32), Orb::E_FAIL);
    EXPECT_EQ(other, std::vector<uint8_t>(32, 0xEE));
}

TEST(VariantRecord, CompoundOfOutsideDataWithoutBytesLeavesNoUnwrittenByte)
{
    // SerializeVariant refuses such an item; the compound still writes its whole header, so every
    // byte of the block is defined and the item count is kept.
    Variant items[3];
    items[0].SetInt32(1);
    items[1].SetOutsideData(Variant::TypeOutsideData, nullptr, 0);
    items[2].SetInt32(2);
    Variant compound;
    compound.SetCompound(items, 3);
    // 44 is 16 for each int32 item plus 12 for the refused item, which still gets its header.
    ASSERT_EQ(compound.GetLength(), 44u);
    uint32_t n = 0;
    const uint8_t* data = compound.GetData(n);
    const std::vector<uint8_t> expected = Words({16, 1, 6, 1, 12, 1, 12, 16, 1, 6, 2});
    EXPECT_EQ(std::vector<uint8_t>(data, data + n), expected);
    EXPECT_EQ(compound.GetCompoundCount(), 3u);
    Variant item;
    EXPECT_EQ(compound.GetCompoundItem(1, item), -1) << "an outside-data record without bytes is refused";
    // The walk steps over the refused item's 12 bytes to reach the third item.
    EXPECT_EQ(compound.GetCompoundItem(2, item), 0);
    EXPECT_EQ(item.GetInt32(), 2);
}

TEST(VariantRecord, RoundTripOfEveryKind)
{
    // values[0] stays empty, so the empty kind is covered alongside the thirteen set below and,
    // once appended, the compound of all fourteen.
    std::vector<Variant> values(14);
    values[1].SetBool(true);
    values[2].SetInt8(-5);
    values[3].SetUInt8(250);
    values[4].SetInt16(-1234);
    values[5].SetUInt16(54321);
    values[6].SetInt32(-123456);
    values[7].SetUInt32(4000000000u);
    values[8].SetFloat(1.25f);
    values[9].SetDouble(-2.75);
    values[10].SetInt64(-1234567890123ll);
    values[11].SetUInt64(12345678901234567890ull);
    values[12].SetBytes("\x00\x01\x02", 3);
    values[13].SetString("text");
    Variant compound;
    compound.SetCompound(values.data(), uint32_t(values.size()));
    values.push_back(compound);
    for (const Variant& v : values)
    {
        const std::vector<uint8_t> record = Serialize(v);
        Variant back;
        // back starts as an int32 so the test sees DeserializeVariant replace it.
        back.SetInt32(99);
        ASSERT_EQ(Orb::DeserializeVariant(back, record.data(), uint32_t(record.size())), 0) << v.GetType();
        EXPECT_EQ(back, v) << v.GetType();
        // Serializing what was read must give the same bytes, not only an equal value.
        EXPECT_EQ(Serialize(back), record);
    }
    ASSERT_EQ(compound.GetCompoundCount(), 14u);
    for (uint32_t i = 0; i < 14; ++i)
    {
        Variant item;
        ASSERT_EQ(compound.GetCompoundItem(i, item), 0);
        EXPECT_EQ(item, values[i]) << i;
    }
    Variant item;
    item.SetInt32(1);
    // Index 14 is past the last item: the call fails and clears the output.
    EXPECT_EQ(compound.GetCompoundItem(14, item), -1);
    EXPECT_TRUE(item.IsEmpty());
}

TEST(VariantRecord, GetCompoundItemOnWhatIsNoCompound)
{
    Variant bytes;
    bytes.SetBytes("0123456789abcdef", 16);
    Variant out;
    out.SetInt32(3);
    // A byte array is no compound however many bytes it holds: the call fails, clears the output,
    // and the count is 0.
    EXPECT_EQ(bytes.GetCompoundItem(0, out), -1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(bytes.GetCompoundCount(), 0u);

    Variant empty;
    empty.SetCompound(static_cast<const Variant*>(nullptr), 0);
    EXPECT_EQ(empty.GetCompoundItem(0, out), -1);
}

// Crafted records, as they could come from a program file: the expected outcome of reading each one.
struct FixtureCase
{
    const char* file;
    int32_t result;       // DeserializeVariant
    int32_t type;         // the variant's type afterwards (it was an int32 of 77 before)
    uint32_t items;       // GetCompoundCount
    std::string readable; // per item index, '1' when GetCompoundItem reads it
};

void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.file;
}

class VariantRecordFixtures : public ::testing::TestWithParam<FixtureCase>
{
};

TEST_P(VariantRecordFixtures, ReadWithinTheirBytes)
{
    const FixtureCase& c = GetParam();
    std::vector<uint8_t> bytes = ReadRecordFixture(c.file);
    // Copy exactly into a heap block of the file's size, so a read past the end is caught by the
    // address sanitizer.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    exact.shrink_to_fit();
    Variant v;
    v.SetInt32(77);
    EXPECT_EQ(Orb::DeserializeVariant(v, exact.data(), uint32_t(exact.size())), c.result);
    EXPECT_EQ(v.GetType(), c.type);
    // Only a refusal that left the type as int32 can be checked for the old value; some fixtures
    // fail after the header and leave another type.
    if (c.result != 0 && c.type == Variant::TypeInt32)
    {
        EXPECT_EQ(v.GetInt32(), 77) << "a refused header leaves the variant unchanged";
    }
    EXPECT_EQ(v.GetCompoundCount(), c.items);
    // Runs one index past the count so that reading beyond the last item is checked to fail too.
    for (uint32_t i = 0; i < c.items + 1; ++i)
    {
        Variant item;
        const int32_t r = v.GetCompoundItem(i, item);
        EXPECT_EQ(r == 0, i < c.readable.size() && c.readable[i] == '1') << "item " << i;
        if (r != 0)
        {
            EXPECT_TRUE(item.IsEmpty());
        }
    }
    // Every getter stays within the data.
    (void)v.GetBool();
    (void)v.GetInt64();
    (void)v.GetDouble();
    if (v.GetType() == Variant::TypeString)
    {
        // The length counts the terminator and nothing after the first zero, so the text holds
        // exactly one zero.
        EXPECT_EQ(std::strlen(v.GetString()) + 1, v.GetLength());
    }
}

// Malformed compounds still read every item whose record is sound. int32_short_payload and
// outside_data fail after their header has been accepted, so they leave an empty variant or a byte
// array instead of the old int32.
INSTANTIATE_TEST_SUITE_P(
    Crafted, VariantRecordFixtures,
    ::testing::Values(FixtureCase{"empty.rec", 0, Variant::TypeEmpty, 0, ""},
                      FixtureCase{"int32_5.rec", 0, Variant::TypeInt32, 0, ""},
                      FixtureCase{"text_ab.rec", 0, Variant::TypeString, 0, ""},
                      FixtureCase{"empty_compound.rec", 0, Variant::TypeCompound, 0, ""},
                      FixtureCase{"compound_int32_bool.rec", 0, Variant::TypeCompound, 2, "11"},
                      FixtureCase{"program_values.rec", 0, Variant::TypeCompound, 27, std::string(27, '1')},
                      FixtureCase{"compound_zero_size.rec", 0, Variant::TypeCompound, 1, "1"},
                      FixtureCase{"compound_size_beyond_end.rec", 0, Variant::TypeCompound, 1, "1"},
                      FixtureCase{"compound_size_below_header.rec", 0, Variant::TypeCompound, 1, "1"},
                      FixtureCase{"compound_trailing_bytes.rec", 0, Variant::TypeCompound, 1, "1"},
                      FixtureCase{"compound_item_refused.rec", 0, Variant::TypeCompound, 3, "101"},
                      FixtureCase{"text_unterminated.rec", 0, Variant::TypeString, 0, ""},
                      FixtureCase{"text_inner_zero.rec", 0, Variant::TypeString, 0, ""},
                      FixtureCase{"bytes_short.rec", 0, Variant::TypeBytes, 0, ""},
                      FixtureCase{"values_entry_two_items.rec", 0, Variant::TypeCompound, 1, "1"},
                      FixtureCase{"values_entry_bad_item.rec", 0, Variant::TypeCompound, 1, "1"},
                      FixtureCase{"short_header.rec", Orb::E_FAIL, Variant::TypeInt32, 0, ""},
                      FixtureCase{"size_field_8.rec", Orb::E_FAIL, Variant::TypeInt32, 0, ""},
                      FixtureCase{"second_word_2.rec", Orb::E_FAIL, Variant::TypeInt32, 0, ""},
                      FixtureCase{"type_17.rec", Orb::E_FAIL, Variant::TypeInt32, 0, ""},
                      FixtureCase{"int32_no_payload.rec", Orb::E_FAIL, Variant::TypeInt32, 0, ""},
                      FixtureCase{"size_beyond_available.rec", Orb::E_FAIL, Variant::TypeInt32, 0, ""},
                      FixtureCase{"int32_short_payload.rec", Orb::E_FAIL, Variant::TypeEmpty, 0, ""},
                      FixtureCase{"outside_data.rec", Orb::E_FAIL, Variant::TypeBytes, 0, ""}),
    [](const ::testing::TestParamInfo<FixtureCase>& info)
    {
        // Builds the test name from the file name, so "int32_5.rec" becomes "int32X5".
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& ch : name)
        {
            if (ch == '_')
            {
                ch = 'X';
            }
        }
        return name;
    });

TEST(VariantRecordFixtures, TextsAreReadOnlyWithinTheirRecord)
{
    const std::vector<uint8_t> unterminated = ReadRecordFixture("text_unterminated.rec");
    Variant v;
    ASSERT_EQ(Orb::DeserializeVariant(v, unterminated.data(), uint32_t(unterminated.size())), 0);
    EXPECT_STREQ(v.GetString(), "abc");
    // A text with no terminator in its record gets one added, so "abc" has length 4.
    EXPECT_EQ(v.GetLength(), 4u);

    const std::vector<uint8_t> innerZero = ReadRecordFixture("text_inner_zero.rec");
    ASSERT_EQ(Orb::DeserializeVariant(v, innerZero.data(), uint32_t(innerZero.size())), 0);
    // At an inner zero the text ends, and the length follows the shortened text.
    EXPECT_STREQ(v.GetString(), "ab");
    EXPECT_EQ(v.GetLength(), 3u);

    // A text record followed by more bytes in the buffer: the terminator is looked for only inside
    // the record, never in the bytes behind it.
    std::vector<uint8_t> followed = Words({14, 1, 15}, {'h', 'i', 0, 0});
    // The record's size of 14 covers only 'h' and 'i'; the zero after them lies outside it, yet
    // the text still ends as "hi".
    ASSERT_EQ(Orb::DeserializeVariant(v, followed.data(), uint32_t(followed.size())), 0);
    EXPECT_STREQ(v.GetString(), "hi");
}

TEST(VariantRecordFixtures, ShortByteArraysReadAsSmallNumbers)
{
    const std::vector<uint8_t> record = ReadRecordFixture("bytes_short.rec");
    Variant v;
    ASSERT_EQ(Orb::DeserializeVariant(v, record.data(), uint32_t(record.size())), 0);
    // The short array is zero-extended, so each width reads the same 0x1234.
    EXPECT_EQ(v.GetInt32(), 0x1234);
    EXPECT_EQ(v.GetUInt64(), 0x1234u);
    EXPECT_EQ(v.GetInt16(), 0x1234);
}

TEST(VariantRecordFixtures, OutsideDataRecordsLeaveAByteArrayCopy)
{
    const std::vector<uint8_t> record = ReadRecordFixture("outside_data.rec");
    Variant v;
    // The record is refused, yet its bytes stay behind as a 3-byte array.
    EXPECT_EQ(Orb::DeserializeVariant(v, record.data(), uint32_t(record.size())), Orb::E_FAIL);
    uint32_t n = 0;
    const uint8_t* data = v.GetData(n);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(std::memcmp(data, "xyz", 3), 0);
}

TEST(VariantRecordFixtures, MalformedCompoundWalksEndAtTheBadRecord)
{
    const std::vector<uint8_t> record = ReadRecordFixture("compound_zero_size.rec");
    Variant v;
    ASSERT_EQ(Orb::DeserializeVariant(v, record.data(), uint32_t(record.size())), 0);
    Variant item;
    ASSERT_EQ(v.GetCompoundItem(0, item), 0);
    EXPECT_EQ(item.GetInt32(), 1);
    // The zero-size record stops the walk, so no index past it is reached, up to the largest
    // uint32.
    EXPECT_EQ(v.GetCompoundItem(1, item), -1);
    EXPECT_EQ(v.GetCompoundItem(0xFFFFFFFFu, item), -1);

    const std::vector<uint8_t> refused = ReadRecordFixture("compound_item_refused.rec");
    ASSERT_EQ(Orb::DeserializeVariant(v, refused.data(), uint32_t(refused.size())), 0);
    item.SetInt32(5);
    EXPECT_EQ(v.GetCompoundItem(1, item), -1) << "a refused item is reported, not passed off as empty";
    EXPECT_TRUE(item.IsEmpty());
    ASSERT_EQ(v.GetCompoundItem(2, item), 0) << "the walk steps over a refused item of sound size";
    EXPECT_EQ(item.GetInt32(), 3);
}

TEST(VariantRecordFixtures, EveryTruncationOfAValidRecordIsRefusedCleanly)
{
    const std::vector<uint8_t> record = ReadRecordFixture("program_values.rec");
    // Every prefix, from the empty buffer up to one byte short, must be refused; shrink_to_fit
    // makes each block exactly n bytes so a read past its end is caught.
    for (size_t n = 0; n < record.size(); ++n)
    {
        std::vector<uint8_t> cut(record.begin(), record.begin() + std::ptrdiff_t(n));
        cut.shrink_to_fit();
        Variant v;
        EXPECT_EQ(Orb::DeserializeVariant(v, cut.data(), uint32_t(n)), Orb::E_FAIL) << n;
    }
}

TEST(VariantRecordFixtures, RefusedHeadersAndPayloads)
{
    Variant v;
    v.SetInt32(1);
    const std::vector<uint8_t> eleven = Words({12, 1}, {0, 0, 0});
    EXPECT_EQ(Orb::DeserializeVariant(v, eleven.data(), 11), Orb::E_FAIL);
    EXPECT_EQ(Orb::DeserializeVariant(v, nullptr, 100), Orb::E_FAIL);
    // Neither refusal touched the variant.
    EXPECT_EQ(v.GetInt32(), 1);
    // A payload after type 0 is no valid empty record.
    const std::vector<uint8_t> emptyWithPayload = Words({13, 1, 0}, {0});
    // This refusal comes after the header, and the variant ends up empty rather than keeping its
    // 1.
    EXPECT_EQ(Orb::DeserializeVariant(v, emptyWithPayload.data(), 13), Orb::E_FAIL);
    EXPECT_TRUE(v.IsEmpty());
    // A record of size 12 and type 16 is the empty compound.
    const std::vector<uint8_t> emptyCompound = Words({12, 1, 16});
    EXPECT_EQ(Orb::DeserializeVariant(v, emptyCompound.data(), 12), 0);
    EXPECT_EQ(v.GetType(), Variant::TypeCompound);
    EXPECT_EQ(v.GetLength(), 0u);
}

} // namespace
