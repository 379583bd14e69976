// A hash table of 2^Bits buckets (256 in every use) whose key and bucket functions are template
// arguments. Each bucket is an array of reference-counted (key, value) pairs in insertion order, and
// every search runs from the newest pair back, so recently added keys are found first.
//
// Keys made from object addresses or handles are uintptr_t-wide: a 64-bit address is never cut to 32
// bits, while the bucket still comes from address bits 4 to 11 (GetBits<8, 4, uintptr_t>).
#pragma once

#include "OrbFramework/Utilities/Storage/LPair.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/TypeName.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Orb
{

// The bucket rule of the framework's hash lists: (key >> Shift) & (2^Bits - 1).
template <uint32_t Bits, uint32_t Shift, class T> uint32_t GetBits(const T& key)
{
    static_assert(std::is_integral_v<T>, "integer keys");
    using Unsigned = std::make_unsigned_t<T>;
    return uint32_t((static_cast<Unsigned>(key) >> Shift) & ((Unsigned(1) << Bits) - 1));
}

template <class V, class K> class IHashedList
{
public:
    virtual int32_t GetCount() const = 0;
    // Empties every bucket, releasing its pairs; returns 0.
    virtual int32_t Clear() = 0;
    // true when the value's key was new and a pair was added; false when the stored value of that key
    // was replaced.
    virtual bool InsertOrReplace(const V& value) = 0;
    // The stored value of the key, or defaultValue itself when the key is absent. The stored value may
    // be changed in place; the reference stays valid until its pair is removed or replaced.
    virtual V& Find(const K& key, V& defaultValue) = 0;
    // true when the key was found and its pair removed.
    virtual bool Remove(const K& key) = 0;
    virtual ~IHashedList() = default;
};

// V: the stored value (a plain record, a raw pointer or an RCPtr); K: the key; GetKey: V -> K;
// Bits: bucket bits; GetBits: K -> bucket number.
template <class V, class K, auto GetKey, uint32_t Bits, auto GetBucketBits>
class HashedList : public IHashedList<V, K>
{
    static_assert(Bits >= 1 && Bits <= 16, "a sensible number of buckets");

    // The pairs' text is the run-time name of the key type, not the key's value ("int" for int keys).
    static WString KeyToString(const K&)
    {
        std::string name = GetTypeName(typeid(K));
        if constexpr (std::is_fundamental_v<K>)
            name.erase(0, name.rfind("class ", 0) == 0 ? 6 : 0);
        return WString(name.c_str());
    }

public:
    using Pair = LPair<K, V, &HashedList::KeyToString>;
    using Bucket = RCPtrArray<Pair, 1, 0>;
    static constexpr uint32_t kBucketCount = 1u << Bits;

    HashedList() = default;
    HashedList(const HashedList&) = delete;
    HashedList& operator=(const HashedList&) = delete;

    int32_t GetCount() const override { return mCount; }

    // Every pair is taken out first and released afterwards, bucket by bucket in insertion order: a
    // released value may remove or add keys of this list from its destructor.
    int32_t Clear() override
    {
        std::vector<RCPtr<Pair>> taken;
        taken.reserve(size_t(mCount));
        for (Bucket& bucket : mBuckets)
        {
            for (uint32_t i = 0; i < bucket.GetCount(); ++i)
            {
                taken.emplace_back();
                taken.back().Swap(bucket.GetAt(i));
            }
            bucket.SetCount(0);
        }
        mCount = 0;
        for (RCPtr<Pair>& pair : taken)
            pair.Reset();
        return 0;
    }

    bool InsertOrReplace(const V& value) override
    {
        const K key = GetKey(value);
        Bucket& bucket = BucketOf(key);
        const int32_t found = Search(bucket, key);
        if (found >= 0)
        {
            bucket.GetAt(uint32_t(found))->second = value;
            return false;
        }
        bucket.Append(Pair::Create(key, value));
        ++mCount;
        return true;
    }

    V& Find(const K& key, V& defaultValue) override
    {
        Bucket& bucket = BucketOf(key);
        const int32_t found = Search(bucket, key);
        return found >= 0 ? bucket.GetAt(uint32_t(found))->second : defaultValue;
    }

    const V& Find(const K& key, const V& defaultValue) const
    {
        const Bucket& bucket = mBuckets[BucketNumber(key)];
        const int32_t found = Search(bucket, key);
        return found >= 0 ? bucket.GetAt(uint32_t(found))->second : defaultValue;
    }

    bool Remove(const K& key) override
    {
        Bucket& bucket = BucketOf(key);
        const int32_t found = Search(bucket, key);
        if (found < 0)
            return false;
        RCPtr<Pair> removed; // released last, when the list is whole again
        bucket.RemoveItem(uint32_t(found), removed);
        --mCount;
        return true;
    }

    // The pairs of one bucket, oldest first.
    const Bucket& GetBucket(uint32_t number) const { return mBuckets[number % kBucketCount]; }

    static uint32_t BucketNumber(const K& key) { return uint32_t(GetBucketBits(key)) % kBucketCount; }

private:
    Bucket& BucketOf(const K& key) { return mBuckets[BucketNumber(key)]; }

    static int32_t Search(const Bucket& bucket, const K& key)
    {
        for (uint32_t i = bucket.GetCount(); i-- > 0;)
        {
            if (bucket.GetAt(i)->first == key)
                return int32_t(i);
        }
        return -1;
    }

    int32_t mCount = 0;
    Bucket mBuckets[kBucketCount];
};

} // namespace Orb
