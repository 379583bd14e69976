// The one-walk readers of compounds and value lists: whatever the compound holds, walking it with a
// cursor reads exactly what reading each item or entry by its index reads, with the same results.
#include "OrbFramework/Utilities/Storage/CompoundCursor.h"
#include "OrbFramework/Utilities/Storage/ParamValuesCursor.h"
#include "Support/RecordFixtures.h"
#include "Support/VariantValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orb::CompoundCursor;
using Orb::ParamDescriptor;
using Orb::ParamValue;
using Orb::ParamValues;
using Orb::ParamValuesCursor;
using Orb::Variant;
using OrbTest::Int32;
using OrbTest::Text;

namespace
{

Variant Compound(std::vector<Variant> items)
{
    Variant v;
    v.SetCompound(items.data(), uint32_t(items.size()));
    return v;
}

Variant FromFixture(const char* name)
{
    const std::vector<uint8_t> record = OrbTest::ReadRecordFixture(name);
    Variant v;
    EXPECT_EQ(Orb::DeserializeVariant(v, record.data(), uint32_t(record.size())), 0) << name;
    return v;
}

// A compound whose payload is the given bytes, well-formed or not.
Variant RawCompound(const std::vector<uint8_t>& payload)
{
    Variant v;
    v.SetFromBytes(Variant::TypeCompound, payload.data(), uint32_t(payload.size()));
    return v;
}

struct Collection
{
    std::string name;
    Variant compound;
};

std::vector<Collection> Collections()
{
    const Variant entry = Compound({Text("value"), Int32(4), Int32(2)});
    const Variant twoItems = Compound({Int32(1), Int32(2)});
    const Variant goodThenBad = Compound({entry, twoItems, Int32(5), entry});
    // An int32 record of version 2, then an entry whose one item has version 2.
    std::vector<uint8_t> badVersion = OrbTest::Words({16, 2, 6, 7, 24, 1, 16, 12, 2, 6}, {});
    std::vector<uint8_t> truncated = OrbTest::Words({16, 1, 6, 7, 40, 1, 6}, {});
    Variant int16Id;
    int16Id.SetInt16(5);
    Variant int64Id;
    int64Id.SetInt64(6);
    // Ids of other number kinds beside the usual int32, with and without a qualifier.
    const Variant mixedIds =
        Compound({Compound({Text("a"), int16Id, Variant()}), Compound({Text("b"), Int32(7), Variant()}),
                  Compound({Variant(), int64Id, Text("q")}), Compound({Text("c"), Int32(8)})});
    return {
        {"ids of several number kinds", mixedIds},
        {"empty variant", Variant()},
        {"a number", Int32(3)},
        {"empty compound", Compound({})},
        {"one entry", ParamValues(ParamDescriptor(3, Text("pad")), Int32(8))},
        {"good, malformed and good entries", goodThenBad},
        {"an item record of another version", RawCompound(badVersion)},
        {"a record that claims more than there is", RawCompound(truncated)},
        {"compound of length 4", RawCompound({0x0c, 0, 0, 0})},
        {"program_values.rec", FromFixture("program_values.rec")},
        {"values_entry_two_items.rec", FromFixture("values_entry_two_items.rec")},
        {"values_entry_bad_item.rec", FromFixture("values_entry_bad_item.rec")},
        {"compound_zero_size.rec", FromFixture("compound_zero_size.rec")},
        {"compound_item_refused.rec", FromFixture("compound_item_refused.rec")},
        {"compound_trailing_bytes.rec", FromFixture("compound_trailing_bytes.rec")},
        {"compound_int32_bool.rec", FromFixture("compound_int32_bool.rec")},
    };
}

TEST(CompoundCursor, ReadsWhatReadingByIndexReads)
{
    for (const Collection& c : Collections())
    {
        SCOPED_TRACE(c.name);
        const uint32_t count = c.compound.GetCompoundCount();
        CompoundCursor cursor(c.compound);
        EXPECT_EQ(cursor.CountRemaining(), count);
        for (uint32_t i = 0; i < count; ++i)
        {
            ASSERT_FALSE(cursor.AtEnd()) << i;
            Variant byIndex;
            const int32_t expected = c.compound.GetCompoundItem(i, byIndex);
            Variant read = Text("left over");
            EXPECT_EQ(cursor.Next(read), expected) << i;
            EXPECT_EQ(read, byIndex) << i;
        }
        EXPECT_TRUE(cursor.AtEnd());
        Variant past = Int32(1);
        EXPECT_EQ(cursor.Next(past), -1);
        EXPECT_TRUE(past.IsEmpty());

        // Read over one variant for the whole walk, as a received set is applied: each item reads
        // the same, whatever the one before left in the variant (a block of the same size is reused).
        CompoundCursor again(c.compound);
        Variant reused = Text("left over");
        for (uint32_t i = 0; i < count; ++i)
        {
            Variant byIndex;
            const int32_t expected = c.compound.GetCompoundItem(i, byIndex);
            EXPECT_EQ(again.Next(reused), expected) << i;
            EXPECT_EQ(reused, byIndex) << i;
        }
    }
}

TEST(ParamValuesCursor, ReadsEveryEntryAsGetAtDoes)
{
    for (const Collection& c : Collections())
    {
        SCOPED_TRACE(c.name);
        const ParamValues values(c.compound);
        ParamValuesCursor cursor(c.compound);
        ParamValuesCursor reusing(c.compound);
        Variant reusedValue = Text("left over");
        Variant reusedQualifier;
        for (uint32_t i = 0; i < values.GetCount(); ++i)
        {
            Variant expectedValue = Int32(9);
            Variant expectedQualifier = Text("kept");
            int32_t expectedId = 7;
            const int32_t expected = values.GetAt(i, expectedValue, expectedId, expectedQualifier);
            Variant value = Int32(9);
            Variant qualifier = Text("kept");
            int32_t id = 7;
            ASSERT_FALSE(cursor.AtEnd()) << i;
            EXPECT_EQ(cursor.Next(value, id, qualifier), expected) << i;
            EXPECT_EQ(value, expectedValue) << i;
            EXPECT_EQ(id, expectedId) << i;
            EXPECT_EQ(qualifier, expectedQualifier) << i;
            // The same into the variant the entry before was read into.
            EXPECT_EQ(reusing.Next(reusedValue, id, reusedQualifier), expected) << i;
            EXPECT_EQ(reusedValue, expectedValue) << i;
        }
        EXPECT_TRUE(cursor.AtEnd());
        ParamValue item;
        item.descriptor.qualifier = Text("kept");
        EXPECT_EQ(cursor.Next(item), -4);
        EXPECT_EQ(item.descriptor.id, -1);
        EXPECT_EQ(item.descriptor.qualifier, Text("kept"));
    }
}

} // namespace
