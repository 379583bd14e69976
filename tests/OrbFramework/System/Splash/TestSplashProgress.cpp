// The splash screen's progress: animation steps every quarter second, a duration of 0 and one too long
// for 32 bits of ticks, and a set position that stops an animation.
#include "OrbFramework/System/Splash/SplashProgress.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace OrbTest
{
namespace
{

using namespace Orb;

TEST(SplashProgress, AnimationsStepEveryQuarterSecond)
{
    struct Case
    {
        int from, to, seconds;
        int step, ticks, end;
    };
    const Case cases[] = {
        // 32 steps of 3: the bar ends at 96 unless it is set to 100 first.
        {0, 100, 8, 3, 32, 96},
        {20, 60, 1, 10, 4, 60},
        // A duration of 0 or less counts as one second instead of dividing by zero.
        {0, 100, 0, 25, 4, 100},
        {0, 100, -3, 25, 4, 100},
        // Backwards, and a range beyond 0..100 held to it.
        {100, 0, 2, -12, 8, 4},
        {-50, 500, 1, 25, 4, 100},
    };
    for (const Case& c : cases)
    {
        SplashProgress progress;
        progress.Animate(c.from, c.to, c.seconds);
        EXPECT_EQ(progress.GetStep(), c.step) << c.from << ".." << c.to << " in " << c.seconds;
        EXPECT_EQ(progress.GetRemainingTicks(), c.ticks) << c.from << ".." << c.to << " in " << c.seconds;
        while (progress.IsAnimating())
            progress.Tick();
        EXPECT_EQ(progress.GetPosition(), c.end) << c.from << ".." << c.to << " in " << c.seconds;
        EXPECT_FALSE(progress.Tick());
    }
}

TEST(SplashProgress, ADurationWhoseTickCountPassesThirtyTwoBitsStillAnimates)
{
    // Four ticks a second: from 2^29 seconds on the count of ticks no longer fits 32 bits.
    for (const int32_t seconds : {int32_t(1) << 29, INT32_MAX})
    {
        SplashProgress progress;
        progress.Animate(10, 100, seconds);
        EXPECT_TRUE(progress.IsAnimating()) << seconds;
        EXPECT_EQ(progress.GetRemainingTicks(), int64_t(seconds) * 4) << seconds;
        EXPECT_EQ(progress.GetStep(), 0) << seconds;
        progress.Tick();
        EXPECT_EQ(progress.GetPosition(), 10) << seconds;
        EXPECT_EQ(progress.GetRemainingTicks(), int64_t(seconds) * 4 - 1) << seconds;
    }
}

TEST(SplashProgress, SettingThePositionStopsTheAnimation)
{
    SplashProgress progress;
    progress.Animate(0, 100, 8);
    progress.Tick();
    progress.Set(100);
    EXPECT_FALSE(progress.IsAnimating());
    EXPECT_FALSE(progress.Tick());
    EXPECT_EQ(progress.GetPosition(), 100);
}

} // namespace
} // namespace OrbTest
