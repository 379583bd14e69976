/*
 * Exercises a bucketed hash list, along with Pair and RCPtrMap. Each stored value yields a key
 * through a function passed as a template argument, and the selector GetBits<8, 4> places that key
 * in a bucket. A hit from Find returns a reference to the stored value, and a miss returns the
 * caller's own default object. InsertOrReplace reports whether the key was new. The tests also
 * cover Clear's release order, full-width address keys, pair text, and the reference map's
 * identity-based keys.
 */
#include "OrbFramework/Utilities/Storage/HashedList.h"
#include "OrbFramework/Utilities/Storage/Pair.h"
#include "OrbFramework/Utilities/Storage/RCPtrMap.h"
#include "Support/CountedObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Orb;
using OrbTest::CountedObject;
using OrbTest::HookedObject;

namespace
{

// A plain record keyed by its id.
struct Record
{
    int32_t id;
    int32_t payload;
};
// The list calls this on every stored Record, so only the id decides bucket and identity. A
// replacement may therefore carry a different payload under the same id.
int32_t RecordId(const Record& r)
{
    return r.id;
}
using RecordList = HashedList<Record, int32_t, &RecordId, 8, &GetBits<8, 4, int32_t>>;

// Counted objects keyed by their value, the way the renderer caches key by handle.
uintptr_t ObjectKey(const RCPtr<CountedObject>& object)
{
    // The key is the object's value, not its address. Two distinct objects that both hold 7 are
    // the same key, so the second replaces the first.
    return uintptr_t(object->GetValue());
}
using ObjectList = HashedList<RCPtr<CountedObject>, uintptr_t, &ObjectKey, 8, &GetBits<8, 4, uintptr_t>>;

uintptr_t SameWide(const uintptr_t& key)
{
    return key;
}
int SameInt(const int& key)
{
    return key;
}

std::string Narrow(const WString& text)
{
    // Converts through NString so that ToString output can be compared with plain string literals.
    return std::string(NString(text).GetData());
}

// GetBits<8, 4> keeps bits 4 to 11. So 16 (0x10) and 17 both give 1, and 4096 (0x1000, only bit 12
// set) gives 0, the same as 0. With a shift of 0 it keeps the low byte: 0x1234 gives 0x34 and -1
// gives 0xFF.
TEST(HashedListBuckets, BitsFourToElevenOrTheLowEight)
{
    EXPECT_EQ((GetBits<8, 4, int32_t>(16)), 1u);
    EXPECT_EQ((GetBits<8, 4, int32_t>(17)), 1u);
    EXPECT_EQ((GetBits<8, 4, int32_t>(0)), (GetBits<8, 4, int32_t>(4096)));
    EXPECT_EQ((GetBits<8, 0, int32_t>(0x1234)), 0x34u);
    EXPECT_EQ((GetBits<8, 0, int32_t>(-1)), 0xFFu);
    // A 64-bit address keeps its high half in the key while the bucket ignores it.
    const uintptr_t low = 0x12345670u;
    // This differs from low only at bit 40, outside bits 4 to 11, so both values give the same
    // bucket.
    const uintptr_t high = (uintptr_t(1) << 40) | low;
    EXPECT_EQ((GetBits<8, 4, uintptr_t>(low)), (GetBits<8, 4, uintptr_t>(high)));
}

TEST(HashedListOperations, InsertFindReplaceRemove)
{
    RecordList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.InsertOrReplace({16, 1}));
    EXPECT_TRUE(list.InsertOrReplace({17, 2})) << "same bucket, another key";
    EXPECT_TRUE(list.InsertOrReplace({4096, 3}));
    EXPECT_TRUE(list.InsertOrReplace({0, 4})) << "shares a bucket with 4096";
    EXPECT_EQ(list.GetCount(), 4);
    // Keys 16 and 17 both fall in bucket 1; keys 0 and 4096 both fall in bucket 0.
    EXPECT_EQ(list.GetBucket(1).GetCount(), 2u);
    EXPECT_EQ(list.GetBucket(0).GetCount(), 2u);

    Record missing{-1, -1};
    EXPECT_EQ(list.Find(16, missing).payload, 1);
    EXPECT_EQ(list.Find(17, missing).payload, 2);
    EXPECT_EQ(list.Find(4096, missing).payload, 3);
    EXPECT_EQ(list.Find(0, missing).payload, 4);
    // A miss returns the default argument itself, so writing through a missed Find would change
    // missing, not the list.
    EXPECT_EQ(&list.Find(32, missing), &missing) << "an absent key gives exactly the default reference";

    // An existing key returns false, and the stored record is replaced by the new one.
    EXPECT_FALSE(list.InsertOrReplace({17, 20}));
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.Find(17, missing).payload, 20);
    // On a hit, Find returns a reference into the list, so this assignment changes the stored
    // record without reinserting it.
    list.Find(17, missing).payload = 21; // changed in place
    EXPECT_EQ(list.Find(17, missing).payload, 21);

    EXPECT_FALSE(list.Remove(33));
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_TRUE(list.Remove(16));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(&list.Find(16, missing), &missing);
    EXPECT_EQ(list.Find(17, missing).payload, 21) << "only that key went";
}

TEST(HashedListOperations, ClearReleasesEveryPairAndStaysUsable)
{
    const int aliveBefore = CountedObject::Alive();
    ObjectList list;
    for (int i = 0; i < 600; ++i)
        list.InsertOrReplace(CountedObject::Make(i));
    EXPECT_EQ(list.GetCount(), 600);
    EXPECT_EQ(CountedObject::Alive(), aliveBefore + 600);
    // Clear returns 0, leaves the count at zero, and drops the list's references; the list still
    // accepts inserts afterwards.
    EXPECT_EQ(list.Clear(), 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(CountedObject::Alive(), aliveBefore) << "values held only by the list are destroyed";
    EXPECT_TRUE(list.InsertOrReplace(CountedObject::Make(5)));
    RCPtr<CountedObject> none;
    EXPECT_EQ(list.Find(5, none)->GetValue(), 5);
}

TEST(HashedListOperations, ClearReleasesAfterEmptyingSoAValueMayRemoveItsNeighbour)
{
    // Keys 1 to 3 share bucket 0; the first value's release removes key 3 from the same list.
    CountedObject::Destroyed().clear();
    const int aliveBefore = CountedObject::Alive();
    {
        ObjectList list;
        bool removedFound = true;
        list.InsertOrReplace(
            RCPtr<CountedObject>(new HookedObject(1, [&] { removedFound = list.Remove(3); })));
        list.InsertOrReplace(CountedObject::Make(2));
        list.InsertOrReplace(CountedObject::Make(3));
        // Both keys give bucket 0, since 1 and 3 have no bits set from 4 to 11.
        ASSERT_EQ(ObjectList::BucketNumber(1), ObjectList::BucketNumber(3));
        EXPECT_EQ(list.Clear(), 0);
        // Remove found nothing, so Clear had emptied the buckets before releasing the first value.
        // The values were still released in insertion order.
        EXPECT_FALSE(removedFound) << "the list was already empty when the first value went";
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(CountedObject::Destroyed(), (std::vector<int>{1, 2, 3})) << "insertion order";
    }
    EXPECT_EQ(CountedObject::Alive(), aliveBefore);
}

TEST(HashedListOperations, ReplacingAReferenceTakesTheNewAndReleasesTheOld)
{
    ObjectList list;
    auto first = CountedObject::Make(7);
    auto second = CountedObject::Make(7);
    list.InsertOrReplace(first);
    // The count of 2 is the local first plus the list's reference.
    EXPECT_EQ(first->GetCount(), 2);
    EXPECT_FALSE(list.InsertOrReplace(first));
    EXPECT_EQ(first->GetCount(), 2) << "the same object changes nothing";
    // second also holds 7, so it is the same key. The list drops its reference on first (count
    // back to 1) and takes one on second.
    EXPECT_FALSE(list.InsertOrReplace(second));
    EXPECT_EQ(first->GetCount(), 1);
    EXPECT_EQ(second->GetCount(), 2);
}

// Both keys share bits 4 to 11 and so share a bucket, but they are compared in full width and stay
// two entries.
TEST(HashedListOperations, AddressKeysAreNotCutTo32Bits)
{
    // Two keys that agree in their low 32 bits are two keys.
    HashedList<uintptr_t, uintptr_t, &SameWide, 8, &GetBits<8, 4, uintptr_t>> wide;
    const uintptr_t low = 0x7F001230u;
    const uintptr_t high = (uintptr_t(5) << 32) | low;
    EXPECT_TRUE(wide.InsertOrReplace(low));
    EXPECT_TRUE(wide.InsertOrReplace(high));
    EXPECT_EQ(wide.GetCount(), 2);
    uintptr_t none = 0;
    EXPECT_EQ(wide.Find(high, none), high);
    EXPECT_TRUE(wide.Remove(low));
    EXPECT_EQ(wide.Find(high, none), high);
}

TEST(HashedListPairs, TextIsTheKeyTypeNotItsValue)
{
    using IntList = HashedList<int, int, &SameInt, 8, &GetBits<8, 4, int>>;
    IntList list;
    list.InsertOrReplace(123456);
    const auto& bucket = list.GetBucket(IntList::BucketNumber(123456));
    ASSERT_EQ(bucket.GetCount(), 1u);
    // A bucket entry's text is the key type's name, "int", both here and for the Record list
    // below, not the stored value.
    EXPECT_EQ(Narrow(bucket.GetAt(0)->ToString()), "int");

    RecordList records;
    records.InsertOrReplace({99, 0});
    EXPECT_EQ(Narrow(records.GetBucket(RecordList::BucketNumber(99)).GetAt(0)->ToString()), "int");
}

TEST(PlainPair, CopiesBothMembers)
{
    Pair<WString, WString> entry{WString(u"KEY"), WString(u"text")};
    const Pair<WString, WString> copy = entry;
    EXPECT_EQ(copy, entry);
    entry.second = WString(u"other");
    EXPECT_NE(copy, entry);
}

TEST(ReferenceMap, MapsKeyObjectsByIdentity)
{
    const int aliveBefore = CountedObject::Alive();
    {
        RCPtrMap<CountedObject, CountedObject, 8> map;
        const ConstRCPtr<CountedObject> k = CountedObject::Make(1);
        const ConstRCPtr<CountedObject> twin = CountedObject::Make(1);
        EXPECT_FALSE(map.Lookup(k)) << "never inserted";
        EXPECT_TRUE(map.Insert(k, CountedObject::Make(10)));
        EXPECT_EQ(map.Lookup(k)->GetValue(), 10);
        EXPECT_FALSE(map.Insert(k, CountedObject::Make(20)));
        EXPECT_EQ(map.Lookup(k)->GetValue(), 20);
        EXPECT_EQ(map.GetCount(), 1);
        EXPECT_FALSE(map.Lookup(twin)) << "another key object with the same contents is another key";
        // Every miss returns a reference to the same null object, whichever key was asked for.
        EXPECT_EQ(&map.Lookup(twin), &map.Lookup(ConstRCPtr<CountedObject>())) << "one shared null reference";

        const auto& pair = map.FindPair(k);
        ASSERT_TRUE(pair);
        EXPECT_EQ(pair->first, k);
        EXPECT_EQ(pair->ToString(), k->ToString()) << "a pair's text is its key object's text";
        // The count of 2 is the local k plus the reference held by the map's pair.
        EXPECT_EQ(k->GetCount(), 2) << "the map holds one reference on the key object";

        // Remove takes a base-class reference, so the key is converted before the call; removing
        // twin finds nothing.
        EXPECT_FALSE(map.Remove(ConstRCPtr<LRefCountedObject>(twin)));
        EXPECT_TRUE(map.Remove(ConstRCPtr<LRefCountedObject>(k)));
        EXPECT_FALSE(map.Lookup(k));
        EXPECT_EQ(k->GetCount(), 1);
        // twin is left in the map. The alive check after the scope shows that destroying the map
        // releases its keys and values.
        map.Insert(twin, CountedObject::Make(30));
    }
    EXPECT_EQ(CountedObject::Alive(), aliveBefore);
}

TEST(ReferenceMap, NullKeyPairHasEmptyText)
{
    using MapPair = RCPtrMap<CountedObject, CountedObject>::MapPair;
    // A pair built with a null key gives empty text instead of asking the key object.
    const auto pair = MapPair::Create(ConstRCPtr<CountedObject>(), RCPtr<CountedObject>());
    EXPECT_TRUE(pair->ToString().IsEmpty());
}

} // namespace
