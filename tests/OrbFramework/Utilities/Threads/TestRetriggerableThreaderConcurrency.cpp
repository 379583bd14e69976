/*
 * Exercises RetriggerableThreader, which runs one worker at a time on its own thread for each
 * Trigger, either with a completion LEvent or through TriggerWithoutEvent. The tests check that a
 * trigger is refused with E_FAIL while a run is under way or after RequestStop, that the trigger
 * resets the completion event and the event is set only after the run, and that the worker,
 * parameter and event references are released once the run ends. Destruction is tested three ways:
 * while a run is held, when the thread outlives a short stop timeout, and when the worker destroys
 * the threader from its own thread. HeldRun provides a run that stays under way until the test
 * releases it.
 */
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/RetriggerableThreader.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "OrbFramework/Utilities/Threads/Support/ThreadTestObjects.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace
{

using Orb::ConstRCPtr;
using Orb::LEvent;
using Orb::RetriggerableThreader;
using OrbTest::FunctionWorker;
using OrbTest::TrackedObject;

constexpr int32_t Normal = Orb::ThreadPriorityNormal;

// A worker that says when its run has started and then holds the run until released.
struct HeldRun
{
    // Manual-reset, so a WaitedFor issued after Set still sees the signal.
    Orb::Event started{false};
    Orb::Event release{false};
    // The lambda captures this, so a HeldRun must outlive its run.
    Orb::RCPtr<FunctionWorker> worker = FunctionWorker::Create(
        [this](const auto&)
        {
            started.Set();
            EXPECT_TRUE(OrbTest::WaitedFor(release, "release"));
        });
};

std::u16string TextOf(const Orb::WString& text)
{
    // Copies GetLength code units from GetData, so no terminator is needed.
    return std::u16string(text.GetData(), text.GetLength());
}

TEST(RetriggerableThreaderConcurrency, RunsTheWorkerWithItsParametersAndSignalsTheEnd)
{
    auto threader = std::make_unique<RetriggerableThreader>();
    std::atomic<int> seenValue{0};
    std::atomic<bool> ranOnOtherThread{false};
    const auto caller = std::this_thread::get_id();
    auto worker = FunctionWorker::Create(
        [&](const ConstRCPtr<Orb::LRefCountedObject>& parameters)
        {
            seenValue = Orb::DynamicCast<TrackedObject>(parameters)->GetValue();
            // Recorded so the test can show that the worker did not run on the calling thread.
            ranOnOtherThread = std::this_thread::get_id() != caller;
        });
    auto parameters = TrackedObject::Create(42);
    auto done = LEvent::Create();

    ASSERT_EQ(Orb::S_OK, threader->Trigger(worker, parameters, done, Normal));
    ASSERT_TRUE(OrbTest::WaitedFor(*done, "done"));
    EXPECT_EQ(42, seenValue.load());
    EXPECT_TRUE(ranOnOtherThread.load());
    EXPECT_FALSE(threader->IsBusy());
    // The run's worker and parameters are dropped before the end is signalled, the completion event
    // just after.
    EXPECT_EQ(1, worker->GetReferenceCount());
    EXPECT_EQ(1, parameters->GetReferenceCount());
    // After destruction only the test holds done, so the threader gave up the event it kept after
    // signalling.
    threader.reset();
    EXPECT_EQ(1, done->GetReferenceCount());
}

TEST(RetriggerableThreaderConcurrency, RefusesATriggerWhileBusyAndStillSignalsTheEarlierRun)
{
    RetriggerableThreader threader;
    HeldRun held;
    const auto& blocked = held.worker;
    auto other = FunctionWorker::Create();
    auto firstDone = LEvent::Create();
    auto secondDone = LEvent::Create();

    ASSERT_EQ(Orb::S_OK, threader.Trigger(blocked, nullptr, firstDone, Normal));
    EXPECT_TRUE(threader.IsBusy()) << "busy from the trigger on, before the thread even starts";
    EXPECT_TRUE(OrbTest::WaitedFor(held.started, "held started"));
    EXPECT_EQ(Orb::E_FAIL, threader.Trigger(other, nullptr, secondDone, Normal));
    EXPECT_EQ(Orb::E_FAIL, threader.TriggerWithoutEvent(other, nullptr, Normal));
    EXPECT_TRUE(threader.IsBusy());
    EXPECT_EQ(1, other->GetReferenceCount()) << "a refused trigger keeps nothing";

    held.release.Set();
    EXPECT_TRUE(OrbTest::WaitedFor(*firstDone, "first done"));
    // The refused Trigger neither reset nor set secondDone.
    EXPECT_EQ(Orb::WaitTimedOut, secondDone->Wait(0));
    EXPECT_EQ(0, other->GetRuns());
    EXPECT_EQ(1, blocked->GetRuns());
}

TEST(RetriggerableThreaderConcurrency, CompletionEventIsResetByTheTriggerAndSetOnlyAfterTheRun)
{
    RetriggerableThreader threader;
    HeldRun held;
    const auto& worker = held.worker;
    auto done = LEvent::Create();
    done->Set(); // left over from before: must not count as the end of the new run
    ASSERT_EQ(Orb::S_OK, threader.Trigger(worker, nullptr, done, Normal));
    EXPECT_TRUE(OrbTest::WaitedFor(held.started, "held started"));
    // The worker is still held here, so an unset done shows that the trigger cleared the leftover
    // signal.
    EXPECT_EQ(Orb::WaitTimedOut, done->Wait(0));
    held.release.Set();
    EXPECT_TRUE(OrbTest::WaitedFor(*done, "done"));
    EXPECT_EQ(1, worker->GetRuns());
}

TEST(RetriggerableThreaderConcurrency, WaiterOfTheCompletionEventCanTriggerAtOnce)
{
    RetriggerableThreader threader;
    auto worker = FunctionWorker::Create();
    auto done = LEvent::Create();
    constexpr int runs = 2000;
    // Each Trigger follows right after done is seen; a result other than S_OK would mean the
    // threader still counted itself busy after signalling.
    for (int i = 0; i < runs; ++i)
    {
        ASSERT_EQ(Orb::S_OK, threader.Trigger(worker, TrackedObject::Create(i), done, Normal)) << "run " << i;
        ASSERT_TRUE(OrbTest::WaitedFor(*done, "done"));
    }
    EXPECT_EQ(runs, worker->GetRuns());
}

TEST(RetriggerableThreaderConcurrency, TriggerWithoutEventDropsAnEarlierCompletionEvent)
{
    RetriggerableThreader threader;
    Orb::Event ran(true);
    auto worker = FunctionWorker::Create([&](const auto&) { ran.Set(); });
    auto done = LEvent::Create();
    ASSERT_EQ(Orb::S_OK, threader.Trigger(worker, nullptr, done, Normal));
    ASSERT_TRUE(OrbTest::WaitedFor(*done, "done"));

    ASSERT_EQ(Orb::S_OK, threader.TriggerWithoutEvent(worker, nullptr, Normal));
    ASSERT_TRUE(OrbTest::WaitedFor(ran, "ran"));
    // There is no completion event here, so IsBusy is polled to know the run has fully ended
    // before the checks.
    ASSERT_TRUE(OrbTest::WaitedUntil([&] { return !threader.IsBusy(); }, "idle threader after the run"));
    EXPECT_EQ(Orb::WaitTimedOut, done->Wait(0));
    // Count 1 shows the threader dropped the earlier run's event instead of keeping it for this
    // run.
    EXPECT_EQ(1, done->GetReferenceCount());
    EXPECT_EQ(2, worker->GetRuns());
}

TEST(RetriggerableThreaderConcurrency, IsNamedAsGivenOrEmpty)
{
    RetriggerableThreader unnamed;
    EXPECT_EQ(u"", TextOf(unnamed.ToString()));
    RetriggerableThreader named(Orb::WString("LThreadPool::mQueueThreader"));
    EXPECT_EQ(u"LThreadPool::mQueueThreader", TextOf(named.ToString()));
    named.SetName(Orb::WString("renamed"));
    EXPECT_EQ(u"renamed", TextOf(named.ToString()));
}

TEST(RetriggerableThreaderConcurrency, StoppedThreaderRefusesTriggersAndEnds)
{
    RetriggerableThreader threader;
    threader.RequestStop();
    EXPECT_EQ(Orb::E_FAIL, threader.TriggerWithoutEvent(FunctionWorker::Create(), nullptr, Normal));
    // With no run pending, the thread must end within kStepWaitMilliseconds.
    EXPECT_TRUE(threader.WaitUntilStopped(OrbTest::kStepWaitMilliseconds));
    EXPECT_FALSE(threader.IsBusy());
}

// However the stop and a trigger just before it meet, the triggered run's references are dropped and
// its completion event is set once the thread has ended.
TEST(RetriggerableThreaderConcurrency, TriggerJustBeforeTheStopIsNeverLeftHanging)
{
    // 300 rounds vary how the stop meets the just-triggered run, which may or may not have started
    // yet.
    for (int round = 0; round < 300; ++round)
    {
        std::atomic<int> destroyed{0};
        auto done = LEvent::Create();
        {
            RetriggerableThreader threader;
            ASSERT_EQ(Orb::S_OK, threader.Trigger(FunctionWorker::Create(),
                                                  TrackedObject::Create(0, &destroyed), done, Normal));
            threader.RequestStop();
            ASSERT_TRUE(threader.WaitUntilStopped(OrbTest::kStepWaitMilliseconds));
            EXPECT_FALSE(threader.IsBusy());
            ASSERT_EQ(1, destroyed.load()) << "round " << round;
        }
        // Once the threader is gone the event must already be set, whether the run happened or was
        // cut short.
        ASSERT_EQ(Orb::WaitSignalled, done->Wait(0)) << "round " << round;
    }
}

TEST(RetriggerableThreaderConcurrency, DestructionLetsTheRunUnderWayFinish)
{
    auto threader = std::make_unique<RetriggerableThreader>();
    HeldRun held;
    const auto& worker = held.worker;
    auto done = LEvent::Create();
    ASSERT_EQ(Orb::S_OK, threader->Trigger(worker, nullptr, done, Normal));
    EXPECT_TRUE(OrbTest::WaitedFor(held.started, "held started"));
    // Destruction on another thread while the run is held can finish only after the release; the
    // join confirms it did.
    std::thread destroyer([&threader] { threader.reset(); });
    held.release.Set();
    destroyer.join();
    EXPECT_EQ(1, worker->GetRuns());
    EXPECT_EQ(Orb::WaitSignalled, done->Wait(0));
    EXPECT_EQ(1, worker->GetReferenceCount());
}

// A thread still in its worker when the stop time-out passes outlives the threader object: what it
// reads afterwards must still be there, and what it holds is released when it finally ends.
TEST(RetriggerableThreaderConcurrency, ThreadOutlivingItsStopTimeoutFindsItsStateAndReportsTheTimeOut)
{
    auto threader = std::make_unique<RetriggerableThreader>(Orb::WString("late worker"));
    // 5 ms is far shorter than the held run, so the destructor reports the timeout and leaves the
    // thread running.
    threader->SetStopTimeout(5);
    Orb::ConstRCPtr<LEvent> release = LEvent::Create();
    Orb::Event started(false);
    std::atomic<int> parameterDestructions{0};
    auto worker = FunctionWorker::Create(
        [&started, release](const auto&)
        {
            started.Set();
            EXPECT_TRUE(OrbTest::WaitedFor(*release, "release"));
        });
    auto done = LEvent::Create();
    ASSERT_EQ(Orb::S_OK,
              threader->Trigger(worker, TrackedObject::Create(1, &parameterDestructions), done, Normal));
    EXPECT_TRUE(OrbTest::WaitedFor(started, "started"));

    testing::internal::CaptureStderr();
    threader.reset();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, report.find("late worker")) << report;
    EXPECT_NE(std::string::npos, report.find("did not end within 5 ms")) << report;

    EXPECT_EQ(0, parameterDestructions.load()) << "the late thread still holds its parameters";
    release->Set();
    EXPECT_TRUE(OrbTest::WaitedFor(*done, "done"));
    // The parameters are released before done is set, so the count is already 1 when done is seen.
    EXPECT_EQ(1, parameterDestructions.load());
    // The thread drops its references before it signals the end.
    EXPECT_EQ(1, worker->GetReferenceCount());
}

// A worker that drops the last reference to the threader's owner destroys the threader on the
// threader's own thread: the destructor must not wait for itself.
TEST(RetriggerableThreaderConcurrency, DestructionOnItsOwnThreadDoesNotWaitForItself)
{
    // The unique_ptr sits in a shared_ptr so the worker lambda can reset it from the threader's
    // thread.
    auto owner =
        std::make_shared<std::unique_ptr<RetriggerableThreader>>(std::make_unique<RetriggerableThreader>());
    (*owner)->SetStopTimeout(Orb::WaitForever); // a wait for itself would never end
    Orb::Event destroyed(false);
    auto worker = FunctionWorker::Create(
        [&, owner](const auto&)
        {
            owner->reset();
            destroyed.Set();
        });
    auto done = LEvent::Create();
    ASSERT_EQ(Orb::S_OK, (*owner)->Trigger(worker, nullptr, done, Normal));
    EXPECT_TRUE(OrbTest::WaitedFor(destroyed, "destroyed"));
    // Even with its threader destroyed, the thread sets done after the run.
    EXPECT_TRUE(OrbTest::WaitedFor(*done, "done"));
}

TEST(RetriggerableThreaderConcurrency, ConcurrentTriggersStartOneRunAtATime)
{
    RetriggerableThreader threader;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    auto worker = FunctionWorker::Create(
        [&](const auto&)
        {
            // Any run that starts while another is still counted as running is recorded as an
            // overlap.
            if (++running > 1)
                ++overlaps;
            std::this_thread::yield();
            --running;
        });
    std::atomic<int> accepted{0};
    std::vector<std::thread> triggerers;
    for (int t = 0; t < 4; ++t)
        triggerers.emplace_back(
            [&]
            {
                for (int i = 0; i < 500; ++i)
                    if (threader.TriggerWithoutEvent(worker, nullptr, Normal) == Orb::S_OK)
                        ++accepted;
            });
    for (auto& triggerer : triggerers)
        triggerer.join();
    ASSERT_TRUE(OrbTest::WaitedUntil([&] { return !threader.IsBusy(); }, "idle threader after the triggers"));
    EXPECT_EQ(0, overlaps.load());
    EXPECT_GE(accepted.load(), 1);
    // Runs equal accepted triggers: each S_OK produced one run and refused triggers produced none.
    EXPECT_EQ(accepted.load(), worker->GetRuns());
}

} // namespace
