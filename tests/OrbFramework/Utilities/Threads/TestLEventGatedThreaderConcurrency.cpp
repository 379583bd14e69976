#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LEventGatedThreader.h"
#include "OrbFramework/Utilities/Threads/Support/ThreadTestObjects.h"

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
    Orb::Event ran(true);
    std::atomic<int> valueSum{0};
    auto worker = FunctionWorker::Create(
        [&](const ConstRCPtr<Orb::LRefCountedObject>& parameters)
        {
            valueSum += Orb::DynamicCast<TrackedObject>(parameters)->GetValue();
            ran.Set();
        });
    auto threader = LEventGatedThreader::Create(gate, worker, TrackedObject::Create(3), Normal);
    for (int i = 0; i < 100; ++i)
    {
        gate->Set();
        ASSERT_EQ(Orb::WaitSignalled, ran.Wait(Orb::WaitForever));
    }
    threader = nullptr;
    EXPECT_EQ(100, worker->GetRuns());
    EXPECT_EQ(300, valueSum.load());
    EXPECT_EQ(1, worker->GetReferenceCount()) << "destruction releases the worker";
}

TEST(LEventGatedThreaderConcurrency, SeveralSetsDuringARunGiveExactlyOneMoreRun)
{
    auto gate = LEvent::Create();
    Orb::TrafficLight release;
    Orb::TrafficLight firstStarted;
    Orb::TrafficLight secondFinished;
    std::atomic<int> runs{0};
    auto worker = FunctionWorker::Create(
        [&](const auto&)
        {
            firstStarted.Set();
            release.Wait(Orb::WaitForever);
            if (++runs == 2)
                secondFinished.Set();
        });
    auto threader = LEventGatedThreader::Create(gate, worker, nullptr, Normal);
    gate->Set();
    firstStarted.Wait(Orb::WaitForever);
    gate->Set();
    gate->Set();
    gate->Set();
    release.Set();
    ASSERT_EQ(Orb::WaitSignalled, secondFinished.Wait(Orb::WaitForever));
    // Stopping now: a third run could only come from a set that was not collapsed into the second.
    threader = nullptr;
    EXPECT_EQ(2, runs.load());
}

TEST(LEventGatedThreaderConcurrency, WithoutGateOrWorkerItOnlyWaitsToBeStopped)
{
    auto parameters = TrackedObject::Create();
    {
        auto threader = LEventGatedThreader::Create(nullptr, nullptr, parameters, Normal);
        EXPECT_EQ(2, parameters->GetReferenceCount());
    }
    EXPECT_EQ(1, parameters->GetReferenceCount());
}

TEST(LEventGatedThreaderConcurrency, ThreadOutlivingItsStopTimeoutFindsItsStateAndReportsTheTimeOut)
{
    auto gate = LEvent::Create();
    ConstRCPtr<LEvent> release = LEvent::Create();
    Orb::Event started(false);
    std::atomic<int> parameterDestructions{0};
    Orb::ConstRCPtr<LEvent> workerGone = LEvent::Create();
    auto worker = FunctionWorker::Create(
        [&started, release](const auto&)
        {
            started.Set();
            release->Wait(Orb::WaitForever);
        });
    auto threader =
        LEventGatedThreader::Create(gate, worker, TrackedObject::Create(0, &parameterDestructions), Normal);
    threader->SetStopTimeout(5);
    gate->Set();
    started.Wait(Orb::WaitForever);

    testing::internal::CaptureStderr();
    threader = nullptr;
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, report.find("LEventGatedThreader: the thread did not end within 5 ms"))
        << report;

    EXPECT_EQ(0, parameterDestructions.load()) << "the late thread still holds its parameters";
    EXPECT_EQ(2, worker->GetReferenceCount());
    release->Set();
    // The late thread ends on its own and lets go of everything it shared.
    while (parameterDestructions.load() == 0)
        std::this_thread::yield();
    while (worker->GetReferenceCount() != 1)
        std::this_thread::yield();
    EXPECT_EQ(1, worker->GetRuns());
}

TEST(LEventGatedThreaderConcurrency, WorkerDroppingTheLastReferenceToItsThreaderDoesNotWaitForItself)
{
    auto gate = LEvent::Create();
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
    EXPECT_EQ(Orb::WaitSignalled, destroyed.Wait(Orb::WaitForever));
    while (worker->GetReferenceCount() != 1)
        std::this_thread::yield();
}

} // namespace
