// The wake-up seen as a descriptor: given by another thread it ends a wait, it stays given until taken,
// a readable other descriptor ends the wait too, and a wait with nothing given times out.
#include "Platform/Kernel/WakeDescriptor.h"

#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

namespace
{

TEST(WakeDescriptor, AWakeUpEndsTheWaitAndStaysGivenUntilTaken)
{
    Platform::WakeDescriptor wake;
    ASSERT_TRUE(wake.IsValid());
    EXPECT_FALSE(wake.Wait(-1, 0));
    std::thread giver([&] { wake.Wake(); });
    EXPECT_TRUE(wake.Wait(-1, 10000)) << "no wake-up from the other thread within 10 s";
    giver.join();
    wake.Wake(); // a second one before taking counts as one
    EXPECT_TRUE(wake.Wait(-1, 0));
    wake.Take();
    EXPECT_FALSE(wake.Wait(-1, 0));
}

TEST(WakeDescriptor, AReadableOtherDescriptorEndsTheWait)
{
    Platform::WakeDescriptor wake;
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_FALSE(wake.Wait(ends[0], 0));
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    EXPECT_TRUE(wake.Wait(ends[0], 10000)) << "the readable pipe did not end the wait within 10 s";
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
