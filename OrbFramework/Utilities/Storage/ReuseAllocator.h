// Fixed-size object pool: a class whose objects are made and dropped at a high rate takes their memory
// from its pool instead of the heap. A block, once made, stays with the pool until the pool goes and is
// handed out again to the next object, the most recently freed first.
//
// Each block starts with a small header (the block's index in the pool and whether it is in use),
// padded so that the object after it is aligned for its type. Free looks the address up among the
// pool's own objects before it reads any header, so storage that the pool did not hand out, or that is
// freed a second time, is refused without touching it or the pool.
#pragma once

#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/Utilities/Threads/ThreadingDiagnostics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

namespace Orb
{

// N: the growth step in which the pool reserves room in its lists.
template <typename T, uint32_t N> class ReuseAllocator
{
public:
    // Thread-safe: the pool gets its own mutex and may be used from any thread; otherwise from one
    // thread only.
    explicit ReuseAllocator(bool threadSafe)
    {
        mBlocks.reserve(N);
        mFreeIndices.reserve(N);
        if (threadSafe)
            mLock = std::make_unique<Mutex>();
    }

    // Frees every block, also those still in use: every object of the class must be gone by then.
    virtual ~ReuseAllocator()
    {
        for (size_t i = mBlocks.size(); i-- > 0;)
            DeleteBlock(mBlocks[i]);
        for (void* object : mHeapObjects)
            DeleteBlock(HeaderOf(object));
        mBlocks.clear();
        mFreeIndices.clear();
        mHeapObjects.clear();
        mPoolObjects.clear();
    }

    ReuseAllocator(const ReuseAllocator&) = delete;
    ReuseAllocator& operator=(const ReuseAllocator&) = delete;

    // Storage for one T. A different size (a derived class sharing the allocation functions) is served
    // from the heap, null when that fails; a new pool block that cannot be made throws std::bad_alloc.
    void* Allocate(size_t size)
    {
        MutexLock lock(mLock.get());
        if (size != sizeof(T))
            return AllocateFromHeap(size);
        uint32_t index;
        if (!mFreeIndices.empty())
        {
            index = mFreeIndices.back();
            mFreeIndices.pop_back();
        }
        else
        {
            if (mBlocks.size() >= MaximumBlocks)
                throw std::bad_alloc();
            index = static_cast<uint32_t>(mBlocks.size());
            // Both lists grow in steps of N entries, not one at a time (which copies them for every
            // block); the free list has room for every block now, so Free never has to allocate.
            ReserveStep(mBlocks, mBlocks.size() + 1);
            ReserveStep(mFreeIndices, mBlocks.size() + 1);
            BlockHeader* block = NewBlock(sizeof(T));
            block->index = index;
            try
            {
                mPoolObjects.insert(ObjectOf(block));
            }
            catch (...)
            {
                DeleteBlock(block);
                throw;
            }
            mBlocks.push_back(block);
        }
        BlockHeader* block = mBlocks[index];
        block->state = BlockInUse;
        return ObjectOf(block);
    }

    // Takes storage back. Null is ignored. Storage this pool did not hand out, or a block already
    // freed, is refused and reported: the pool stays as it was.
    void Free(void* pointer)
    {
        if (pointer == nullptr)
            return;
        const char* refusal = nullptr;
        {
            MutexLock lock(mLock.get());
            if (mHeapObjects.erase(pointer) != 0)
            {
                DeleteBlock(HeaderOf(pointer));
                return;
            }
            BlockHeader* block = mPoolObjects.count(pointer) != 0 ? HeaderOf(pointer) : nullptr;
            if (block == nullptr || block->index >= mBlocks.size() || mBlocks[block->index] != block)
                refusal = "storage that this pool did not hand out";
            else if (block->state != BlockInUse)
                refusal = "a block that is already free";
            else
            {
                block->state = BlockFree;
                mFreeIndices.push_back(block->index);
                return;
            }
            ++mRefusedFrees;
        }
        WriteThreadingDiagnostic(std::string("ReuseAllocator::Free refused ") + refusal);
    }

    // Blocks made so far (the most objects alive at once).
    uint32_t GetBlockCount() const
    {
        MutexLock lock(mLock.get());
        return static_cast<uint32_t>(mBlocks.size());
    }

    uint32_t GetFreeCount() const
    {
        MutexLock lock(mLock.get());
        return static_cast<uint32_t>(mFreeIndices.size());
    }

    // Entries the block list has room for before it must grow again.
    uint32_t GetReservedCount() const
    {
        MutexLock lock(mLock.get());
        return static_cast<uint32_t>(mBlocks.capacity());
    }

    // Frees refused so far (double frees, foreign storage).
    uint32_t GetRefusedFreeCount() const
    {
        MutexLock lock(mLock.get());
        return mRefusedFrees;
    }

private:
    static constexpr size_t Alignment = std::max(alignof(T), alignof(std::max_align_t));
    static constexpr uint32_t HeapIndex = 0xFFFFFFFFu;
    static constexpr uint32_t MaximumBlocks = HeapIndex;
    static constexpr uint32_t BlockInUse = 0x0B10C0DEu;
    static constexpr uint32_t BlockFree = 0xF4EEB10Cu;

    struct alignas(Alignment) BlockHeader
    {
        uint32_t index;
        uint32_t state;
    };
    static_assert(sizeof(BlockHeader) % alignof(T) == 0, "the object after the header must be aligned");

    static void* ObjectOf(BlockHeader* block) { return block + 1; }
    static BlockHeader* HeaderOf(void* object) { return static_cast<BlockHeader*>(object) - 1; }

    template <class List> static void ReserveStep(List& list, size_t needed)
    {
        if (needed > list.capacity())
            list.reserve((needed + N - 1) / N * N);
    }

    BlockHeader* NewBlock(size_t objectSize)
    {
        void* storage = ::operator new(sizeof(BlockHeader) + objectSize, std::align_val_t(Alignment));
        return ::new (storage) BlockHeader{0, BlockFree};
    }

    static void DeleteBlock(BlockHeader* block) { ::operator delete(block, std::align_val_t(Alignment)); }

    void* AllocateFromHeap(size_t size)
    {
        if (size > SIZE_MAX - sizeof(BlockHeader))
            return nullptr;
        void* storage = ::operator new(sizeof(BlockHeader) + size, std::align_val_t(Alignment), std::nothrow);
        if (storage == nullptr)
            return nullptr;
        BlockHeader* block = ::new (storage) BlockHeader{HeapIndex, BlockInUse};
        try
        {
            mHeapObjects.insert(ObjectOf(block));
        }
        catch (const std::bad_alloc&)
        {
            DeleteBlock(block);
            return nullptr;
        }
        return ObjectOf(block);
    }

    std::vector<BlockHeader*> mBlocks;
    std::vector<uint32_t> mFreeIndices;
    // Storage of other sizes currently handed out; tracked so that a second free is recognised.
    std::unordered_set<void*> mHeapObjects;
    // The object addresses of mBlocks, so that Free reads only headers that are the pool's own.
    std::unordered_set<const void*> mPoolObjects;
    std::unique_ptr<Mutex> mLock;
    uint32_t mRefusedFrees = 0;
};

} // namespace Orb
