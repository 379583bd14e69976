/*
 * Exercises three collections that are stored as compound Variants. In ParamValues each entry is a
 * nested compound of value, id and qualifier; in ParamDescriptors it is id then qualifier; in
 * ParamRanges it is first id then count. Set and GetAt return 0 on success. Both return -4 for an
 * unusable argument, collection or index. GetAt returns -7 for an entry of the wrong shape. Record
 * fixtures read from files check reading back data that was serialized elsewhere.
 */
#include "OrbFramework/Utilities/Storage/ParamDescriptors.h"
#include "OrbFramework/Utilities/Storage/ParamRanges.h"
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "Support/RecordFixtures.h"
#include "Support/VariantValues.h"

#include <gtest/gtest.h>

#include <vector>

using Orb::ParamDescriptor;
using Orb::ParamDescriptors;
using Orb::ParamRange;
using Orb::ParamRanges;
using Orb::ParamValue;
using Orb::ParamValues;
using Orb::Variant;
using OrbTest::Int32;
using OrbTest::ReadRecordFixture;
using OrbTest::Text;

namespace
{

TEST(ParamRecords, DefaultsAndEquality)
{
    // An id of -1 marks "no descriptor", and failed GetAt calls reset id to this value.
    const ParamDescriptor none;
    EXPECT_EQ(none.id, -1);
    EXPECT_TRUE(none.qualifier.IsEmpty());
    const ParamValue value;
    EXPECT_EQ(value.descriptor.id, -1);
    EXPECT_TRUE(value.value.IsEmpty());
    // An omitted qualifier equals an explicit empty Variant. The qualifier takes part in equality,
    // so an empty one differs from Int32(0).
    EXPECT_EQ(ParamDescriptor(3), ParamDescriptor(3, Variant()));
    EXPECT_NE(ParamDescriptor(3), ParamDescriptor(3, Int32(0)));
    EXPECT_NE(ParamDescriptor(3), ParamDescriptor(4));
}

TEST(ParamValuesCollection, EntriesAreValueIdQualifierInThatOrder)
{
    const ParamValues one(ParamDescriptor(5, Text("q")), Int32(42));
    ASSERT_EQ(one.GetType(), Variant::TypeCompound);
    ASSERT_EQ(one.GetCount(), 1u);
    Variant entry;
    // GetCompoundItem also returns 0 on success.
    ASSERT_EQ(one.GetCompoundItem(0, entry), 0);
    ASSERT_EQ(entry.GetCompoundCount(), 3u);
    Variant item;
    entry.GetCompoundItem(0, item);
    EXPECT_EQ(item, Int32(42));
    entry.GetCompoundItem(1, item);
    EXPECT_EQ(item, Int32(5));
    entry.GetCompoundItem(2, item);
    EXPECT_EQ(item, Text("q"));

    Variant value, qualifier;
    int32_t id = 0;
    ASSERT_EQ(one.GetAt(0, value, id, qualifier), 0);
    EXPECT_EQ(value, Int32(42));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(qualifier, Text("q"));
}

TEST(ParamValuesCollection, SetAndReadBackMany)
{
    std::vector<ParamValue> items;
    for (int32_t i = 0; i < 27; ++i)
    {
        Variant bytes;
        const uint8_t raw[] = {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)};
        // Lengths cycle through 1, 2 and 3 with i % 3, and odd ids get qualifier Int32(i * 10)
        // while even ids get none. For example, i = 5 stores bytes {5, 6, 7} with qualifier
        // Int32(50).
        bytes.SetBytes(raw, 1 + uint32_t(i % 3));
        items.emplace_back(ParamDescriptor(i, i % 2 ? Int32(i * 10) : Variant()), bytes);
    }
    ParamValues values;
    ASSERT_EQ(values.Set(items.data(), uint32_t(items.size())), 0);
    ASSERT_EQ(values.GetCount(), 27u);
    for (uint32_t i = 0; i < 27; ++i)
    {
        ParamValue read;
        ASSERT_EQ(values.GetAt(i, read), 0);
        EXPECT_EQ(read, items[i]) << i;
    }
    const ParamValues copy(values);
    EXPECT_EQ(copy, values);
    // Building from a plain Variant reference reads the same compound as a ParamValues.
    const ParamValues asRead(static_cast<const Variant&>(values));
    EXPECT_EQ(asRead.GetCount(), 27u);
}

TEST(ParamValuesCollection, RefusedSetsLeaveTheCollection)
{
    ParamValues values(ParamDescriptor(1), Int32(1));
    const ParamValue item(ParamDescriptor(2), Int32(2));
    // A null pointer or a zero count gives -4 and keeps the existing single entry. The descriptor
    // and range collections refuse the same way and stay empty.
    EXPECT_EQ(values.Set(nullptr, 3), -4);
    EXPECT_EQ(values.Set(&item, 0), -4);
    EXPECT_EQ(values.GetCount(), 1u);

    ParamDescriptors descriptors;
    EXPECT_EQ(descriptors.Set(nullptr, 1), -4);
    ParamRanges ranges;
    const ParamRange range{0, 27};
    EXPECT_EQ(ranges.Set(&range, 0), -4);
    EXPECT_TRUE(descriptors.IsEmpty());
    EXPECT_TRUE(ranges.IsEmpty());
}

// GetAt on collections that are not what they should be.
struct GetAtCase
{
    const char* name;
    Variant collection;
    uint32_t index;
    int32_t result;
};

TEST(ParamValuesCollection, GetAtFailuresEmptyTheValueAndKeepTheQualifier)
{
    Variant twoItemEntry;
    Variant parts[2] = {Int32(1), Int32(2)};
    twoItemEntry.SetCompound(parts, 2);
    Variant wrongEntries;
    wrongEntries.SetCompound(&twoItemEntry, 1);
    Variant scalarEntry;
    Variant five = Int32(5);
    scalarEntry.SetCompound(&five, 1);
    Variant tiny;
    tiny.SetFromBytes(Variant::TypeCompound, "\x0c\x00\x00\x00", 4); // length 4: too short to hold an item
    const ParamValues good(ParamDescriptor(1), Int32(1));

    // Rows returning -4 cover a collection or index that cannot be used. Rows returning -7 cover
    // an entry that exists but is not a three-item compound. The 0xFFFFFFFF row checks that a huge
    // index is refused like any other index past the end.
    const GetAtCase cases[] = {
        {"empty variant", Variant(), 0, -4},
        {"not a compound", Int32(3), 0, -4},
        {"compound of length 4", tiny, 0, -4},
        {"index past the end", good, 1, -4},
        {"huge index", good, 0xFFFFFFFFu, -4},
        {"entry of two items", wrongEntries, 0, -7},
        {"entry that is no compound", scalarEntry, 0, -7},
    };
    for (const GetAtCase& c : cases)
    {
        const ParamValues values(c.collection);
        Variant value = Int32(9);
        Variant qualifier = Text("kept");
        int32_t id = 7;
        EXPECT_EQ(values.GetAt(c.index, value, id, qualifier), c.result) << c.name;
        // On every failure the value is emptied and id reset to -1, while the qualifier keeps what
        // the caller had put there.
        EXPECT_TRUE(value.IsEmpty()) << c.name;
        EXPECT_EQ(id, -1) << c.name;
        EXPECT_EQ(qualifier, Text("kept")) << c.name;
    }
}

TEST(ParamValuesCollection, CraftedEntriesFromAFile)
{
    struct Row
    {
        const char* file;
        int32_t result;
    };
    const Row rows[] = {{"values_entry_two_items.rec", -7},
                        {"values_entry_bad_item.rec", -7},
                        {"compound_zero_size.rec", -7},
                        {"program_values.rec", 0}};
    for (const Row& row : rows)
    {
        const std::vector<uint8_t> record = ReadRecordFixture(row.file);
        ParamValues values;
        // Each fixture must deserialize cleanly. Only reading its first entry then gives the row's
        // expected code, and reading at GetCount() always gives -4.
        ASSERT_EQ(Orb::DeserializeVariant(values, record.data(), uint32_t(record.size())), 0) << row.file;
        ParamValue item;
        EXPECT_EQ(values.GetAt(0, item), row.result) << row.file;
        EXPECT_EQ(values.GetAt(values.GetCount(), item), -4) << row.file;
    }

    const std::vector<uint8_t> record = ReadRecordFixture("program_values.rec");
    ParamValues program;
    ASSERT_EQ(Orb::DeserializeVariant(program, record.data(), uint32_t(record.size())), 0);
    // These are the expected byte lengths of the 27 entries in program_values.rec. Each entry's
    // first byte must equal uint8_t(i * 7); entry 3, for example, starts with 21.
    const uint32_t sizes[27] = {2, 2, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3};
    for (uint32_t i = 0; i < 27; ++i)
    {
        ParamValue item;
        ASSERT_EQ(program.GetAt(i, item), 0);
        EXPECT_EQ(item.descriptor.id, int32_t(i));
        EXPECT_TRUE(item.descriptor.qualifier.IsEmpty());
        EXPECT_EQ(item.value.GetType(), Variant::TypeBytes);
        EXPECT_EQ(item.value.GetLength(), sizes[i]);
        EXPECT_EQ(item.value.GetUInt8(), uint8_t(i * 7));
    }
}

TEST(ParamDescriptorsCollection, EntriesAreIdThenQualifier)
{
    const ParamDescriptor items[] = {ParamDescriptor(-8), ParamDescriptor(3, Text("pad"))};
    ParamDescriptors descriptors;
    ASSERT_EQ(descriptors.Set(items, 2), 0);
    ASSERT_EQ(descriptors.GetCount(), 2u);
    Variant entry;
    // Entry 1 is a descriptor compound whose item 0 is the id, 3, and the qualifier follows it.
    descriptors.GetCompoundItem(1, entry);
    Variant first;
    entry.GetCompoundItem(0, first);
    EXPECT_EQ(first, Int32(3));
    ParamDescriptor read;
    ASSERT_EQ(descriptors.GetAt(0, read), 0);
    EXPECT_EQ(read, items[0]);
    ASSERT_EQ(descriptors.GetAt(1, read), 0);
    EXPECT_EQ(read, items[1]);
    // Index 2 is past the end: the call resets id to -1 but keeps the qualifier "pad" from the
    // previous successful read.
    EXPECT_EQ(descriptors.GetAt(2, read), -4);
    EXPECT_EQ(read.id, -1);
    EXPECT_EQ(read.qualifier, Text("pad")) << "the qualifier is left as it was";
}

TEST(ParamDescriptorsCollection, FromOneRangeHoldsTheRangeList)
{
    const ParamRange range{0, 27};
    const ParamDescriptors fromRange(range);
    ParamRanges ranges;
    ranges.Set(&range, 1);
    // A ParamDescriptors built from one range holds the same Variant as a ParamRanges set with
    // that range, so it can be read back through ParamRanges.
    EXPECT_EQ(static_cast<const Variant&>(fromRange), static_cast<const Variant&>(ranges));
    ParamRange read;
    ASSERT_EQ(ParamRanges(fromRange).GetAt(0, read), 0);
    EXPECT_EQ(read, range);
}

TEST(ParamRangesCollection, EntriesAreFirstIdThenCount)
{
    const ParamRange items[] = {{0, 27}, {-10, 3}};
    ParamRanges ranges;
    ASSERT_EQ(ranges.Set(items, 2), 0);
    ParamRange read;
    ASSERT_EQ(ranges.GetAt(1, read), 0);
    EXPECT_EQ(read, items[1]);
    EXPECT_EQ(ranges.GetAt(2, read), -4);
    // A failed range read resets firstId to -1.
    EXPECT_EQ(read.firstId, -1);
    Variant threeItems;
    Variant parts[3] = {Int32(1), Int32(2), Int32(3)};
    Variant entry;
    entry.SetCompound(parts, 3);
    threeItems.SetCompound(&entry, 1);
    // A three-item entry does not fit the two-item range layout, so GetAt returns -7.
    EXPECT_EQ(ParamRanges(threeItems).GetAt(0, read), -7);
}

} // namespace
