// First-in first-out queue of reference-counted objects that passes work from producer threads to one
// consumer: a ring of slots with one slot always free. A full ring grows by one slot instead of
// refusing, so Enqueue never fails. The lock, when one is given, guards every operation; it is not
// owned and must be re-entrant (Orb::Mutex is).
#pragma once

#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Orb
{

// N: the step, in slots, in which the ring's storage grows.
template <class T, uint32_t N = 256> class RCPtrQueue
{
public:
    // capacity null slots; a ring needs two, so a capacity of 1 starts with 2. Capacity 0 makes the
    // two slots at the first Enqueue.
    RCPtrQueue(Mutex* lock, uint32_t capacity) : mLock(lock)
    {
        if (capacity == 1)
            capacity = 2;
        mSlots.reserve(RoundedToStep(capacity));
        mSlots.resize(capacity);
    }

    RCPtrQueue(const RCPtrQueue&) = delete;
    RCPtrQueue& operator=(const RCPtrQueue&) = delete;

    // Appends the item (an empty pointer is queued like any other); returns 0.
    int32_t Enqueue(const RCPtr<T>& item)
    {
        MutexLock lock(mLock);
        MakeRoomForOneLocked();
        const uint32_t slot = mWriteIndex;
        mWriteIndex = Next(mWriteIndex);
        mSlots[slot] = item;
        return 0;
    }
    // The same, taking over the caller's reference (left empty unless the growth throws).
    int32_t Enqueue(RCPtr<T>&& item)
    {
        MutexLock lock(mLock);
        MakeRoomForOneLocked();
        const uint32_t slot = mWriteIndex;
        mWriteIndex = Next(mWriteIndex);
        mSlots[slot] = std::move(item);
        return 0;
    }

    // Removes and returns the oldest item; throws the runtime error when the queue is empty, leaving
    // it unchanged.
    RCPtr<T> Dequeue()
    {
        MutexLock lock(mLock);
        // Tested under the same lock as the removal, so that two consumers cannot both take the last
        // item.
        if (CountLocked() == 0)
            ORB_THROW_RUNTIME_ERROR();
        RCPtr<T> item = std::move(mSlots[mReadIndex]);
        mSlots[mReadIndex] = nullptr;
        mReadIndex = Next(mReadIndex);
        return item;
    }

    // Moves up to max of the oldest items, oldest first, to the end of out under one taking of the
    // lock (a consumer's whole batch); returns how many.
    uint32_t DequeueBatch(std::vector<RCPtr<T>>& out, uint32_t max)
    {
        MutexLock lock(mLock);
        const uint32_t taken = std::min(CountLocked(), max);
        out.reserve(out.size() + taken);
        for (uint32_t i = 0; i < taken; ++i)
        {
            // Moving leaves the slot empty.
            out.push_back(std::move(mSlots[mReadIndex]));
            mReadIndex = Next(mReadIndex);
        }
        return taken;
    }

    // Puts items [first, end) of a batch back before the oldest item, in their order: they come out
    // next, as if they had never been taken.
    void PutBack(std::vector<RCPtr<T>>& items, size_t first)
    {
        MutexLock lock(mLock);
        for (size_t i = items.size(); i-- > first;)
        {
            MakeRoomForOneLocked();
            const uint32_t size = static_cast<uint32_t>(mSlots.size());
            mReadIndex = (mReadIndex + size - 1) % size;
            mSlots[mReadIndex] = std::move(items[i]);
        }
    }

    int32_t GetCount() const
    {
        MutexLock lock(mLock);
        return static_cast<int32_t>(CountLocked());
    }

    // Slots of the ring (the queue holds at most one less).
    uint32_t GetSlotCount() const
    {
        MutexLock lock(mLock);
        return static_cast<uint32_t>(mSlots.size());
    }

private:
    static size_t RoundedToStep(size_t count) { return (count + N - 1) / N * N; }

    // The slot after index, round the ring (a comparison: a division per item would cost more than
    // the rest of a post).
    uint32_t Next(uint32_t index) const
    {
        ++index;
        return index == static_cast<uint32_t>(mSlots.size()) ? 0 : index;
    }

    uint32_t CountLocked() const
    {
        if (mSlots.empty())
            return 0;
        return mWriteIndex >= mReadIndex ? mWriteIndex - mReadIndex
                                         : mWriteIndex + static_cast<uint32_t>(mSlots.size()) - mReadIndex;
    }

    // A queue without slots gets its two; a full ring grows by one slot.
    void MakeRoomForOneLocked()
    {
        if (mSlots.empty())
        {
            mSlots.resize(2);
            mWriteIndex = 0;
            mReadIndex = 0;
        }
        if (CountLocked() == mSlots.size() - 1)
            GrowByOneSlot();
    }

    // A free slot goes in just before the oldest item; the free slot at the write index stays free and
    // the order is kept. Storage grows a whole step at a time.
    void GrowByOneSlot()
    {
        if (mSlots.size() == mSlots.capacity())
            mSlots.reserve(RoundedToStep(mSlots.size() + 1));
        if (mWriteIndex > mReadIndex)
            ++mWriteIndex;
        mSlots.insert(mSlots.begin() + mReadIndex, RCPtr<T>());
        mReadIndex = (mReadIndex + 1) % static_cast<uint32_t>(mSlots.size());
    }

    std::vector<RCPtr<T>> mSlots;
    uint32_t mWriteIndex = 0;
    uint32_t mReadIndex = 0;
    Mutex* mLock;
};

} // namespace Orb
