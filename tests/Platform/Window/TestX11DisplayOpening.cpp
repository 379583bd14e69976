// The connection to an X server that refuses it only for the moment is asked again, a bounded number of
// times with growing waits; any other failure ends the attempts at once.
#include "Platform/Window/X11/X11DisplayOpening.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace
{

struct RetryCase
{
    const char* what;
    int failuresBeforeSuccess; // -1: never succeeds
    bool refusedForNow;
    bool succeeds;
    int attempts;
    std::vector<uint32_t> waits;
};

TEST(X11DisplayOpening, ARefusalForNowIsAskedAgainWithGrowingWaitsAndAnyOtherFailureIsNot)
{
    const RetryCase cases[] = {
        {"taken at once", 0, true, true, 1, {}},
        {"refused twice, then taken", 2, true, true, 3, {25, 50}},
        {"no server there", -1, false, false, 1, {}},
        {"refused every time", -1, true, false, 8, {25, 50, 100, 200, 400, 500, 500}},
    };
    for (const RetryCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        int attempts = 0;
        std::vector<uint32_t> waits;
        const bool succeeded = Platform::RetryWhileRefusedForNow(
            [&] { return attempts++ == c.failuresBeforeSuccess; }, [&] { return c.refusedForNow; },
            [&](uint32_t milliseconds) { waits.push_back(milliseconds); });
        EXPECT_EQ(succeeded, c.succeeds);
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(waits, c.waits);
    }
}

TEST(X11DisplayOpening, OnlyADroppedConnectionAFullQueueOrASignalIsARefusalForNow)
{
    const struct
    {
        int error;
        bool forNow;
    } cases[] = {{EAGAIN, true},        {ECONNRESET, true}, {EINTR, true},
                 {ECONNREFUSED, false}, {ENOENT, false},    {0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Platform::IsRefusalForNow(c.error), c.forNow) << "errno " << c.error;
}

} // namespace
