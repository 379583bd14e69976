/*
 * Tests the fixed-size block pool: ReuseAllocator<T, N> serves requests of sizeof(T) from blocks
 * aligned for T, keeps freed blocks and hands out the most recently freed first, and grows its
 * lists N entries at a time. Requests of any other size are served from the heap and leave the
 * pool's counts alone. Free refuses, counts and reports on stderr a second free or a pointer the
 * pool did not hand out, without writing to it, and accepts null silently. The last test routes a
 * class's operator new and delete through a static pool, and a derived class of another size ends
 * up on the heap.
 */
#include "OrbFramework/Utilities/Storage/ReuseAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Four-byte payload; only requests of exactly sizeof(Small) are served from SmallPool's blocks.
struct Small
{
    int32_t value;
};

// Aligned to 64 bytes, so the alignment test needs each block at a multiple of 64.
struct alignas(64) CacheLine
{
    std::array<char, 64> bytes;
};

struct Wide
{
    long double value;
    double other;
};

using SmallPool = Orb::ReuseAllocator<Small, 4>;

TEST(ReuseAllocator, FreedBlockIsHandedOutAgain)
{
    SmallPool pool(false);
    void* first = pool.Allocate(sizeof(Small));
    ASSERT_NE(nullptr, first);
    pool.Free(first);
    // Same address back and still one block: Free returned it to the pool instead of releasing it.
    EXPECT_EQ(first, pool.Allocate(sizeof(Small)));
    EXPECT_EQ(1u, pool.GetBlockCount());
}

TEST(ReuseAllocator, MostRecentlyFreedBlockIsReusedFirst)
{
    SmallPool pool(true);
    void* a = pool.Allocate(sizeof(Small));
    void* b = pool.Allocate(sizeof(Small));
    ASSERT_NE(a, b);
    pool.Free(a);
    pool.Free(b);
    // Last freed, first reused: b comes back before a.
    EXPECT_EQ(b, pool.Allocate(sizeof(Small)));
    EXPECT_EQ(a, pool.Allocate(sizeof(Small)));
    EXPECT_EQ(2u, pool.GetBlockCount());
    EXPECT_EQ(0u, pool.GetFreeCount());
}

TEST(ReuseAllocator, PoolKeepsEveryBlockItMade)
{
    SmallPool pool(false);
    void* blocks[3];
    for (auto& block : blocks)
        block = pool.Allocate(sizeof(Small));
    for (auto* block : blocks)
        pool.Free(block);
    // Freeing gives no block back: three made, three kept, all of them free.
    EXPECT_EQ(3u, pool.GetBlockCount());
    EXPECT_EQ(3u, pool.GetFreeCount());
}

TEST(ReuseAllocator, ListsGrowInStepsOfTheBlockCount)
{
    SmallPool pool(false);
    std::vector<void*> objects;
    // (objects made, entries reserved): a step of 4 entries at a time, not one per block.
    for (const auto& [made, reserved] : {std::pair{1u, 4u}, {4u, 4u}, {5u, 8u}, {9u, 12u}})
    {
        // Trace with a step of 4: 1 object reserves 4 entries, 4 objects still fit, the 5th makes
        // 8, the 9th makes 12.
        while (objects.size() < made)
            objects.push_back(pool.Allocate(sizeof(Small)));
        EXPECT_EQ(pool.GetReservedCount(), reserved) << "after " << made << " objects";
    }
    for (void* object : objects)
        pool.Free(object);
    // All nine objects are back on the free list.
    EXPECT_EQ(pool.GetFreeCount(), 9u);
}

TEST(ReuseAllocator, OtherSizesComeFromTheHeapAndLeaveThePoolAlone)
{
    SmallPool pool(false);
    void* pooled = pool.Allocate(sizeof(Small));
    pool.Free(pooled);
    // 1 byte is below the block size, sizeof(Small) + 1 just above it and 4096 far above; none is
    // served from the pool.
    for (const size_t size : {size_t{1}, sizeof(Small) + 1, size_t{4096}})
    {
        SCOPED_TRACE(size);
        void* storage = pool.Allocate(size);
        ASSERT_NE(nullptr, storage);
        EXPECT_NE(pooled, storage);
        // Writing the whole requested size checks that the heap storage really has that room.
        std::memset(storage, 0xAB, size);
        EXPECT_EQ(1u, pool.GetBlockCount());
        EXPECT_EQ(1u, pool.GetFreeCount());
        pool.Free(storage);
        EXPECT_EQ(1u, pool.GetBlockCount());
        EXPECT_EQ(1u, pool.GetFreeCount());
    }
    // Freeing heap storage counts as a normal free, not a refused one.
    EXPECT_EQ(0u, pool.GetRefusedFreeCount());
}

TEST(ReuseAllocator, ObjectsAreAlignedForTheirType)
{
    Orb::ReuseAllocator<CacheLine, 2> cacheLines(false);
    Orb::ReuseAllocator<Wide, 2> wides(false);
    // With a step of 2, eight rounds make the pools grow several times, so newly made blocks are
    // checked too.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(0u,
                  reinterpret_cast<uintptr_t>(cacheLines.Allocate(sizeof(CacheLine))) % alignof(CacheLine));
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wides.Allocate(sizeof(Wide))) % alignof(Wide));
        // Heap storage for other sizes keeps the same alignment.
        void* other = wides.Allocate(3);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(other) % alignof(std::max_align_t));
        wides.Free(other);
    }
}

TEST(ReuseAllocator, SecondFreeOfABlockIsRefusedAndDoesNotHandItOutTwice)
{
    SmallPool pool(false);
    void* block = pool.Allocate(sizeof(Small));
    pool.Free(block);
    testing::internal::CaptureStderr();
    // A second free of the same block is refused, reported as already free, and leaves the block
    // listed once.
    pool.Free(block);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, report.find("already free")) << report;
    EXPECT_EQ(1u, pool.GetRefusedFreeCount());
    EXPECT_EQ(1u, pool.GetFreeCount());
    void* first = pool.Allocate(sizeof(Small));
    // Had the block been listed twice, first and second would be the same address.
    void* second = pool.Allocate(sizeof(Small));
    EXPECT_NE(first, second) << "two live objects must never share a block";
}

TEST(ReuseAllocator, SecondFreeOfHeapStorageIsRefused)
{
    SmallPool pool(false);
    // 100 bytes is not sizeof(Small), so this is heap storage; its second free is still
    // recognised.
    void* storage = pool.Allocate(100);
    pool.Free(storage);
    testing::internal::CaptureStderr();
    pool.Free(storage);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(1u, pool.GetRefusedFreeCount());
}

TEST(ReuseAllocator, StorageThePoolDidNotHandOutIsRefusedWithoutTouchingIt)
{
    SmallPool pool(false);
    SmallPool otherPool(false);
    void* own = pool.Allocate(sizeof(Small));
    void* foreignBlock = otherPool.Allocate(sizeof(Small));
    // Zeroed stack bytes: if they are all still zero after the refused free, Free wrote nothing
    // into storage it did not hand out.
    alignas(std::max_align_t) std::array<unsigned char, 64> unrelated{};
    auto heapObject = std::make_unique<Small>();

    testing::internal::CaptureStderr();
    pool.Free(foreignBlock);
    pool.Free(unrelated.data() + 32);
    pool.Free(heapObject.get());
    // One byte past a block start is not an address the pool handed out either.
    pool.Free(static_cast<char*>(own) + 1);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, report.find("did not hand out")) << report;
    // Four refusals: the other pool's block, the stack buffer, the heap object and the offset
    // pointer.
    EXPECT_EQ(4u, pool.GetRefusedFreeCount());
    EXPECT_EQ(0u, pool.GetFreeCount());
    EXPECT_TRUE(std::all_of(unrelated.begin(), unrelated.end(), [](unsigned char c) { return c == 0; }));

    // Both pools still work.
    pool.Free(own);
    otherPool.Free(foreignBlock);
    EXPECT_EQ(own, pool.Allocate(sizeof(Small)));
    EXPECT_EQ(foreignBlock, otherPool.Allocate(sizeof(Small)));
    // Null is accepted and not counted as refused.
    pool.Free(nullptr);
    EXPECT_EQ(4u, pool.GetRefusedFreeCount()) << "null is no misuse";
}

// A class routes its allocation through its pool and is otherwise ordinary.
class Pooled
{
public:
    explicit Pooled(int value) : mValue(value) {}
    // A null from Allocate becomes std::bad_alloc, since operator new must never return null.
    static void* operator new(std::size_t size)
    {
        void* storage = GetPool().Allocate(size);
        if (storage == nullptr)
            throw std::bad_alloc();
        return storage;
    }
    static void operator delete(void* pointer) { GetPool().Free(pointer); }
    static Orb::ReuseAllocator<Pooled, 4>& GetPool()
    {
        // Function-local static: one pool shared by Pooled and every class derived from it.
        static Orb::ReuseAllocator<Pooled, 4> pool(false);
        return pool;
    }
    int GetValue() const { return mValue; }

private:
    int mValue;
    // Padding makes sizeof(Pooled) 24 bytes (4 + 5 * 4), different from sizeof(BiggerPooled).
    std::array<int, 5> mPadding{};
};

class BiggerPooled : public Pooled
{
public:
    BiggerPooled() : Pooled(2) {}
    std::array<double, 8> mMore{};
};

TEST(ReuseAllocator, PooledClassesReuseTheirBlocks)
{
    auto& pool = Pooled::GetPool();
    // The pool is static and outlives this test, so counts are compared with their values at the
    // start.
    const uint32_t blocksBefore = pool.GetBlockCount();
    std::set<const void*> addresses;
    for (int i = 0; i < 100; ++i)
    {
        // Both objects die at the end of each round, so the next round gets the same two blocks
        // back: two addresses over 100 rounds.
        auto first = std::make_unique<Pooled>(i);
        auto second = std::make_unique<Pooled>(i + 1);
        EXPECT_EQ(i + 1, second->GetValue());
        addresses.insert(first.get());
        addresses.insert(second.get());
    }
    EXPECT_EQ(2u, addresses.size());
    EXPECT_LE(pool.GetBlockCount(), blocksBefore + 2);
    // A derived class of another size shares the allocation functions and goes to the heap.
    const uint32_t freeBefore = pool.GetFreeCount();
    // BiggerPooled's size differs from sizeof(Pooled), so the inherited operator new gets a size
    // the pool does not serve and takes heap storage; the free count stays put.
    std::unique_ptr<Pooled> derived = std::make_unique<BiggerPooled>();
    EXPECT_EQ(freeBefore, pool.GetFreeCount());
    derived.reset();
    EXPECT_EQ(0u, pool.GetRefusedFreeCount());
}

} // namespace
