/*
 * Drives LEventGatedThreader across threads. Each test creates a gate LEvent, a FunctionWorker and
 * parameters, sets the gate to release runs of the worker on the threader's thread, and then drops
 * the threader to stop it. The worker callbacks signal Events or TrafficLights that the test
 * thread waits on through OrbTest::WaitedFor, so a missing run fails after a bounded wait instead
 * of hanging. Reference counts of the worker and the parameters show what the threader and its
 * thread still hold after destruction, including when the thread outlives the stop timeout or when
 * the worker drops the last reference to its own threader.
 */
#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LEventGatedThreader.h"
#include "OrbFramework/Utilities/Threads/Support/ThreadTestObjects.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace
{

using Orb::ConstRCPtr;
using Orb::LEvent;
using Orb::LEventGatedThreader;
using OrbTest::FunctionWorker;
using OrbTest::TrackedObject;

constexpr int32_t Normal = Orb::ThreadPriorityNormal;

TEST(LEventGatedThreaderConcurrency, EachSetOfTheGateRunsTheWorkerWithItsParameters)
{
    auto gate = LEvent::Create();
    // Auto-reset, so each run's Set is consumed by the one WaitedFor it releases, and the loop
    // sets the gate once per finished run.
    Orb::Event ran(true);
    std::atomic<int> valueSum{0};
    auto worker = FunctionWorker::Create(
        [&](const ConstRCPtr<Orb::LRefCountedObject>& parameters)
        {
            valueSum += Orb::DynamicCast<TrackedObject>(parameters)->GetValue();
            ran.Set();
        });
    auto threader = LEventGatedThreader::Create(gate, worker, TrackedObject::Create(3), Normal);
    // The gate is set again only after the previous run has signalled, so sets never merge: 100
    // sets give 100 runs, and 100 × 3 = 300 in valueSum.
    for (int i = 0; i < 100; ++i)
    {
        gate->Set();
        ASSERT_TRUE(OrbTest::WaitedFor(ran, "ran"));
    }
    // Dropping the last reference stops and destroys the threader before the counts are read.
    threader = nullptr;
    EXPECT_EQ(100, worker->GetRuns());
    EXPECT_EQ(300, valueSum.load());
    EXPECT_EQ(1, worker->GetReferenceCount()) << "destruction releases the worker";
}

TEST(LEventGatedThreaderConcurrency, SeveralSetsDuringARunGiveExactlyOneMoreRun)
{
    auto gate = LEvent::Create();
    Orb::TrafficLight firstStarted;
    Orb::TrafficLight releaseFirst;
    Orb::TrafficLight secondStarted;
    Orb::TrafficLight releaseSecond;
    std::atomic<int> runs{0};
    auto worker = FunctionWorker::Create(
        [&](const auto&)
        {
            // The run counter decides each run's role: the first and second runs block on their
            // own lights, so the test can set the gate at known moments.
            const int run = ++runs;
            if (run == 1)
            {
                firstStarted.Set();
                EXPECT_TRUE(OrbTest::WaitedFor(releaseFirst, "release of the first run"));
            }
            else if (run == 2)
            {
                secondStarted.Set();
                EXPECT_TRUE(OrbTest::WaitedFor(releaseSecond, "release of the second run"));
            }
        });
    auto threader = LEventGatedThreader::Create(gate, worker, nullptr, Normal);
    gate->Set();
    ASSERT_TRUE(OrbTest::WaitedFor(firstStarted, "start of the first run"));
    // Three sets made while the first run is held collapse into one pending gate signal.
    gate->Set();
    gate->Set();
    gate->Set();
    releaseFirst.Set();
    ASSERT_TRUE(OrbTest::WaitedFor(secondStarted, "start of the second run"));
    // The second run took the one pending set the three made: while it runs nothing is left that
    // could start a third (the thread waits on the gate only between runs).
    EXPECT_FALSE(gate->IsSet());
    releaseSecond.Set();
    // The thread is back at an unset gate or about to be; stopping sets the gate only with the stop
    // flag, so a third run could only come from a set the second run did not take.
    threader = nullptr;
    // Two runs: the first one, plus one more for the three merged sets.
    EXPECT_EQ(2, runs.load());
}

TEST(LEventGatedThreaderConcurrency, WithoutGateOrWorkerItOnlyWaitsToBeStopped)
{
    auto parameters = TrackedObject::Create();
    {
        auto threader = LEventGatedThreader::Create(nullptr, nullptr, parameters, Normal);
        // Count 2 is the test's pointer plus the one the threader keeps even with no gate and no
        // worker; leaving the scope must give that reference back.
        EXPECT_EQ(2, parameters->GetReferenceCount());
    }
    EXPECT_EQ(1, parameters->GetReferenceCount());
}

TEST(LEventGatedThreaderConcurrency, ThreadOutlivingItsStopTimeoutFindsItsStateAndReportsTheTimeOut)
{
    auto gate = LEvent::Create();
    // The worker captures release by value, so it holds its own reference to this LEvent.
    ConstRCPtr<LEvent> release = LEvent::Create();
    Orb::Event started(false);
    std::atomic<int> parameterDestructions{0};
    Orb::ConstRCPtr<LEvent> workerGone = LEvent::Create();
    auto worker = FunctionWorker::Create(
        [&started, release](const auto&)
        {
            started.Set();
            EXPECT_TRUE(OrbTest::WaitedFor(*release, "release"));
        });
    auto threader =
        LEventGatedThreader::Create(gate, worker, TrackedObject::Create(0, &parameterDestructions), Normal);
    // A 5 ms stop timeout, far shorter than the held run, makes the destructor give up on the
    // thread; the captured stderr must report that number.
    threader->SetStopTimeout(5);
    gate->Set();
    EXPECT_TRUE(OrbTest::WaitedFor(started, "started"));

    testing::internal::CaptureStderr();
    threader = nullptr;
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, report.find("LEventGatedThreader: the thread did not end within 5 ms"))
        << report;

    EXPECT_EQ(0, parameterDestructions.load()) << "the late thread still holds its parameters";
    // Count 2 is the test's pointer plus the one held by the late thread, which is still inside
    // the worker.
    EXPECT_EQ(2, worker->GetReferenceCount());
    release->Set();
    // The late thread ends on its own and lets go of everything it shared.
    ASSERT_TRUE(OrbTest::WaitedUntil([&] { return parameterDestructions.load() == 1; },
                                     "release of the parameters by the late thread"));
    ASSERT_TRUE(OrbTest::WaitedUntil([&] { return worker->GetReferenceCount() == 1; },
                                     "release of the worker by the late thread"));
    // The single run came from the single gate Set; stopping added none.
    EXPECT_EQ(1, worker->GetRuns());
}

TEST(LEventGatedThreaderConcurrency, WorkerDroppingTheLastReferenceToItsThreaderDoesNotWaitForItself)
{
    auto gate = LEvent::Create();
    // The threader pointer lives in a shared_ptr that the worker lambda copies, so the worker can
    // null it from the threader's own thread.
    auto holder = std::make_shared<Orb::RCPtr<LEventGatedThreader>>();
    Orb::Event destroyed(false);
    auto worker = FunctionWorker::Create(
        [holder, &destroyed](const auto&)
        {
            *holder = nullptr;
            destroyed.Set();
        });
    *holder = LEventGatedThreader::Create(gate, worker, nullptr, Normal);
    (*holder)->SetStopTimeout(Orb::WaitForever);
    gate->Set();
    EXPECT_TRUE(OrbTest::WaitedFor(destroyed, "destroyed"));
    // The thread that lost its threader still releases the worker when it ends.
    EXPECT_TRUE(OrbTest::WaitedUntil([&] { return worker->GetReferenceCount() == 1; },
                                     "release of the worker by the ended thread"));
}

} // namespace
