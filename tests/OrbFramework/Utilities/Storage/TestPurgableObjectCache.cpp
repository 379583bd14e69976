#include "OrbFramework/Utilities/Storage/PurgableObjectCache.h"
#include "Support/CountedObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Orb;
using OrbTest::CountedObject;

namespace
{

// Keys are small handles; the id is the handle itself, as for the renderers' path and texture caches.
uintptr_t HandleOf(const uintptr_t& key)
{
    return key;
}
using Cache =
    PurgableObjectCache<CountedObject, uintptr_t, uintptr_t, &HandleOf, 8, &GetBits<8, 4, uintptr_t>>;

// Looks a key up the way an owner does: makes the object when the slot is empty. Returns whether it
// had to be made.
bool Use(Cache& cache, uintptr_t key, bool reset = false)
{
    RCPtr<CountedObject>& slot = cache.Lookup(key, reset);
    if (slot)
    {
        EXPECT_EQ(uintptr_t(slot->GetValue()), key);
        return false;
    }
    slot = CountedObject::Make(int(key));
    return true;
}

TEST(PurgableCache, EvictsTheOlderEntry)
{
    Cache cache(2);
    EXPECT_TRUE(Use(cache, 'a'));
    EXPECT_TRUE(Use(cache, 'b'));
    EXPECT_TRUE(Use(cache, 'c'));
    EXPECT_FALSE(Use(cache, 'b'));
    EXPECT_TRUE(Use(cache, 'a')) << "a was evicted";

    Cache other(2);
    Use(other, 'a');
    Use(other, 'b');
    Use(other, 'a');
    Use(other, 'c');
    EXPECT_FALSE(Use(other, 'a'));
    EXPECT_TRUE(Use(other, 'b')) << "b was the older after a's second use";
}

TEST(PurgableCache, EqualAgesPreferTheLessUsedThenTheEarliest)
{
    // Lookups stamp distinct clock values, so equal ages only arise when the clock has wrapped; the
    // entries' history is set directly to reach that case.
    Cache cache(4);
    for (uintptr_t key = 1; key <= 4; ++key)
        Use(cache, key);
    const uint32_t uses[] = {5, 2, 2, 3};
    for (int i = 0; i < 4; ++i)
    {
        auto& entry = const_cast<Cache::Entry&>(cache.GetEntry(i));
        entry.lastUse = 1;
        entry.useCount = uses[i];
    }
    EXPECT_TRUE(Use(cache, 9));
    EXPECT_EQ(cache.GetEntry(1).id, 9u) << "the less used, and of two such the earlier";
    EXPECT_FALSE(Use(cache, 3)) << "the later of the two equal entries stayed";

    // A greater age wins over a smaller use count.
    auto& wrapped = const_cast<Cache::Entry&>(cache.GetEntry(3));
    wrapped.lastUse = 0xFFFFFFF0u; // stamped before the clock wrapped
    wrapped.useCount = 100;
    EXPECT_TRUE(Use(cache, 10));
    EXPECT_EQ(cache.GetEntry(3).id, 10u);
}

TEST(PurgableCache, FreeEntriesAreTakenBeforeAnyEviction)
{
    Cache cache(3);
    Use(cache, 1);
    Use(cache, 2);
    cache.Lookup(3, false); // the owner never fills this one
    Use(cache, 1);
    Use(cache, 2);
    EXPECT_TRUE(Use(cache, 4));
    EXPECT_EQ(cache.GetEntry(2).id, 4u) << "the unfilled entry, although not the oldest";
    EXPECT_FALSE(Use(cache, 1));
    EXPECT_FALSE(Use(cache, 2));

    EXPECT_EQ(cache.Remove(2), 0);
    EXPECT_EQ(cache.Remove(99), 1);
    EXPECT_TRUE(Use(cache, 5));
    EXPECT_EQ(cache.GetEntry(1).id, 5u) << "a removed entry is free, so it is taken first";
}

TEST(PurgableCache, RemovedKeyKeepsItsEntry)
{
    Cache cache(2);
    Use(cache, 'a');
    const Cache::Entry* entry = &cache.GetEntry(0);
    EXPECT_EQ(cache.Remove('a'), 0);
    EXPECT_EQ(entry->useCount, 0u);
    EXPECT_EQ(entry->lastUse, 0u);
    EXPECT_EQ(cache.GetIndexedCount(), 1) << "the id stays indexed";
    EXPECT_FALSE(cache.Lookup('a', false)) << "same entry, no object";
    EXPECT_EQ(&cache.GetEntry(0), entry);
    EXPECT_EQ(entry->useCount, 1u);
}

TEST(PurgableCache, ResetLookupReleasesAndCountsAsUse)
{
    const int aliveBefore = CountedObject::Alive();
    Cache cache(2);
    Use(cache, 7);
    EXPECT_EQ(CountedObject::Alive(), aliveBefore + 1);
    EXPECT_FALSE(cache.Lookup(7, true));
    EXPECT_EQ(CountedObject::Alive(), aliveBefore);
    EXPECT_EQ(cache.GetEntry(0).useCount, 1u) << "cleared, then counted";
    EXPECT_EQ(cache.GetClock(), 2u);
}

TEST(PurgableCache, PurgeClearsWhatWasNotUsedSinceTheMark)
{
    const int aliveBefore = CountedObject::Alive();
    Cache cache(3);
    Use(cache, 1);
    Use(cache, 2);
    Use(cache, 3);
    EXPECT_EQ(cache.Purge(0), 0u);
    EXPECT_EQ(cache.Purge(3), 2u);
    EXPECT_EQ(CountedObject::Alive(), aliveBefore + 1);
    EXPECT_EQ(cache.Purge(3), 2u) << "cleared entries count again";
    EXPECT_FALSE(Use(cache, 3));
    EXPECT_TRUE(Use(cache, 1)) << "its object was released, the entry kept its id";
    EXPECT_EQ(cache.GetIndexedCount(), 3);
}

TEST(PurgableCache, PurgeMarkFollowsTheClockAcrossWrapAround)
{
    Cache cache(2);
    // Purging with a mark just above an entry's last use, as the owner does after its periodic purge.
    Use(cache, 1);
    cache.SetPurgeMark(cache.GetClock());
    Use(cache, 2);
    EXPECT_EQ(cache.Purge(cache.GetPurgeMark()), 0u);
    EXPECT_EQ(cache.Purge(cache.GetClock()), 1u);
}

TEST(PurgableCache, UseCountStopsAtItsMaximum)
{
    Cache cache(1);
    Use(cache, 1);
    // Reaching 2^32 lookups takes too long for a test: the entry's counter is set just below the top.
    auto& entry = const_cast<Cache::Entry&>(cache.GetEntry(0));
    entry.useCount = 0xFFFFFFFEu;
    Use(cache, 1);
    EXPECT_EQ(entry.useCount, 0xFFFFFFFFu);
    Use(cache, 1);
    EXPECT_EQ(entry.useCount, 0xFFFFFFFFu);
}

TEST(PurgableCache, CapacityBelowOneIsRefused)
{
    EXPECT_THROW(Cache(0), std::invalid_argument);
}

TEST(PurgableCache, DestructionReleasesEveryObject)
{
    const int aliveBefore = CountedObject::Alive();
    {
        Cache cache(64);
        for (uintptr_t key = 0; key < 200; ++key)
            Use(cache, key * 16);
        EXPECT_EQ(CountedObject::Alive(), aliveBefore + 64);
        EXPECT_EQ(cache.GetIndexedCount(), 64);
    }
    EXPECT_EQ(CountedObject::Alive(), aliveBefore);
}

// A key record that holds a reference, like the cached-bitmap descriptor: the record is its own id
// and brings its own bucket function.
struct Descriptor
{
    ConstRCPtr<CountedObject> source;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const Descriptor& other) const
    {
        return source == other.source && width == other.width && height == other.height;
    }
};
Descriptor SelfOf(const Descriptor& d)
{
    return d;
}
uint32_t DescriptorBits(const Descriptor& d)
{
    return GetBits<8, 4, uintptr_t>(reinterpret_cast<uintptr_t>(d.source.Get()));
}
using DescriptorCache =
    PurgableObjectCache<CountedObject, Descriptor, Descriptor, &SelfOf, 8, &DescriptorBits>;

TEST(PurgableCache, KeyRecordsAreComparedByAllFieldsAndReleasedWithTheirEntry)
{
    const auto bitmap = CountedObject::Make(1);
    {
        DescriptorCache cache(2);
        RCPtr<CountedObject>& slot = cache.Lookup({bitmap, 10, 20}, false);
        EXPECT_FALSE(slot);
        slot = CountedObject::Make(100);
        EXPECT_TRUE(cache.Lookup({bitmap, 10, 20}, false)) << "an equal record finds the entry";
        EXPECT_FALSE(cache.Lookup({bitmap, 10, 21}, false))
            << "a record differing in one field is another key";
        EXPECT_EQ(bitmap->GetCount(), 5) << "each of the two entries and index pairs holds a reference";
        cache.Lookup({CountedObject::Make(2), 10, 20}, false); // evicts the older record
        EXPECT_EQ(bitmap->GetCount(), 3);
    }
    EXPECT_EQ(bitmap->GetCount(), 1) << "destroying the cache releases what the ids held";
}

} // namespace
