/*
 * Exercises Platform::Event in both reset kinds through one parameterized suite, then the static
 * Event::WaitAny over sets of events. Single waits answer WaitSignalled or WaitTimedOut. WaitAny
 * answers WaitSignalled plus the index of the event it took, WaitTimedOut, or WaitFailed for a set
 * it refuses. Every wait here uses a zero or very short timeout, so no test depends on another
 * thread.
 */
#include "Platform/Kernel/Event.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <vector>

namespace Platform
{

// Lets googletest print the parameter as "auto-reset" or "manual-reset" in failure messages
// instead of raw bytes.
void PrintTo(EventReset reset, std::ostream* stream)
{
    *stream << (reset == EventReset::Automatic ? "auto-reset" : "manual-reset");
}

} // namespace Platform

namespace
{

using Platform::Event;
using Platform::EventReset;

// Every TEST_P on this fixture runs once for each reset kind given to INSTANTIATE_TEST_SUITE_P
// below.
class EventKinds : public testing::TestWithParam<EventReset>
{
};

TEST_P(EventKinds, StartsNotSignalledAndTimesOut)
{
    Event event(GetParam());
    EXPECT_FALSE(event.IsSignalled());
    // A zero timeout only polls; the 5 ms wait checks that a real timeout also ends in
    // WaitTimedOut rather than blocking.
    EXPECT_EQ(Platform::WaitTimedOut, event.Wait(0));
    EXPECT_EQ(Platform::WaitTimedOut, event.Wait(5));
}

TEST_P(EventKinds, SetIsSeenByAZeroWaitAndResetClearsIt)
{
    Event event(GetParam());
    event.Set();
    EXPECT_TRUE(event.IsSignalled());
    EXPECT_EQ(Platform::WaitSignalled, event.Wait(0));
    // An auto-reset event is consumed by the wait it released; a manual-reset one stays set.
    const bool manual = GetParam() == EventReset::Manual;
    EXPECT_EQ(manual, event.IsSignalled());
    // Traced: with a manual event, the second Wait(0) still answers WaitSignalled; with an
    // auto-reset event, the first wait consumed the signal, so it answers WaitTimedOut.
    EXPECT_EQ(manual ? Platform::WaitSignalled : Platform::WaitTimedOut, event.Wait(0));

    event.Set();
    // Reset right after Set must clear the event for both kinds.
    event.Reset();
    EXPECT_FALSE(event.IsSignalled());
    EXPECT_EQ(Platform::WaitTimedOut, event.Wait(0));
}

TEST_P(EventKinds, SignalsDoNotAccumulate)
{
    Event event(GetParam());
    event.Set();
    event.Set();
    event.Set();
    // Three Sets followed by one Reset leave nothing pending, so signals are a flag, not a count.
    event.Reset();
    EXPECT_EQ(Platform::WaitTimedOut, event.Wait(0));
}

// The name generator gives the suffixes AutoReset and ManualReset; googletest accepts only
// alphanumeric parameter names.
INSTANTIATE_TEST_SUITE_P(Event, EventKinds, testing::Values(EventReset::Automatic, EventReset::Manual),
                         [](const auto& info)
                         { return info.param == EventReset::Automatic ? "AutoReset" : "ManualReset"; });

TEST(EventWaitAny, AnswersTheLowestSignalledIndexAndConsumesOnlyThatSignal)
{
    Event first(EventReset::Automatic), second(EventReset::Automatic), third(EventReset::Automatic);
    std::array<Event*, 3> events{&first, &second, &third};
    second.Set();
    third.Set();
    // Events at indices 1 and 2 are set; the lowest, 1, wins, and only that auto-reset event is
    // consumed.
    EXPECT_EQ(Platform::WaitSignalled + 1, Event::WaitAny(events, 0));
    EXPECT_FALSE(second.IsSignalled());
    EXPECT_TRUE(third.IsSignalled());
    EXPECT_EQ(Platform::WaitSignalled + 2, Event::WaitAny(events, 0));
    EXPECT_EQ(Platform::WaitTimedOut, Event::WaitAny(events, 0));
    // Both signals have been taken, so even a 5 ms wait times out.
    EXPECT_EQ(Platform::WaitTimedOut, Event::WaitAny(events, 5));
}

TEST(EventWaitAny, ManualResetEventStaysSignalledAndKeepsWinning)
{
    Event manual(EventReset::Manual), automatic(EventReset::Automatic);
    std::array<Event*, 2> events{&manual, &automatic};
    manual.Set();
    automatic.Set();
    // The manual event at index 0 stays set, so it wins every time and the automatic one is never
    // consumed.
    EXPECT_EQ(Platform::WaitSignalled, Event::WaitAny(events, 0));
    EXPECT_EQ(Platform::WaitSignalled, Event::WaitAny(events, 0));
    EXPECT_TRUE(automatic.IsSignalled());
    manual.Reset();
    // Once index 0 is cleared, the waiting automatic event at index 1 is taken.
    EXPECT_EQ(Platform::WaitSignalled + 1, Event::WaitAny(events, 0));
}

TEST(EventWaitAny, RefusesInvalidSets)
{
    Event a(EventReset::Automatic), b(EventReset::Automatic);
    a.Set();
    b.Set();
    std::vector<Event*> none;
    std::array<Event*, 2> withNull{&a, nullptr};
    std::array<Event*, 3> duplicate{&a, &b, &a};
    // An empty set, a null entry and a repeated pointer are each refused with WaitFailed. The
    // duplicate case passes WaitForever to show that refusal returns at once instead of blocking.
    EXPECT_EQ(Platform::WaitFailed, Event::WaitAny(none, 0));
    EXPECT_EQ(Platform::WaitFailed, Event::WaitAny(withNull, 0));
    EXPECT_EQ(Platform::WaitFailed, Event::WaitAny(duplicate, Platform::WaitForever));
    // A refused wait consumes nothing.
    EXPECT_TRUE(a.IsSignalled());
    EXPECT_TRUE(b.IsSignalled());
}

TEST(EventWaitAny, AcceptsUpToTheMaximumNumberOfEvents)
{
    std::vector<std::unique_ptr<Event>> owned;
    std::vector<Event*> events;
    // The <= bound makes MaximumWaitObjects + 1 events, one more than allowed.
    for (uint32_t i = 0; i <= Platform::MaximumWaitObjects; ++i)
    {
        owned.push_back(std::make_unique<Event>(EventReset::Automatic));
        events.push_back(owned.back().get());
    }
    owned.back()->Set();
    // The oversized set is refused even though one of its events is signalled.
    EXPECT_EQ(Platform::WaitFailed, Event::WaitAny(events, 0));
    events.pop_back();
    // After pop_back exactly MaximumWaitObjects events remain. The last one is set, so with a
    // maximum of N the answer is WaitSignalled + N - 1.
    owned[Platform::MaximumWaitObjects - 1]->Set();
    EXPECT_EQ(Platform::WaitSignalled + Platform::MaximumWaitObjects - 1, Event::WaitAny(events, 0));
}

} // namespace
