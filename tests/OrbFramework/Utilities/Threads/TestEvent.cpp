/*
 * Checks the event primitives through their observable results: the wait result constants,
 * Orb::Event in auto-reset and manual-reset mode, the TrafficLight that stays set for every
 * caller, the reference-counted LEvent, and EventPool with its WaitAny. Every test runs on a
 * single thread and uses waits of zero or a few milliseconds, so a wrong signal state shows up as
 * WaitTimedOut instead of a hang.
 */
#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/Utilities/Threads/EventPool.h"
#include "OrbFramework/Utilities/Threads/LEvent.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

TEST(OrbEvent, WaitResultsKeepTheirValues)
{
    // WaitFailed and WaitForever share the all-ones value, so a raw number means one or the other
    // only by whether it is a returned result or a timeout argument.
    EXPECT_EQ(0u, Orb::WaitSignalled);
    EXPECT_EQ(258u, Orb::WaitTimedOut);
    EXPECT_EQ(0xFFFFFFFFu, Orb::WaitFailed);
    EXPECT_EQ(0xFFFFFFFFu, Orb::WaitForever);
}

TEST(OrbEvent, AutoResetIsConsumedByTheWaitItReleasesAndManualResetIsNot)
{
    for (const bool autoReset : {true, false})
    {
        SCOPED_TRACE(autoReset ? "auto-reset" : "manual-reset");
        Orb::Event event(autoReset);
        EXPECT_EQ(Orb::WaitTimedOut, event.Wait(0));
        EXPECT_TRUE(event.Set());
        EXPECT_EQ(Orb::WaitSignalled, event.Wait(0));
        // The second zero-time wait is where the modes differ: the first wait consumed an
        // auto-reset signal, but a manual-reset signal stays until Reset.
        EXPECT_EQ(autoReset ? Orb::WaitTimedOut : Orb::WaitSignalled, event.Wait(0));
        EXPECT_TRUE(event.Reset());
        EXPECT_EQ(Orb::WaitTimedOut, event.Wait(3));
    }
}

TEST(OrbTrafficLight, IsSetForEveryLookerUntilReset)
{
    Orb::TrafficLight light;
    EXPECT_FALSE(light.IsSet());
    light.Set();
    for (int looker = 0; looker < 3; ++looker)
        EXPECT_TRUE(light.IsSet());
    // Waiting on a TrafficLight does not clear it, unlike an auto-reset Event.
    EXPECT_EQ(Orb::WaitSignalled, light.Wait(0));
    EXPECT_TRUE(light.IsSet());
    light.Reset();
    EXPECT_FALSE(light.IsSet());
}

TEST(OrbLEvent, CreateHandsOverTheOnlyReference)
{
    Orb::ConstRCPtr<Orb::LEvent> event = Orb::LEvent::Create();
    ASSERT_TRUE(event);
    // A count of 1 shows that Create keeps no reference of its own; the second Create below makes
    // a temporary event whose handle must differ from this one.
    EXPECT_EQ(1, event->GetReferenceCount());
    EXPECT_NE(event->GetHandle(), Orb::LEvent::Create()->GetHandle());
}

TEST(OrbLEvent, IsAutoReset)
{
    auto event = Orb::LEvent::Create();
    EXPECT_FALSE(event->IsSet());
    event->Set();
    EXPECT_EQ(Orb::WaitSignalled, event->Wait(0));
    EXPECT_EQ(Orb::WaitTimedOut, event->Wait(0));
    event->Set();
    // Set followed by Reset leaves nothing pending, so even a 2 ms wait times out.
    event->Reset();
    EXPECT_EQ(Orb::WaitTimedOut, event->Wait(2));
}

TEST(OrbEventPool, HoldsDistinctUnsignalledEvents)
{
    Orb::EventPool pool(3);
    EXPECT_EQ(3u, pool.GetCount());
    for (uint32_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(pool.GetEvent(i));
        EXPECT_EQ(Orb::WaitTimedOut, pool.GetEvent(i)->Wait(0));
        for (uint32_t j = 0; j < i; ++j)
            EXPECT_NE(pool.GetEvent(i), pool.GetEvent(j));
    }
    // Index 3 is one past the end of a pool of 3 and yields a null event.
    EXPECT_FALSE(pool.GetEvent(3));
}

TEST(OrbEventPool, WaitAnyAnswersTheLowestSignalledIndexAndClearsIt)
{
    Orb::EventPool pool(4);
    EXPECT_EQ(-1, pool.WaitAny(0));
    EXPECT_EQ(-1, pool.WaitAny(3));
    pool.GetEvent(3)->Set();
    pool.GetEvent(1)->Set();
    // Events 3 and 1 are both set and WaitAny reports the lower one first; because that wait
    // cleared event 1, the WaitForever call returns 3 without blocking, and the last call finds
    // nothing set.
    EXPECT_EQ(1, pool.WaitAny(0));
    EXPECT_EQ(3, pool.WaitAny(Orb::WaitForever));
    EXPECT_EQ(-1, pool.WaitAny(0));
}

TEST(OrbEventPool, WaitAnyFailsWhenTheWaitCannotBeMade)
{
    Orb::EventPool empty(0);
    EXPECT_EQ(-1, empty.WaitAny(Orb::WaitForever));
    // One event more than Platform::MaximumWaitObjects cannot be waited on together, so WaitAny
    // answers -1 even with event 0 set and WaitForever given.
    Orb::EventPool tooMany(Platform::MaximumWaitObjects + 1);
    tooMany.GetEvent(0)->Set();
    EXPECT_EQ(-1, tooMany.WaitAny(Orb::WaitForever));
}

} // namespace
