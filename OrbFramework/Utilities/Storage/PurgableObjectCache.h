// A fixed-capacity cache of reference-counted objects that are expensive to make and cheap to make
// again (the renderers' cached bitmaps, paths, display lists, textures and glyph fonts). A lookup finds
// the entry of a key or hands out one for it: a never-used entry while there are any, else the first
// entry without an object, else the one unused longest (ties to the less used). The owner makes the
// object when the returned slot is empty. Purge releases in bulk what was not used since a mark.
#pragma once

#include "OrbFramework/Utilities/Storage/HashedList.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <vector>

namespace Orb
{

template <class T, class Id> class PurgableCacheEntry
{
public:
    virtual ~PurgableCacheEntry() = default;

    // An entry without an object is taken before any other is evicted.
    virtual bool IsFree() const { return !object; }

    // Releases the object and forgets the entry's use; the id stays.
    void Clear()
    {
        lastUse = 0;
        useCount = 0;
        object = nullptr;
    }

    Id id{};
    RCPtr<T> object;
    uint32_t lastUse = 0;  // the cache clock at the entry's last lookup
    uint32_t useCount = 0; // lookups since the entry was last cleared, stopping at 0xFFFFFFFF
};

// T: cached class; K: the owner's lookup key; Id: what an entry stores, GetId: K -> Id; Bits and
// GetBits: the index's bucket rule over Id.
template <class T, class K, class Id, auto GetId, uint32_t Bits, auto GetBucketBits> class PurgableObjectCache
{
public:
    using Entry = PurgableCacheEntry<T, Id>;

    // capacity entries, all cleared; the capacity must be at least 1.
    explicit PurgableObjectCache(int32_t capacity) : mCapacity(capacity)
    {
        if (capacity < 1)
            ORB_THROW_INVALID_ARGUMENT("a cache needs at least one entry");
        mEntries.resize(size_t(capacity));
    }
    PurgableObjectCache(const PurgableObjectCache&) = delete;
    PurgableObjectCache& operator=(const PurgableObjectCache&) = delete;
    virtual ~PurgableObjectCache() = default;

    // The object slot of the key's entry, null when the entry is new, cleared or reset. Valid until
    // the next lookup may evict the entry.
    RCPtr<T>& Lookup(const K& key, bool reset)
    {
        const Id id = GetId(key);
        Entry* none = nullptr;
        Entry* entry = mIndex.Find(id, none);
        if (entry != nullptr)
        {
            if (reset)
                entry->Clear();
        }
        else
        {
            const bool full = mIndex.GetCount() >= mCapacity;
            entry = full ? ChooseEntryToReuse() : &mEntries[size_t(mIndex.GetCount())];
            if (full)
                mIndex.Remove(entry->id);
            entry->Clear();
            entry->id = id;
            mIndex.InsertOrReplace(entry);
        }
        if (entry->useCount != 0xFFFFFFFFu)
            ++entry->useCount;
        entry->lastUse = ++mClock;
        return entry->object;
    }

    // 1 when the key has no entry; otherwise clears the entry (its id stays indexed) and returns 0.
    int32_t Remove(const K& key)
    {
        Entry* none = nullptr;
        Entry* entry = mIndex.Find(GetId(key), none);
        if (entry == nullptr)
            return 1;
        entry->Clear();
        return 0;
    }

    // Clears every entry whose last use lies before the mark (signed 32-bit difference, so the clock
    // may wrap); returns how many it cleared. Entries already cleared count again.
    uint32_t Purge(uint32_t mark)
    {
        uint32_t cleared = 0;
        for (Entry& entry : mEntries)
        {
            if (int32_t(entry.lastUse - mark) < 0)
            {
                entry.Clear();
                ++cleared;
            }
        }
        return cleared;
    }

    int32_t GetCapacity() const { return mCapacity; }
    uint32_t GetClock() const { return mClock; }
    // Kept by the owner: the clock at its last purge.
    uint32_t GetPurgeMark() const { return mPurgeMark; }
    void SetPurgeMark(uint32_t mark) { mPurgeMark = mark; }
    const Entry& GetEntry(int32_t position) const { return mEntries.at(size_t(position)); }
    int32_t GetIndexedCount() const { return mIndex.GetCount(); }

protected:
    static Id GetEntryID(Entry* const& entry) { return entry->id; }

private:
    // With every entry in use: the first free entry, else the oldest (ties: the less used; fully equal
    // entries: the earliest).
    Entry* ChooseEntryToReuse()
    {
        size_t chosen = 0;
        uint32_t chosenAge = 0;
        uint32_t chosenUses = 0xFFFFFFFFu;
        for (size_t i = 0; i < mEntries.size(); ++i)
        {
            const Entry& entry = mEntries[i];
            if (entry.IsFree())
                return &mEntries[i];
            const uint32_t age = mClock - entry.lastUse;
            if (age > chosenAge || (age == chosenAge && entry.useCount < chosenUses))
            {
                chosen = i;
                chosenAge = age;
                chosenUses = entry.useCount;
            }
        }
        return &mEntries[chosen];
    }

    int32_t mCapacity;
    uint32_t mClock = 0;
    uint32_t mPurgeMark = 0;
    std::vector<Entry> mEntries; // never resized after construction, so entry addresses stay valid
    HashedList<Entry*, Id, &PurgableObjectCache::GetEntryID, Bits, GetBucketBits> mIndex;
};

} // namespace Orb
