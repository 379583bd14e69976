/*
 * Unit tests that pin down how Orb::Variant converts, compares, copies and stores its values. A
 * parameterized table sets one value per row through a setter lambda and checks every typed getter
 * against it. Separate tests cover the rounding and range limits of floating values, the data
 * accessors for outside data, texts and compounds, equality, and how setters and assignments reuse
 * or replace the block a variant holds. A subclass whose allocator returns null drives the failure
 * paths, which must leave an empty variant behind.
 */
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

using Orb::Variant;

namespace
{

// Runs the setter on a default-constructed variant, so a setter that does nothing yields the empty
// variant that the Empty row expects to read as false and zero everywhere.
Variant Make(const std::function<void(Variant&)>& set)
{
    Variant v;
    set(v);
    return v;
}

// One row: a variant and what every getter gives for it.
struct GetterCase
{
    std::string name;
    std::function<void(Variant&)> set;
    bool b;
    int8_t i8;
    int16_t i16;
    int32_t i32;
    int64_t i64;
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    uint64_t u64;
    double d;
    std::optional<float> f = std::nullopt; // GetFloat, when it is not float(d)
};

// Lets GoogleTest print a failing parameter by its row name instead of as raw bytes.
void PrintTo(const GetterCase& c, std::ostream* os)
{
    *os << c.name;
}

class VariantGetters : public ::testing::TestWithParam<GetterCase>
{
};

TEST_P(VariantGetters, ConvertAsTheRulesSay)
{
    const GetterCase& c = GetParam();
    const Variant v = Make(c.set);
    EXPECT_EQ(v.GetBool(), c.b);
    EXPECT_EQ(v.GetInt8(), c.i8);
    EXPECT_EQ(v.GetInt16(), c.i16);
    EXPECT_EQ(v.GetInt32(), c.i32);
    EXPECT_EQ(v.GetInt64(), c.i64);
    EXPECT_EQ(v.GetUInt8(), c.u8);
    EXPECT_EQ(v.GetUInt16(), c.u16);
    EXPECT_EQ(v.GetUInt32(), c.u32);
    EXPECT_EQ(v.GetUInt64(), c.u64);
    EXPECT_EQ(v.GetDouble(), c.d);
    // The float is expected to equal the double reading narrowed to float unless the row gives its
    // own value; in BytesLongerThanWidth it comes from the 32-bit reading 0x04030201, not from the
    // 64-bit one.
    EXPECT_EQ(v.GetFloat(), c.f.value_or(float(c.d)));
}

// Byte arrays are read low byte first and only over the bytes present, so {0x34, 0x12} gives
// 0x1234 on every getter of two bytes or more and 0x34 on the one-byte getters.
const uint8_t shortBytes[] = {0x34, 0x12};
// Nine bytes, more than any getter reads, so each getter takes only its first 1, 2, 4 or 8; the
// 0x88 in the eighth byte makes the 64-bit signed reading negative.
const uint8_t longBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88, 0x99};
const uint64_t allOnes = std::numeric_limits<uint64_t>::max();

// Integers narrow by keeping low bits: -300 is 0xFED4 in 16 bits, so its int8 reading is 0xD4, and
// 0xFFFF reads as -1 when signed. Doubles add or subtract a half and truncate, so 2.5 gives 3 and
// -2.5 gives -3, whose uint8 reading is 253. A double's narrow readings match the low bits of its
// int32 reading, which is why 3e9, outside int32, gives INT32_MIN and 0. The text "ab" reads as 2
// on every integer getter, not as its bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantGetters,
    ::testing::Values(
        GetterCase{"Empty", [](Variant&) {}, false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0},
        GetterCase{"BoolTrue", [](Variant& v) { v.SetBool(true); }, true, 1, 1, 1, 1, 1, 1, 1, 1, 1.0},
        GetterCase{"Int8MinusOne", [](Variant& v) { v.SetInt8(-1); }, true, -1, -1, -1, -1, 255, 255,
                   0xFFFFFFFFu, allOnes, -1.0},
        GetterCase{"UInt8Max", [](Variant& v) { v.SetUInt8(200); }, true, int8_t(200), 200, 200, 200, 200,
                   200, 200, 200, 200.0},
        GetterCase{"Int16Negative", [](Variant& v) { v.SetInt16(-300); }, true, int8_t(0xD4), -300, -300,
                   -300, 0xD4, uint16_t(-300), uint32_t(-300), uint64_t(-300), -300.0},
        GetterCase{"UInt16", [](Variant& v) { v.SetUInt16(0xFFFF); }, true, -1, -1, 0xFFFF, 0xFFFF, 255,
                   0xFFFF, 0xFFFF, 0xFFFF, 65535.0},
        GetterCase{"Int32Negative", [](Variant& v) { v.SetInt32(-70000); }, true, int8_t(uint8_t(-70000)),
                   int16_t(uint16_t(-70000)), -70000, -70000, uint8_t(-70000), uint16_t(-70000),
                   uint32_t(-70000), uint64_t(-70000), -70000.0},
        GetterCase{"UInt32Large", [](Variant& v) { v.SetUInt32(0xFFFFFFFEu); }, true, -2, -2, -2,
                   0xFFFFFFFEll, 0xFE, 0xFFFE, 0xFFFFFFFEu, 0xFFFFFFFEull, 4294967294.0},
        GetterCase{"Int64", [](Variant& v) { v.SetInt64(-5000000000ll); }, true,
                   int8_t(uint8_t(-5000000000ll)), int16_t(uint16_t(-5000000000ll)),
                   int32_t(uint32_t(-5000000000ll)), -5000000000ll, uint8_t(-5000000000ll),
                   uint16_t(-5000000000ll), uint32_t(-5000000000ll), uint64_t(-5000000000ll), -5000000000.0},
        GetterCase{"DoubleHalfUp", [](Variant& v) { v.SetDouble(2.5); }, true, 3, 3, 3, 3, 3, 3, 3, 3, 2.5},
        GetterCase{"DoubleHalfDown", [](Variant& v) { v.SetDouble(-2.5); }, true, -3, -3, -3, -3, 253, 0xFFFD,
                   0xFFFFFFFDu, allOnes - 2, -2.5},
        GetterCase{"DoubleMinusOne", [](Variant& v) { v.SetDouble(-1.0); }, true, -1, -1, -1, -1, 255, 0xFFFF,
                   0xFFFFFFFFu, allOnes, -1.0},
        GetterCase{"DoubleThreeBillion", [](Variant& v) { v.SetDouble(3e9); }, true, 0, 0, INT32_MIN,
                   3000000000ll, 0, 0, 3000000000u, 3000000000ull, 3e9},
        GetterCase{"FloatPointFour", [](Variant& v) { v.SetFloat(0.4f); }, true, 0, 0, 0, 0, 0, 0, 0, 0,
                   double(0.4f)},
        GetterCase{"DoubleZero", [](Variant& v) { v.SetDouble(-0.0); }, false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0},
        GetterCase{"BytesShorterThanWidth", [](Variant& v) { v.SetBytes(shortBytes, 2); }, true, 0x34, 0x1234,
                   0x1234, 0x1234, 0x34, 0x1234, 0x1234, 0x1234, double(0x1234)},
        GetterCase{"BytesLongerThanWidth", [](Variant& v) { v.SetBytes(longBytes, 9); }, true, 1, 0x0201,
                   0x04030201, int64_t(0x8807060504030201ull), 1, 0x0201, 0x04030201u, 0x8807060504030201ull,
                   double(int64_t(0x8807060504030201ull)), float(0x04030201)},
        GetterCase{"EmptyBytes", [](Variant& v) { v.SetBytes(nullptr, 0); }, false, 0, 0, 0, 0, 0, 0, 0, 0,
                   0.0},
        GetterCase{"TextAb", [](Variant& v) { v.SetString("ab"); }, true, 2, 2, 2, 2, 2, 2, 2, 2, 2.0},
        GetterCase{"EmptyText", [](Variant& v) { v.SetString(""); }, false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0},
        GetterCase{"Compound",
                   [](Variant& v)
                   {
                       // The item goes out of scope when the lambda returns, before any getter
                       // runs.
                       Variant item;
                       item.SetInt32(9);
                       v.SetCompound(&item, 1);
                   },
                   true, 0, 0, 0, 0, 0, 0, 0, 0, 0.0},
        GetterCase{"EmptyCompound",
                   [](Variant& v) { v.SetCompound(static_cast<const Variant*>(nullptr), 0); }, false, 0, 0, 0,
                   0, 0, 0, 0, 0, 0.0}),
    [](const ::testing::TestParamInfo<GetterCase>& info) { return info.param.name; });

TEST(VariantGetters, RoundingAndRangeLimitsOfFloatingValues)
{
    struct Row
    {
        double x;
        int32_t int32;
        int64_t int64;
        uint64_t uint64;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row gives the int32, int64 and uint64 readings. 2147483647.5 rounds to 2147483648,
    // which fits int64 but not int32, so GetInt32 falls to INT32_MIN. Values that fit neither
    // signed type, and NaN, give INT64_MIN, while uint64 keeps the integer part below 2^64,
    // saturates to all ones above it, and reads NaN and -1e20 as 0x8000000000000000.
    const Row rows[] = {
        {0.49999999999999994, 1, 1, 1}, // the half is added in double precision, as specified
        {2147483647.4, 2147483647, 2147483647, 2147483647},
        {2147483647.5, INT32_MIN, 2147483648ll, 2147483648ull},
        {-2147483647.6, -2147483647 - 1, -2147483648ll, uint64_t(-2147483648ll)},
        {-2147483648.6, INT32_MIN, -2147483649ll, uint64_t(-2147483649ll)},
        {nan, INT32_MIN, INT64_MIN, 0x8000000000000000ull},
        {9.3e18, INT32_MIN, INT64_MIN, uint64_t(9.3e18)}, // at or above 2^63: the integer part
        {1e20, INT32_MIN, INT64_MIN, allOnes},            // 2^64 and more saturate
        {-1e20, INT32_MIN, INT64_MIN, 0x8000000000000000ull},
    };
    for (const Row& row : rows)
    {
        Variant v;
        v.SetDouble(row.x);
        EXPECT_EQ(v.GetInt32(), row.int32) << row.x;
        EXPECT_EQ(v.GetInt64(), row.int64) << row.x;
        EXPECT_EQ(v.GetUInt64(), row.uint64) << row.x;
    }
    // NaN is not zero, so it reads as true although every integer getter treats it as out of
    // range.
    Variant v;
    v.SetDouble(nan);
    EXPECT_TRUE(v.GetBool());
}

TEST(VariantGetters, FloatGetsItsHalfInSinglePrecisionFor64BitReadings)
{
    // 8388609.5 is a tie in single precision and rounds to the even 8388610; in double it is exact.
    Variant v;
    v.SetFloat(8388609.0f);
    EXPECT_EQ(v.GetInt64(), 8388610);
    EXPECT_EQ(v.GetUInt64(), 8388610u);
    // GetInt32 adds its half in double, where 8388609.5 is exact, and truncates it to 8388609
    // while the 64-bit getters see 8388610.
    EXPECT_EQ(v.GetInt32(), 8388609);
    // -3.5f minus a half is exactly -4 in float, so the negative side rounds away from zero.
    v.SetFloat(-3.5f);
    EXPECT_EQ(v.GetInt64(), -4);
    EXPECT_EQ(v.GetUInt64(), uint64_t(-4ll));
}

TEST(VariantGetters, DataOfOutsideKindsAndTextsAsSpecified)
{
    const uint8_t bytes[] = {0x10, 0x20, 0x30};
    Variant shown;
    // Outside data is held by address: both kinds hand back the caller's array from GetData, but
    // the hidden kind gives null and a zero count from GetConstData.
    shown.SetOutsideData(Variant::TypeOutsideData, bytes, 3);
    Variant hidden;
    hidden.SetOutsideData(Variant::TypeOutsideDataHidden, bytes, 3);
    uint32_t n = 99;
    EXPECT_EQ(shown.GetData(n), bytes);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(shown.GetConstData(n), bytes);
    EXPECT_EQ(hidden.GetData(n), bytes);
    EXPECT_EQ(hidden.GetConstData(n), nullptr);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(shown.GetInt32(), 0x302010); // three bytes, read within them
    EXPECT_TRUE(shown.GetBool());

    Variant text;
    text.SetString("ab");
    EXPECT_EQ(text.GetLength(), 3u);
    EXPECT_STREQ(text.GetString(), "ab");
    EXPECT_EQ(shown.GetString(), nullptr);

    Variant compound;
    compound.SetCompound(&text, 1);
    EXPECT_NE(compound.GetData(n), nullptr);
    // A compound's data is its items' serial records back to back; the single text item "ab" takes
    // a 12-byte header plus 'a', 'b' and the terminator, 15 bytes.
    EXPECT_EQ(n, 15u);
    // GetConstData gives null for a compound even though GetData exposes its bytes.
    EXPECT_EQ(compound.GetConstData(n), nullptr);

    Variant value;
    value.SetUInt16(0xBEEF);
    const uint8_t* data = value.GetData(n);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(data[0], 0xEF);
    EXPECT_EQ(data[1], 0xBE);
}

TEST(VariantEquality, ByTypeThenByValue)
{
    Variant a, b;
    EXPECT_EQ(a, b);
    a.SetInt32(1);
    b.SetUInt32(1);
    EXPECT_NE(a, b) << "different types never compare equal";
    b.SetInt32(1);
    EXPECT_EQ(a, b);

    a.SetDouble(std::numeric_limits<double>::quiet_NaN());
    // The copy holds the same NaN and equality follows floating comparison, so the two differ
    // although their bits match.
    b = a;
    EXPECT_NE(a, b) << "NaN is unequal to itself";
    a.SetDouble(0.0);
    b.SetDouble(-0.0);
    EXPECT_EQ(a, b);
    a.SetFloat(-0.0f);
    b.SetFloat(0.0f);
    EXPECT_EQ(a, b);

    a.SetString("ab");
    b.SetString("ab");
    EXPECT_EQ(a, b);
    b.SetString("ac");
    EXPECT_NE(a, b);
    a.SetBytes("ab", 2);
    b.SetBytes("abc", 3);
    EXPECT_NE(a, b);
    b.SetBytes("ab", 2);
    EXPECT_EQ(a, b);
    a.SetBytes(nullptr, 0);
    b.SetBytes(nullptr, 0);
    EXPECT_EQ(a, b);

    const uint8_t data[] = {1, 2};
    const uint8_t same[] = {1, 2};
    a.SetOutsideData(Variant::TypeOutsideData, data, 2);
    b.SetOutsideData(Variant::TypeOutsideData, same, 2);
    EXPECT_NE(a, b) << "outside data compares by address";
    b.SetOutsideData(Variant::TypeOutsideData, data, 2);
    EXPECT_EQ(a, b);
}

TEST(VariantValue, SettersReplaceTheOldValueAndKeepUpperBytesZero)
{
    Variant v;
    v.SetInt64(-1);
    v.SetInt8(-2);
    uint32_t n = 0;
    // GetData reports one byte, but the value field behind it is eight bytes wide; the loop checks
    // that SetInt8 cleared the seven left over from SetInt64(-1).
    const uint8_t* data = v.GetData(n);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(data[0], 0xFE);
    for (int i = 1; i < 8; ++i)
    {
        EXPECT_EQ(data[i], 0) << "byte " << i << " of the value field";
    }
    // GetInt64 sign-extends the stored int8, giving -2 rather than 0xFE.
    EXPECT_EQ(v.GetInt64(), -2);

    v.SetString("text");
    v.SetBool(true);
    EXPECT_EQ(v.GetType(), Variant::TypeBool);
    // A number holds no block, so the length drops to 0 once SetBool replaces the text.
    EXPECT_EQ(v.GetLength(), 0u);
    v.Clear();
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(v.GetLength(), 0u);
    EXPECT_EQ(v.GetData(n), nullptr);
    EXPECT_EQ(n, 0u);
}

TEST(VariantValue, SetStringOfNullIsTheEmptyText)
{
    Variant v;
    EXPECT_EQ(v.SetString(nullptr), Variant::TypeString);
    // The empty text still holds its terminator, so its length is 1 and it reads as false.
    EXPECT_EQ(v.GetLength(), 1u);
    EXPECT_STREQ(v.GetString(), "");
    EXPECT_FALSE(v.GetBool());
}

TEST(VariantValue, SettersMayTakeTheVariantsOwnData)
{
    Variant v;
    v.SetString("hello");
    // The source points one byte into the variant's own block; the expected "ello" shows the
    // setter reads it before that block is released or reused.
    v.SetString(v.GetString() + 1);
    EXPECT_STREQ(v.GetString(), "ello");
    uint32_t n = 0;
    const uint8_t* data = v.GetData(n);
    // n - 1 drops the terminator, turning the 5-byte text into 4 plain bytes.
    v.SetBytes(data, n - 1);
    EXPECT_EQ(v.GetType(), Variant::TypeBytes);
    EXPECT_EQ(v.GetLength(), 4u);
    EXPECT_EQ(std::memcmp(v.GetData(n), "ello", 4), 0);

    v.SetCompound(&v, 1); // a compound holding what the variant was
    EXPECT_EQ(v.GetCompoundCount(), 1u);
    Variant item;
    ASSERT_EQ(v.GetCompoundItem(0, item), 0);
    EXPECT_EQ(item.GetType(), Variant::TypeBytes);
    // Reading the item into the compound itself replaces the compound with its own item, which
    // then equals the copy read before.
    EXPECT_EQ(v.GetCompoundItem(0, v), 0);
    EXPECT_EQ(v, item);
}

TEST(VariantValue, AValueOfTheSameSizeGoesIntoTheBlockAlreadyHeld)
{
    Variant v;
    v.SetBytes("abcd", 4);
    uint32_t n = 0;
    // The address of the four-byte block; every step below sets a value of exactly four bytes and
    // must leave it at this address.
    const uint8_t* block = v.GetData(n);
    struct Step
    {
        const char* what;
        std::function<void(Variant&)> set;
        int32_t type;
        std::string bytes;
    };
    Variant sameSizeText;
    sameSizeText.SetString("xyz"); // four bytes with its terminator
    const Step steps[] = {
        {"bytes", [](Variant& x) { x.SetBytes("wxyz", 4); }, Variant::TypeBytes, "wxyz"},
        {"null bytes", [](Variant& x) { x.SetBytes(nullptr, 4); }, Variant::TypeBytes, std::string(4, '\0')},
        {"text", [](Variant& x) { x.SetString("pqr"); }, Variant::TypeString, std::string("pqr\0", 4)},
        {"record payload", [](Variant& x) { x.SetFromBytes(Variant::TypeBytes, "1234", 4); },
         Variant::TypeBytes, "1234"},
        {"own bytes",
         [](Variant& x)
         {
             uint32_t k = 0;
             const uint8_t* own = x.GetData(k);
             x.SetBytes(own, k);
         },
         Variant::TypeBytes, "1234"},
        {"assigned", [&](Variant& x) { x = sameSizeText; }, Variant::TypeString, std::string("xyz\0", 4)},
    };
    for (const Step& step : steps)
    {
        step.set(v);
        EXPECT_EQ(v.GetType(), step.type) << step.what;
        const uint8_t* data = v.GetData(n);
        EXPECT_EQ(data, block) << step.what << ": the block was replaced";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), n), step.bytes) << step.what;
    }
    v.SetBytes("longer", 6);
    const uint8_t* longer = v.GetData(n);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(longer), n), "longer");
    EXPECT_STREQ(sameSizeText.GetString(), "xyz") << "the source of the assignment keeps its own block";
}

TEST(VariantCopy, OwnedBlocksAreDuplicatedOutsideDataIsShared)
{
    Variant text;
    text.SetString("abc");
    Variant copy(text);
    EXPECT_EQ(copy, text);
    // The copy has its own block, so its text pointer differs and a later change to the source
    // leaves it alone.
    EXPECT_NE(copy.GetString(), text.GetString());
    text.SetString("x");
    EXPECT_STREQ(copy.GetString(), "abc");

    const uint8_t data[] = {1};
    Variant outside;
    outside.SetOutsideData(Variant::TypeOutsideDataHidden, data, 1);
    Variant outsideCopy;
    EXPECT_EQ(outsideCopy.Assign(outside), Variant::TypeOutsideDataHidden);
    uint32_t n = 0;
    // Assign returns the new type, and for outside data only the pointer is copied, so the copy
    // hands back the caller's array.
    EXPECT_EQ(outsideCopy.GetData(n), data);

    Variant moved(static_cast<Variant&&>(copy));
    EXPECT_STREQ(moved.GetString(), "abc");
    EXPECT_TRUE(copy.IsEmpty());
    const Variant& same = moved;
    moved = same;
    EXPECT_STREQ(moved.GetString(), "abc");
}

// A variant whose allocator has run dry.
class StarvedVariant : public Variant
{
public:
    // Every allocation fails, so any setter or assignment that needs a block goes down its failure
    // path.
    void* Allocate(uint32_t) override { return nullptr; }
};

TEST(VariantCopy, FailedAssignLeavesAValidEmptyVariant)
{
    Variant source;
    source.SetString("abc");
    StarvedVariant target;
    target.SetInt32(4);
    // Assign reports failure with 0, and the int32 held before is dropped too, leaving no type,
    // length or data.
    EXPECT_EQ(target.Assign(source), 0);
    EXPECT_EQ(target.GetType(), Variant::TypeEmpty);
    EXPECT_EQ(target.GetLength(), 0u);
    uint32_t n = 99;
    EXPECT_EQ(target.GetData(n), nullptr);
    EXPECT_EQ(n, 0u);

    // An empty byte array needs no block, so it is copied even without memory.
    Variant emptyBytes;
    emptyBytes.SetBytes(nullptr, 0);
    EXPECT_EQ(target.Assign(emptyBytes), Variant::TypeBytes);

    // Each setter that needs a block returns 0 and leaves the variant empty.
    EXPECT_EQ(target.SetBytes("ab", 2), 0);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(target.SetString("ab"), 0);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(target.SetCompound(&source, 1), 0);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(target.GetLength(), 0u);
}

} // namespace
