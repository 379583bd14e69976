/*
 * Checks that GetSystemAllocator hands out one shared object, and that its allocate, reallocate,
 * zeroed-allocate and free calls behave as expected.
 */
#include "OrbFramework/Utilities/Storage/Allocator.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SystemAllocator, IsOneProcessWideObject)
{
    EXPECT_EQ(&Orb::GetSystemAllocator(), &Orb::GetSystemAllocator());
}

TEST(SystemAllocator, ReallocateKeepsContentsAndZeroReleases)
{
    Orb::IAllocator& allocator = Orb::GetSystemAllocator();
    auto* block = static_cast<char*>(allocator.Allocate(4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abcd", 4);
    block = static_cast<char*>(allocator.Reallocate(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
    // Reallocating to size 0 releases the block and returns null, so block is not freed again.
    EXPECT_EQ(allocator.Reallocate(block, 0), nullptr);

    // Eight elements of 4 bytes give the 32 zero bytes that the loop reads.
    auto* zeroed = static_cast<unsigned char*>(allocator.AllocateZeroed(8, 4));
    ASSERT_NE(zeroed, nullptr);
    // Every one of the 32 bytes must read as 0.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(zeroed[i], 0);
    allocator.Free(zeroed);
    // Freeing null is expected to be accepted without effect.
    allocator.Free(nullptr);
}
