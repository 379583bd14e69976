// The parameter cache: plain entries by index, qualified values merged into a sorted compound, and the
// refusals of indexes outside the cache and of malformed compounds.
#include "DeviceControl/Cache/LParamCache.h"
#include "DeviceControl/Cache/VariantOrder.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

using DeviceControlTest::Bytes;

// Builds an int32 variant; the tests use it both as a qualifier and as a typed value, so a type
// difference can be shown next to an equal number.
Orb::Variant Int32(int32_t value)
{
    Orb::Variant variant;
    variant.SetInt32(value);
    return variant;
}

// A descriptor with an int32 qualifier. Writing through it merges an (id, qualifier, value) entry
// into the compound kept at that index, instead of replacing the index's whole value.
Orb::ParamDescriptor Qualified(int32_t index, int32_t qualifier)
{
    return Orb::ParamDescriptor(index, Int32(qualifier));
}

// The (id, qualifier, value) entries the cache keeps under one index.
std::vector<Orb::ParamValue> StoredEntries(const LParamCache& cache, int32_t index)
{
    // A read through the bare index, with no qualifier, returns the whole stored compound. The
    // EXPECT flags a failed read, but whatever came back is still parsed into entries.
    Orb::Variant stored;
    EXPECT_EQ(cache.GetValue(Orb::ParamDescriptor(index), stored), 0);
    return SimulatedDevices::Entries(stored);
}

// Counts the changes the cache announces.
class CountingCache : public LParamCache
{
public:
    // The constructor is private, so every CountingCache is made here and held by a
    // reference-counted pointer, like the base cache from LParamCache::Create.
    static Orb::RCPtr<CountingCache> Create(uint32_t count)
    {
        return Orb::RCPtr<CountingCache>(new CountingCache(count));
    }
    // Records the announcement before passing it on, so changes lists every announced change in
    // order. The base result is returned as is. OptionsAreAccepted... shows that this result is
    // E_NOTIMPL while SetValue still answers 0.
    int32_t OnValueChanged(uint32_t index, const Orb::Variant& value) override
    {
        changes.emplace_back(Orb::ParamDescriptor(static_cast<int32_t>(index)), value);
        return LParamCache::OnValueChanged(index, value);
    }
    // One entry per announcement: the descriptor carries only the index (no qualifier) and the
    // announced value.
    std::vector<Orb::ParamValue> changes;

private:
    explicit CountingCache(uint32_t count) : LParamCache(count) {}
};

// A count of 27 makes 0..26 the valid indexes. Index 26 reads back 0 with an empty value, and the
// read clears the output even though it was preset to {1}.
TEST(ParamCacheTest, StartsWithEmptyEntries)
{
    const Orb::RCPtr<LParamCache> cache = LParamCache::Create(27);
    EXPECT_EQ(cache->GetCount(), 27u);
    Orb::Variant value = Bytes({1});
    EXPECT_EQ(cache->GetValue(Orb::ParamDescriptor(26), value), 0);
    EXPECT_TRUE(value.IsEmpty());
}

// 27 is one past the last index. The negative values show that indexes below zero are refused too.
// Plain writes, qualified writes and reads all answer -1, and a refused read still clears its
// output.
TEST(ParamCacheTest, IndexesOutsideTheCacheAreRefused)
{
    const Orb::RCPtr<LParamCache> cache = LParamCache::Create(27);
    const Orb::Variant value = Bytes({1, 2});
    for (const int32_t index : {27, -1, 1000, INT32_MIN})
    {
        EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(index), value, true), -1) << index;
        EXPECT_EQ(cache->SetValue(Qualified(index, 1), value, true), -1) << index;
        Orb::Variant out = Bytes({9});
        EXPECT_EQ(cache->GetValue(Orb::ParamDescriptor(index), out), -1) << index;
        EXPECT_TRUE(out.IsEmpty());
    }
}

// Return codes: 0 when the stored value changed and 1 when it equals what is already stored. Only
// changes are announced, so two identical writes leave one entry in changes.
TEST(ParamCacheTest, APlainValueIsStoredOnceAndThenUnchanged)
{
    const Orb::RCPtr<CountingCache> cache = CountingCache::Create(27);
    const Orb::Variant value = Bytes({0x24, 0, 0, 0});
    EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(3), value, true), 0);
    EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(3), value, true), 1);
    Orb::Variant out;
    EXPECT_EQ(cache->GetValue(Orb::ParamDescriptor(3), out), 0);
    EXPECT_EQ(out, value);
    ASSERT_EQ(cache->changes.size(), 1u);
    EXPECT_EQ(cache->changes[0].descriptor.id, 3);
    EXPECT_EQ(cache->changes[0].value, value);

    // Without notify the change is stored but not announced.
    EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(3), Bytes({0x25, 0, 0, 0}), false), 0);
    // Still one entry: the notify=false write at 96 changed the value without calling
    // OnValueChanged.
    EXPECT_EQ(cache->changes.size(), 1u);
    // A value of another type is another value, even with equal bytes.
    EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(4), Int32(5), true), 0);
    Orb::Variant five;
    five.SetUInt32(5);
    // UInt32 5 and Int32 5 differ in type, so this write counts as a change (0), not as a repeat
    // (1).
    EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(4), five, true), 0);
}

// Qualifiers written as 2, 1, 3 must come back as 1, 2, 3, and each entry carries its index as its
// id.
TEST(ParamCacheTest, QualifiedValuesAreKeptSortedByQualifier)
{
    const Orb::RCPtr<CountingCache> cache = CountingCache::Create(27);
    EXPECT_EQ(cache->SetValue(Qualified(5, 2), Bytes({2}), true), 0);
    EXPECT_EQ(cache->SetValue(Qualified(5, 1), Bytes({1}), true), 0);
    EXPECT_EQ(cache->SetValue(Qualified(5, 3), Bytes({3}), true), 0);
    std::vector<Orb::ParamValue> entries = StoredEntries(*cache, 5);
    ASSERT_EQ(entries.size(), 3u);
    // Entry i holds qualifier i+1 and one byte i+1. For example, entries[0] is (5, 1, {1}).
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(entries[i].descriptor.id, 5);
        EXPECT_EQ(entries[i].descriptor.qualifier, Int32(i + 1));
        EXPECT_EQ(entries[i].value, Bytes({static_cast<uint8_t>(i + 1)}));
    }

    Orb::Variant before;
    cache->GetValue(Orb::ParamDescriptor(5), before);
    // Writing the same value under an existing qualifier answers 1 and leaves the compound exactly
    // as it was.
    EXPECT_EQ(cache->SetValue(Qualified(5, 2), Bytes({2}), true), 1);
    Orb::Variant after;
    cache->GetValue(Orb::ParamDescriptor(5), after);
    EXPECT_EQ(after, before);

    // A new value under an existing qualifier replaces that entry in place. The count stays 3 and
    // only the middle entry changes.
    EXPECT_EQ(cache->SetValue(Qualified(5, 2), Bytes({0x20}), true), 0);
    entries = StoredEntries(*cache, 5);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].descriptor.qualifier, Int32(2));
    EXPECT_EQ(entries[1].value, Bytes({0x20}));
    // Four announcements: three inserts and the replacement at 127. The unchanged write at 122
    // announced nothing.
    EXPECT_EQ(cache->changes.size(), 4u);
}

TEST(ParamCacheTest, AMixedSetOfQualifiersMergesWithoutDuplicates)
{
    // Numbers, byte strings and numbers of equal value but different types, merged in no order; each
    // qualifier written again afterwards must find its own entry.
    const auto make = [](const std::function<void(Orb::Variant&)>& set)
    {
        Orb::Variant value;
        set(value);
        return value;
    };
    // Int32 1 and UInt8 1 are equivalent under IsVariantLess, yet the size check at 164 expects
    // eight entries. The cache keeps them apart even though the order puts neither one first.
    const std::vector<Orb::Variant> qualifiers = {
        make([](auto& v) { v.SetInt32(256); }),  Bytes({0x00, 0x02}),
        make([](auto& v) { v.SetInt32(1); }),    make([](auto& v) { v.SetUInt8(1); }),
        Bytes({0x01, 0x00, 0x00, 0x00}),         make([](auto& v) { v.SetDouble(0.5); }),
        make([](auto& v) { v.SetString("q"); }), make([](auto& v) { v.SetInt64(-7); }),
    };
    const Orb::RCPtr<LParamCache> cache = LParamCache::Create(27);
    // First pass: each qualifier is new, so every write inserts and answers 0.
    for (size_t i = 0; i < qualifiers.size(); ++i)
        EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(4, qualifiers[i]), Bytes({uint8_t(i)}), false), 0)
            << i;
    // Second pass: the same value must answer 1, which proves the lookup found that qualifier's
    // own entry. Then 0x40+i must answer 0. For i=3, UInt8 1 must not hit Int32 1's entry.
    for (size_t i = 0; i < qualifiers.size(); ++i)
    {
        EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(4, qualifiers[i]), Bytes({uint8_t(i)}), false), 1)
            << i;
        EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(4, qualifiers[i]), Bytes({uint8_t(0x40 + i)}), false),
                  0)
            << i;
    }
    const std::vector<Orb::ParamValue> entries = StoredEntries(*cache, 4);
    ASSERT_EQ(entries.size(), qualifiers.size());
    // Only adjacent pairs are checked, and with !less(next, prev), so equivalent neighbours such
    // as Int32 1 and UInt8 1 may stand in either order.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        EXPECT_FALSE(Orb::IsVariantLess(entries[i + 1].descriptor.qualifier, entries[i].descriptor.qualifier))
            << "entries " << i << " and " << i + 1 << " out of order";
    // Each qualifier must read back the value from its second-pass replacement, 0x40+i, and not a
    // neighbour's value.
    for (size_t i = 0; i < qualifiers.size(); ++i)
    {
        Orb::Variant found;
        EXPECT_EQ(cache->GetValue(Orb::ParamDescriptor(4, qualifiers[i]), found), 0) << i;
        EXPECT_EQ(found, Bytes({uint8_t(0x40 + i)})) << i;
    }
}

// Reads with a qualifier answer 0 and the value when the entry exists, and 1 with an emptied
// output when it does not.
TEST(ParamCacheTest, QualifiedReadsFindTheirEntryOrAnswerNothingThere)
{
    const Orb::RCPtr<LParamCache> cache = LParamCache::Create(27);
    cache->SetValue(Qualified(6, 7), Bytes({7}), false);
    cache->SetValue(Qualified(6, 5), Bytes({5}), false);
    Orb::Variant out;
    EXPECT_EQ(cache->GetValue(Qualified(6, 5), out), 0);
    EXPECT_EQ(out, Bytes({5}));
    out = Bytes({1});
    // Qualifier 6 falls between the stored 5 and 7 and is absent: the answer is 1, and the preset
    // {1} is cleared.
    EXPECT_EQ(cache->GetValue(Qualified(6, 6), out), 1);
    EXPECT_TRUE(out.IsEmpty());
    // Another index's entries are not this index's, even with the same qualifier.
    EXPECT_EQ(cache->GetValue(Qualified(7, 5), out), 1);

    // An entry holding a plain byte array has no qualified values.
    cache->SetValue(Orb::ParamDescriptor(8), Bytes({1, 2, 3}), false);
    out = Bytes({1});
    // Index 8 holds plain bytes, not a compound, so a qualified read finds nothing (1) and clears
    // the output.
    EXPECT_EQ(cache->GetValue(Qualified(8, 1), out), 1);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(ParamCacheTest, AQualifiedValueReplacesAPlainOneWithACompound)
{
    const Orb::RCPtr<LParamCache> cache = LParamCache::Create(27);
    cache->SetValue(Orb::ParamDescriptor(9), Bytes({9, 9}), false);
    // The plain {9, 9} stored at index 9 is dropped: afterwards the compound holds only the new
    // qualified entry.
    EXPECT_EQ(cache->SetValue(Qualified(9, 4), Bytes({4}), false), 0);
    const std::vector<Orb::ParamValue> entries = StoredEntries(*cache, 9);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].descriptor.qualifier, Int32(4));
}

TEST(ParamCacheTest, AMalformedCompoundIsNeitherMergedNorRead)
{
    const Orb::RCPtr<CountingCache> cache = CountingCache::Create(27);
    // A compound whose entry is a single int32 instead of {value, id, qualifier}.
    Orb::Variant malformed;
    const Orb::Variant item = Int32(3);
    // A compound of one bare int32, which lacks the entry shape that Entries and the merge expect.
    malformed.SetCompound(&item, 1);
    // A plain write stores the compound without checking its shape.
    ASSERT_EQ(cache->SetValue(Orb::ParamDescriptor(2), malformed, false), 0);

    // Merging into it is refused with -1, the stored value stays as it was, and nothing is
    // announced even though notify is true.
    EXPECT_EQ(cache->SetValue(Qualified(2, 1), Bytes({1}), true), -1);
    Orb::Variant stored;
    cache->GetValue(Orb::ParamDescriptor(2), stored);
    EXPECT_EQ(stored, malformed);
    EXPECT_TRUE(cache->changes.empty());

    Orb::Variant out = Bytes({1});
    // -7 marks an unreadable compound. It differs from 1 (no such entry) and from -1 (index
    // outside the cache), and the output is still cleared.
    EXPECT_EQ(cache->GetValue(Qualified(2, 1), out), -7);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(ParamCacheTest, OptionsAreAcceptedAndTheChangeHookDoesNothing)
{
    const Orb::RCPtr<LParamCache> cache = LParamCache::Create(3);
    // Accepted, with no effect visible to the checks that follow.
    cache->SetCacheOption(1);
    EXPECT_EQ(cache->OnValueChanged(0, Bytes({1})), Orb::E_NOTIMPL);
    EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(2), Bytes({1}), true), 0);
    // With a count of 3, index 2 is the last valid one and index 3 is refused.
    EXPECT_EQ(cache->SetValue(Orb::ParamDescriptor(3), Bytes({1}), true), -1);
}

} // namespace
