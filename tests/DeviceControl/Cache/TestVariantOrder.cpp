// The strict order of variants that sorts qualified cache entries: within a type by value, across types
// by number or by bytes, and never an element less than itself.
#include "DeviceControl/Cache/VariantOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// Runs a setter on a default-constructed variant. The generic lambdas passed in take it as
// Orb::Variant&.
Orb::Variant Make(const std::function<void(Orb::Variant&)>& set)
{
    Orb::Variant value;
    set(value);
    return value;
}

// One comparison case. aLess and bLess are the expected results of less(a, b) and less(b, a); both
// false means the two are equivalent.
struct OrderCase
{
    // Used as the test-name suffix by the name generator at the end of the instantiation, so it
    // must be a valid, unique identifier.
    const char* name;
    Orb::Variant a;
    Orb::Variant b;
    bool aLess;
    bool bLess;
};

// Cases print as their names in test listings.
void PrintTo(const OrderCase& entry, std::ostream* out)
{
    *out << entry.name;
}

class VariantOrderTest : public ::testing::TestWithParam<OrderCase>
{
};

// Checking both directions catches an order that is right one way but also claims the reverse.
TEST_P(VariantOrderTest, ComparesBothWays)
{
    const OrderCase& entry = GetParam();
    EXPECT_EQ(Orb::IsVariantLess(entry.a, entry.b), entry.aLess);
    EXPECT_EQ(Orb::IsVariantLess(entry.b, entry.a), entry.bLess);
}

// Copies the listed bytes into a byte-array variant; the length is narrowed to uint32_t.
Orb::Variant Bytes(std::initializer_list<uint8_t> bytes)
{
    return Make([&](Orb::Variant& v) { v.SetBytes(bytes.begin(), static_cast<uint32_t>(bytes.size())); });
}

// Wraps the listed variants as the items of one compound variant.
Orb::Variant Compound(std::initializer_list<Orb::Variant> items)
{
    return Make([&](Orb::Variant& v) { v.SetCompound(items.begin(), static_cast<uint32_t>(items.size())); });
}

// Numbers compare by value across types: Int8 -2 is below Float -1.5, Bool true (1) is below Int32
// 2, Int32 -1 is below UInt64 0, and 1e30 is above the largest UInt64. Unsigned values never read
// as negative: 0x80000000 is above 1. Byte arrays compare by length first, so {9} comes before {0,
// 0}, and then by unsigned byte, so 0x80 comes after 0x7F. Empty comes first, numbers come before
// bytes, bytes before texts, and NaN after every number. Compounds compare item by item, and a
// prefix comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantOrderTest,
    ::testing::Values(
        OrderCase{"UInt32", Make([](auto& v) { v.SetUInt32(5); }), Make([](auto& v) { v.SetUInt32(7); }),
                  true, false},
        OrderCase{"UInt32High", Make([](auto& v) { v.SetUInt32(1); }),
                  Make([](auto& v) { v.SetUInt32(0x80000000u); }), true, false},
        OrderCase{"Int32Signed", Make([](auto& v) { v.SetInt32(-1); }), Make([](auto& v) { v.SetInt32(1); }),
                  true, false},
        OrderCase{"Int8Signed", Make([](auto& v) { v.SetInt8(-100); }), Make([](auto& v) { v.SetInt8(3); }),
                  true, false},
        OrderCase{"UInt8", Make([](auto& v) { v.SetUInt8(200); }), Make([](auto& v) { v.SetUInt8(3); }),
                  false, true},
        OrderCase{"Bool", Make([](auto& v) { v.SetBool(false); }), Make([](auto& v) { v.SetBool(true); }),
                  true, false},
        OrderCase{"Double", Make([](auto& v) { v.SetDouble(-0.5); }),
                  Make([](auto& v) { v.SetDouble(0.25); }), true, false},
        OrderCase{"Int64", Make([](auto& v) { v.SetInt64(-5); }), Make([](auto& v) { v.SetInt64(-4); }), true,
                  false},
        OrderCase{"UInt64", Make([](auto& v) { v.SetUInt64(~0ull); }), Make([](auto& v) { v.SetUInt64(1); }),
                  false, true},
        OrderCase{"EqualNumbers", Make([](auto& v) { v.SetInt32(4); }), Make([](auto& v) { v.SetInt32(4); }),
                  false, false},
        OrderCase{"BytesShorterFirst", Bytes({9}), Bytes({0, 0}), true, false},
        OrderCase{"BytesFirstDifference", Bytes({1, 0x80}), Bytes({1, 0x7F}), false, true},
        OrderCase{"EqualBytes", Bytes({1, 2}), Bytes({1, 2}), false, false},
        OrderCase{"Texts", Make([](auto& v) { v.SetString("ab"); }), Make([](auto& v) { v.SetString("ac"); }),
                  true, false},
        OrderCase{"EmptyBeforeAnything", Orb::Variant(), Make([](auto& v) { v.SetInt8(-100); }), true, false},
        OrderCase{"EmptyEqualsEmpty", Orb::Variant(), Orb::Variant(), false, false},
        OrderCase{"SmallTypesAsNumbers", Make([](auto& v) { v.SetInt8(-2); }),
                  Make([](auto& v) { v.SetFloat(-1.5f); }), true, false},
        OrderCase{"BoolAgainstInt32", Make([](auto& v) { v.SetBool(true); }),
                  Make([](auto& v) { v.SetInt32(2); }), true, false},
        OrderCase{"NegativeBeforeUnsigned64", Make([](auto& v) { v.SetInt32(-1); }),
                  Make([](auto& v) { v.SetUInt64(0); }), true, false},
        OrderCase{"Int64AgainstUInt32", Make([](auto& v) { v.SetInt64(1ll << 40); }),
                  Make([](auto& v) { v.SetUInt32(7); }), false, true},
        OrderCase{"DoubleAgainstUInt64", Make([](auto& v) { v.SetDouble(0.6); }),
                  Make([](auto& v) { v.SetUInt64(1); }), true, false},
        OrderCase{"HugeDoubleAgainstUInt64", Make([](auto& v) { v.SetDouble(1e30); }),
                  Make([](auto& v) { v.SetUInt64(~0ull); }), false, true},
        OrderCase{"VeryNegativeDoubleAgainstInt64", Make([](auto& v) { v.SetDouble(-1e30); }),
                  Make([](auto& v) { v.SetInt64(INT64_MIN); }), true, false},
        OrderCase{"NumbersBeforeBytes", Make([](auto& v) { v.SetInt32(1); }), Bytes({1, 0, 0}), true, false},
        OrderCase{"NumbersBeforeBytesWhateverTheirBytes", Make([](auto& v) { v.SetInt32(256); }),
                  Bytes({0, 2}), true, false},
        OrderCase{"BytesBeforeTextsByType", Bytes({0xFF, 0xFF, 0xFF}),
                  Make([](auto& v) { v.SetString("a"); }), true, false},
        OrderCase{"EqualNumbersOfTwoTypesAreEquivalent", Make([](auto& v) { v.SetUInt8(1); }),
                  Make([](auto& v) { v.SetInt32(1); }), false, false},
        OrderCase{"NotANumberAfterEveryNumber", Make([](auto& v) { v.SetDouble(std::nan("")); }),
                  Make([](auto& v) { v.SetUInt64(~0ull); }), false, true},
        OrderCase{"CompoundsByFirstDifferentItem",
                  Compound({Make([](auto& v) { v.SetInt32(1); }), Make([](auto& v) { v.SetInt32(9); })}),
                  Compound({Make([](auto& v) { v.SetInt32(1); }), Make([](auto& v) { v.SetInt32(2); })}),
                  false, true},
        OrderCase{"CompoundPrefixFirst", Compound({Make([](auto& v) { v.SetInt32(1); })}),
                  Compound({Make([](auto& v) { v.SetInt32(1); }), Make([](auto& v) { v.SetInt32(0); })}),
                  true, false}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Checks the properties that sorting and binary search with std algorithms need. With 19 values,
// every pair is tested for asymmetry and all 19³ = 6859 triples for transitivity.
TEST(VariantOrderTest, IsAStrictWeakOrderOverAMixedSet)
{
    // The set holds equivalent numbers of different types (Bool true, UInt8 1, Int32 1), which
    // gives the equivalence check real cases. It also holds NaN, which must still rank
    // consistently.
    const std::vector<Orb::Variant> values = {Orb::Variant(),
                                              Make([](auto& v) { v.SetBool(true); }),
                                              Make([](auto& v) { v.SetInt8(-3); }),
                                              Make([](auto& v) { v.SetUInt8(1); }),
                                              Make([](auto& v) { v.SetInt32(1); }),
                                              Make([](auto& v) { v.SetInt32(256); }),
                                              Make([](auto& v) { v.SetUInt16(300); }),
                                              Make([](auto& v) { v.SetInt32(-70000); }),
                                              Make([](auto& v) { v.SetUInt32(4000000000u); }),
                                              Make([](auto& v) { v.SetFloat(2.5f); }),
                                              Make([](auto& v) { v.SetDouble(-2.5); }),
                                              Make([](auto& v) { v.SetDouble(std::nan("")); }),
                                              Make([](auto& v) { v.SetInt64(-(1ll << 50)); }),
                                              Make([](auto& v) { v.SetUInt64(1ull << 63); }),
                                              Bytes({0, 2}),
                                              Bytes({1, 2, 3}),
                                              Bytes({1, 0, 0, 0, 0, 0, 0, 0}),
                                              Make([](auto& v) { v.SetString("x"); }),
                                              Compound({Make([](auto& v) { v.SetInt32(1); })})};
    // Two values are equivalent when neither is less than the other; for example, UInt8 1 and
    // Int32 1.
    const auto equivalent = [](const Orb::Variant& a, const Orb::Variant& b)
    { return !Orb::IsVariantLess(a, b) && !Orb::IsVariantLess(b, a); };
    for (const Orb::Variant& a : values)
    {
        // Irreflexivity: no value is less than itself, NaN included.
        EXPECT_FALSE(Orb::IsVariantLess(a, a));
        for (const Orb::Variant& b : values)
        {
            // Asymmetry: at most one direction may hold for any pair.
            if (Orb::IsVariantLess(a, b))
            {
                EXPECT_FALSE(Orb::IsVariantLess(b, a));
            }
            for (const Orb::Variant& c : values)
            {
                // Transitivity of less: a<b and b<c must give a<c.
                if (Orb::IsVariantLess(a, b) && Orb::IsVariantLess(b, c))
                {
                    EXPECT_TRUE(Orb::IsVariantLess(a, c));
                }
                // Equivalence must be transitive as well, or equal-ranking items of different
                // types could break a sorted sequence.
                if (equivalent(a, b) && equivalent(b, c))
                {
                    EXPECT_TRUE(equivalent(a, c));
                }
            }
        }
    }
}

} // namespace
