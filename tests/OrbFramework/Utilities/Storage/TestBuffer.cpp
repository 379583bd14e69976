/*
 * Checks how BufferT grows and shrinks, its range-checked fill and access helpers, copying and
 * moving, and allocation failure, then the reference-counted LBufferT. In these tests a grown size
 * is rounded up to the first template argument, and an existing block is kept while the spare
 * bytes stay within the second argument plus the first minus one. RunSteps drives SetSize through
 * expected capacities. RefusingAllocator, reached through GetRefusingAllocator, makes allocations
 * fail on request. gRefusing is one global, so each test that sets a flag clears it again.
 */
#include "OrbFramework/Utilities/Storage/Buffer.h"
#include "OrbFramework/Utilities/Storage/LBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// An allocator that can be told to refuse, to show that buffers check what they get.
class RefusingAllocator final : public Orb::IAllocator
{
public:
    // Allocate and AllocateZeroed give nothing while refuse is set; Counted adds each block that
    // is actually given to liveBlocks.
    void* Allocate(size_t size) override { return Counted(refuse ? nullptr : std::malloc(size)); }
    void* AllocateZeroed(size_t count, size_t size) override
    {
        return Counted(refuse ? nullptr : std::calloc(count, size));
    }
    // A zero size frees the block and returns null; other sizes are refused under either flag, and
    // realloc moves a block without changing liveBlocks.
    void* Reallocate(void* block, size_t size) override
    {
        if (size == 0)
        {
            Free(block);
            return nullptr;
        }
        return refuse || refuseResize ? nullptr : std::realloc(block, size);
    }
    void Free(void* block) override
    {
        if (block != nullptr)
            --liveBlocks;
        std::free(block);
    }
    bool refuse = false;
    bool refuseResize = false; // new blocks are still given
    int liveBlocks = 0;

private:
    void* Counted(void* block)
    {
        if (block != nullptr)
            ++liveBlocks;
        return block;
    }
};

RefusingAllocator gRefusing;
Orb::IAllocator& GetRefusingAllocator()
{
    return gRefusing;
}

struct SizeStep
{
    uint32_t setSize;
    uint32_t expectedCapacity;
    bool expectMoved; // whether a new block was taken
};

// Each step must report the new size and reach the expected capacity; a step not marked as moving
// must also keep its data pointer and capacity, while a moving step checks neither.
template <class Buffer> void RunSteps(Buffer& buffer, const std::vector<SizeStep>& steps)
{
    for (const auto& step : steps)
    {
        const void* before = buffer.GetData();
        const uint32_t capacityBefore = buffer.GetCapacity();
        EXPECT_EQ(buffer.SetSize(step.setSize), step.setSize);
        EXPECT_EQ(buffer.GetSize(), step.setSize);
        EXPECT_EQ(buffer.GetCapacity(), step.expectedCapacity) << "SetSize " << step.setSize;
        if (!step.expectMoved)
        {
            EXPECT_EQ(buffer.GetData(), before) << "SetSize " << step.setSize << " kept the block";
            EXPECT_EQ(buffer.GetCapacity(), capacityBefore);
        }
    }
}

} // namespace

TEST(BufferT, GranuleFourWithoutSlackReallocatesBeyondThreeSpareBytes)
{
    Orb::BufferT<4, 0> buffer;
    // Granule 4, no slack: 5 rounds up to 8; 8 and 6 leave at most 3 spare bytes and keep the
    // block; 4 would leave 4 spare, so it shrinks to 4; 0 then frees it.
    RunSteps(buffer, {{5, 8, true}, {8, 8, false}, {6, 8, false}, {4, 4, true}, {0, 0, true}});
    EXPECT_EQ(buffer.GetData(), nullptr) << "SetSize 0 beyond the slack releases the block";
}

TEST(BufferT, StringPolicyKeepsTheBlockWithin128SpareBytes)
{
    Orb::BufferT<1, 128> buffer;
    // Slack 128: after 200, sizes 100 and 72 leave at most 128 spare and keep the block; 50 leaves
    // 150 and shrinks; 51 must grow exactly; 0 leaves only 51 spare.
    RunSteps(buffer, {{200, 200, true},
                      {100, 200, false},
                      {72, 200, false},
                      {50, 50, true},
                      {51, 51, true},
                      {0, 51, false}});
}

TEST(BufferT, ContentsSurviveSetSize)
{
    Orb::BufferT<1, 0> buffer(4);
    std::memcpy(buffer.GetData(), "abcd", 4);
    buffer.SetSize(1000);
    EXPECT_EQ(std::memcmp(buffer.GetData(), "abcd", 4), 0);
    buffer.SetSize(2);
    EXPECT_EQ(std::memcmp(buffer.GetData(), "ab", 2), 0);
}

TEST(BufferT, ConstructorGivesBackAReserveBeyondTheSlack)
{
    // Size 10 with a reserve of 1000 leaves 990 spare, beyond the slack, so the reserve is given
    // back; a reserve of 100 leaves 90 and is kept.
    Orb::BufferT<1, 128> large(10, 1000, false);
    EXPECT_EQ(large.GetSize(), 10u);
    EXPECT_EQ(large.GetCapacity(), 10u);
    Orb::BufferT<1, 128> small(10, 100, false);
    EXPECT_EQ(small.GetCapacity(), 100u);
    Orb::BufferT<1, 128> zeroed(16, 0, true);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<char*>(zeroed.GetData())[i], 0);
}

TEST(BufferT, AllocateZeroEmptiesAndAllocateRoundsToTheGranule)
{
    Orb::BufferT<16, 0> buffer;
    EXPECT_EQ(buffer.Allocate(0), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.Allocate(17), 17u);
    EXPECT_EQ(buffer.GetCapacity(), 32u);
    const void* block = buffer.GetData();
    EXPECT_EQ(buffer.Allocate(30), 30u);
    EXPECT_EQ(buffer.GetData(), block) << "same capacity keeps the block";
    EXPECT_EQ(buffer.Allocate(0), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
}

TEST(BufferT, FillChecksItsRange)
{
    Orb::BufferT<1, 0> buffer(8, 0, true);
    // Fill takes a byte value, an offset and a count, where -1 means up to the size; offset 8 of 8
    // is an empty range, while offset 9, or offset 4 with count 5, overruns.
    EXPECT_EQ(buffer.Fill(0x55, 8, -1), Orb::S_OK) << "empty range at the end";
    EXPECT_EQ(buffer.Fill(0x55, 9, -1), Orb::E_INVALIDARG);
    EXPECT_EQ(buffer.Fill(0x55, 4, 5), Orb::E_INVALIDARG);
    // Offset 0xFFFFFFFF plus 2 would wrap to 1 in 32-bit arithmetic and must still be refused.
    EXPECT_EQ(buffer.Fill(0x55, 0xFFFFFFFF, 2), Orb::E_INVALIDARG) << "no wrap-around";
    const auto* bytes = static_cast<const unsigned char*>(buffer.GetData());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0) << "failed fills change nothing";
    EXPECT_EQ(buffer.Fill(0x55, 2, 3), Orb::S_OK);
    EXPECT_EQ(buffer.Fill(0x66, 6, -1), Orb::S_OK);
    const unsigned char expected[8] = {0, 0, 0x55, 0x55, 0x55, 0, 0x66, 0x66};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}

TEST(BufferT, Fill16WritesWholeItemsAtAnyOffset)
{
    Orb::BufferT<1, 0> buffer(8, 0, true);
    EXPECT_EQ(buffer.Fill16(0xBEEF, 1, -1), Orb::S_OK); // 7 bytes left: three items
    const auto* bytes = static_cast<const unsigned char*>(buffer.GetData());
    // Items are written from offset 1 with no alignment, low byte first in these expected bytes,
    // and the odd last byte stays zero.
    const unsigned char expected[8] = {0, 0xEF, 0xBE, 0xEF, 0xBE, 0xEF, 0xBE, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
    // At offset 4 of the 8 bytes, an explicit count of 3 is refused and 2 is accepted; offset 9 is
    // past the end.
    EXPECT_EQ(buffer.Fill16(0x1111, 4, 3), Orb::E_INVALIDARG);
    EXPECT_EQ(buffer.Fill16(0x1111, 4, 2), Orb::S_OK);
    EXPECT_EQ(buffer.Fill16(0x1111, 9, -1), Orb::E_INVALIDARG);
}

TEST(BufferT, GetDataAtStopsAtTheSize)
{
    Orb::BufferT<8, 0> buffer(5);
    EXPECT_EQ(buffer.GetDataAt(4), static_cast<char*>(buffer.GetData()) + 4);
    EXPECT_EQ(buffer.GetDataAt(5), nullptr);
    EXPECT_EQ(buffer.GetDataAt(0xFFFFFFFF), nullptr);
}

TEST(BufferT, TypedDataUsesTheElementPointerType)
{
    Orb::BufferT<4 * 8, 0, 8, uint64_t*> elements(3 * 8);
    uint64_t* data = elements.GetTypedData();
    data[2] = 42;
    EXPECT_EQ(static_cast<uint64_t*>(elements.GetData())[2], 42u);
    EXPECT_EQ(elements.GetCapacity(), 32u);
}

TEST(BufferT, CopiesAreDeep)
{
    Orb::BufferT<1, 0> original(3);
    std::memcpy(original.GetData(), "xyz", 3);
    Orb::BufferT<1, 0> copy(original);
    static_cast<char*>(copy.GetData())[0] = 'a';
    EXPECT_EQ(static_cast<char*>(original.GetData())[0], 'x');
    Orb::BufferT<1, 0> assigned;
    assigned = original;
    EXPECT_EQ(std::memcmp(assigned.GetData(), "xyz", 3), 0);
    Orb::BufferT<1, 0> moved(std::move(assigned));
    EXPECT_EQ(assigned.GetData(), nullptr);
    EXPECT_EQ(moved.GetSize(), 3u);
}

TEST(BufferT, RefusedAllocationThrowsAndKeepsTheBuffer)
{
    Orb::BufferT<1, 0, 8, char*, &GetRefusingAllocator> buffer(4);
    std::memcpy(buffer.GetData(), "keep", 4);
    gRefusing.refuse = true;
    try
    {
        buffer.SetSize(100);
        ADD_FAILURE() << "no throw";
    }
    catch (const std::bad_alloc& e)
    {
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    EXPECT_EQ(buffer.GetSize(), 4u);
    EXPECT_EQ(buffer.GetCapacity(), 4u);
    EXPECT_EQ(std::memcmp(buffer.GetData(), "keep", 4), 0);
    EXPECT_THROW(buffer.Allocate(50), std::bad_alloc);
    EXPECT_EQ(buffer.GetSize(), 0u) << "Allocate keeps no contents: a refusal leaves the buffer empty";
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_THROW((Orb::BufferT<1, 0, 8, char*, &GetRefusingAllocator>(1, 10, false)), std::bad_alloc);
    gRefusing.refuse = false;
}

TEST(BufferT, ConstructorWhoseSizeStepFailsGivesItsReserveBack)
{
    // The reserve is taken; giving its excess back (a resize) is refused and the constructor throws.
    const int liveBefore = gRefusing.liveBlocks;
    gRefusing.refuseResize = true;
    // Size 1 with a reserve of 10 leaves 9 spare against no slack, so the constructor shrinks the
    // block; Reallocate refuses, and the reserve must be freed before the throw.
    EXPECT_THROW((Orb::BufferT<1, 0, 8, char*, &GetRefusingAllocator>(1, 10, false)), std::bad_alloc);
    gRefusing.refuseResize = false;
    EXPECT_EQ(gRefusing.liveBlocks, liveBefore) << "the reserved block was not freed";
}

TEST(BufferT, SizeBeyondThirtyTwoBitsAfterRoundingIsAnAllocationFailure)
{
    Orb::BufferT<1024, 1024> buffer;
    // 0xFFFFFFFF rounded up to a multiple of 1024 no longer fits in 32 bits; this is reported as
    // std::bad_alloc and the buffer stays empty.
    EXPECT_THROW(buffer.SetSize(0xFFFFFFFFu), std::bad_alloc);
    EXPECT_EQ(buffer.GetSize(), 0u);
}

using StringBuffer = Orb::LBufferT<1, 128>;

TEST(LBufferT, CopyRangeZeroFillsWhatTheSourceDoesNotReach)
{
    auto source = StringBuffer::Create(4, 0, false);
    std::memcpy(source->GetData(), "abcd", 4);
    // CopyRange takes a size and a source offset: 3 bytes from offset 1 are bcd, 6 from offset 2
    // are cd plus four zeros, and offsets at or past the 4-byte end give only zeros.
    auto inside = source->CopyRange(3, 1);
    EXPECT_EQ(inside->GetSize(), 3u);
    EXPECT_EQ(std::memcmp(inside->GetData(), "bcd", 3), 0);
    auto longer = source->CopyRange(6, 2);
    EXPECT_EQ(std::memcmp(longer->GetData(), "cd\0\0\0\0", 6), 0);
    for (uint32_t offset : {4u, 10u})
    {
        auto beyond = source->CopyRange(10, offset);
        ASSERT_EQ(beyond->GetSize(), 10u);
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(static_cast<const char*>(beyond->GetData())[i], 0);
    }
    EXPECT_EQ(inside->GetReferenceCount(), 1);
}

TEST(LBufferT, CreateCopyIsAShareableCopySizedToTheContents)
{
    auto source = Orb::LBufferT<512, 512>::Create(10, 400, false);
    EXPECT_EQ(source->GetCapacity(), 400u) << "a reserve within the slack stays";
    std::memcpy(source->GetData(), "0123456789", 10);
    auto copy = Orb::DynamicCast<Orb::LIBuffer>(source->CreateCopy());
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_NE(copy.Get(), source.Get());
    EXPECT_EQ(copy->GetSize(), 10u);
    // The copy is sized to the 10 bytes of contents, rounded up to the 512-byte granule, not to
    // the source's 400-byte reserve.
    EXPECT_EQ(copy->GetCapacity(), 512u);
    EXPECT_TRUE(copy->IsShareable());
    EXPECT_EQ(std::memcmp(copy->GetData(), "0123456789", 10), 0);
}

TEST(LBufferT, LockedBufferGivesAFurtherHolderItsOwnCopy)
{
    auto buffer = StringBuffer::Create(2, 0, true);
    // buffer.Get() is const, so marking it unshareable needs the cast; after that, another
    // ConstRCPtr to it gets a separate copy and the original keeps its single reference.
    const_cast<Orb::LIBuffer*>(buffer.Get())->SetUnshareable(true);
    Orb::ConstRCPtr<Orb::LIBuffer> second(buffer);
    EXPECT_NE(second.Get(), buffer.Get());
    EXPECT_EQ(buffer->GetReferenceCount(), 1);
}
