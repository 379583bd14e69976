#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/Support/ApplicationEngineSetup.h"
#include "Panel/Engine/Support/MidiManagerFixture.h"
#include "Platform/Kernel/ThreadCache.h"
#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace
{

using namespace Orb;
using namespace MidiTransferTest;
using Answer = SimulatedTavikController::Answer;

class MidiManagerConcurrency : public MidiManagerFixture
{
protected:
    // Gets the program while the engine's write with the given index is held: once the write is
    // reached, whileHeld runs on a helper thread, and then the write goes on.
    int32_t GetWithWriteHeld(uint32_t writeIndex, int32_t program, const std::function<void()>& whileHeld)
    {
        Latch reached;
        Latch release;
        mEngine->HoldWrite(writeIndex, reached, release);
        std::thread helper(
            [&]
            {
                if (reached.Wait())
                    whileHeld();
                release.Open();
            });
        const int32_t result = mManager->GetPresetFromMidiDevice(program);
        helper.join();
        return result;
    }

    // Gets the program with a zero wait while its dump is in and being handled on the pool thread, but
    // held up before it is applied; only then does the request's send confirmation come, and the get's
    // wait runs out at once. The dump's handler stays held until `release` opens.
    int32_t GetThatGivesUpWhileItsDumpIsHeld(int32_t program, Latch& reached, Latch& release)
    {
        mEngine->HoldFirstIdQuery(reached, release);
        mManager->SetTimeouts(0, kLongWait);
        mController.Output().SetFaults({.completion = Platform::Midi::SendCompletion::Held});
        std::thread helper(
            [&]
            {
                if (reached.Wait())
                    mController.Output().ReleaseHeldCompletions();
            });
        const int32_t result = mManager->GetPresetFromMidiDevice(program);
        helper.join();
        EXPECT_TRUE(reached.IsOpen()) << "waiting for the dump's handler to be held";
        return result;
    }
};

TEST_F(MidiManagerConcurrency, ADumpStillBeingReadWhenTheGetGivesUpChangesNothing)
{
    Latch reached;
    Latch release;
    EXPECT_EQ(GetThatGivesUpWhileItsDumpIsHeld(2, reached, release), LMidiManager::NoDumpInTime);
    ASSERT_TRUE(reached.IsOpen());

    // Line up behind the held handler on the same transport's pool, then let it go on.
    const RCPtr<LMidiCommInterface> midi = mManager->GetMidiInterface();
    const auto recorder = LCapturedMessageRecorder::Create();
    recorder->Listen(midi);
    LMidiCommInterface::PortReference capture;
    ASSERT_EQ(midi->OpenCapturePort(WString(u"Rededaze"), capture), S_OK);
    release.Open();
    ASSERT_TRUE(mController.Input().Inject({0xFE}));
    ASSERT_TRUE(recorder->WaitForLatest({0xFE}));
    EXPECT_TRUE(mEngine->WrittenIds().empty());
}

TEST_F(MidiManagerConcurrency, TheLateDumpOfAGetThatGaveUpDoesNotAnswerTheNextGet)
{
    // The first get's dump is held up on the pool thread until the get has given up.
    Latch reached;
    Latch release;
    EXPECT_EQ(GetThatGivesUpWhileItsDumpIsHeld(1, reached, release), LMidiManager::NoDumpInTime);
    ASSERT_TRUE(reached.IsOpen());

    // Something to line up behind the held handler on the first get's transport, through a device of
    // its own (the controller's input is the second get's).
    const RCPtr<LMidiCommInterface> first = mManager->GetMidiInterface();
    const auto recorder = LCapturedMessageRecorder::Create();
    recorder->Listen(first);
    const auto keyboard = mBackEnd->AddInputDevice("Spare Keyboard");
    LMidiCommInterface::PortReference capture;
    ASSERT_EQ(first->OpenCapturePort(WString(u"Spare Keyboard"), capture), S_OK);

    // The second get waits for its own dump, which the controller holds back. Meanwhile the first
    // get's dump goes on and is done with; only then does the second dump come.
    mController.Output().SetFaults({});
    mController.SetAnswer(Answer::Held);
    mManager->SetTimeouts(kLongWait, kLongWait);
    bool lineUp = false;
    bool secondHeld = false;
    std::thread controller(
        [&]
        {
            secondHeld = mController.WaitForHeldAnswers(1, kPatience);
            release.Open();
            lineUp = keyboard->Inject({0xFE}) && recorder->WaitForLatest({0xFE});
            mController.ReleaseHeldAnswers();
        });
    const int32_t second = mManager->GetPresetFromMidiDevice(2);
    controller.join();
    ASSERT_TRUE(secondHeld) << "waiting for the controller to hold the second get's dump";
    ASSERT_TRUE(lineUp) << "waiting for the first get's dump handler to finish";
    EXPECT_EQ(second, 0);
    EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(2)));
    EXPECT_EQ(mEngine->WrittenIds().size(), 27u) << "one dump applied, the second get's";
}

TEST_F(MidiManagerConcurrency, AHandlerEntryGoneDuringTheGetIsThrownAsAFailureOfTheGet)
{
    // While the dump is being applied something else removes the manager's handler entry for the
    // transport, so the get's own removal finds none.
    Latch reached;
    Latch release;
    mEngine->HoldWrite(3, reached, release);
    std::thread helper(
        [&]
        {
            if (reached.Wait())
                mManager->Unsubscribe(mManager->GetMidiInterface(), kMidiDataCapturedName);
            release.Open();
        });
    std::string text;
    try
    {
        mManager->GetPresetFromMidiDevice(1);
    }
    catch (const std::exception& failure)
    {
        text = failure.what();
    }
    helper.join();
    EXPECT_EQ(text.rfind("Failed Result : ", 0), 0u) << text;
    EXPECT_NE(text.find(" : Orb::LMidiManager::GetPresetFromMidiDevice : "), std::string::npos) << text;
    EXPECT_NE(text.find("Panel/Engine/PresetEditorCommon/MidiManager : Line "), std::string::npos) << text;
}

TEST_F(MidiManagerConcurrency, ADumpBeingAppliedWhenTheWaitEndsIsAppliedWholeAndTheGetSucceeds)
{
    // The request's send confirmation is held back until the dump is half applied, so the get's own
    // (zero) wait ends while the values are going in.
    mManager->SetTimeouts(0, kLongWait);
    mController.Output().SetFaults({.completion = Platform::Midi::SendCompletion::Held});
    const int32_t result = GetWithWriteHeld(5, 3, [this] { mController.Output().ReleaseHeldCompletions(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(3)));
    EXPECT_EQ(mEngine->WrittenIds().size(), 27u);
}

TEST_F(MidiManagerConcurrency, ADumpAppliedWhileTheRequestWasNeverConfirmedCountsAsSuccess)
{
    // The controller answers although the driver never confirms the request; the output goes away
    // once the dump is in, which ends the send with a failure. The program has changed, so the get
    // must not report one.
    mController.Output().SetFaults({.completion = Platform::Midi::SendCompletion::Never});
    const int32_t result = GetWithWriteHeld(26, 3, [this] { mController.Output().Unplug(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(3)));
}

// Wherever the get's (zero) wait ends, it applies the whole dump and succeeds, or changes nothing. Each
// row reaches its moment through the controller's answer, not through timing; the moments between
// (the dump in but not yet handled, the dump half applied) are the two tests above.
enum class WaitEnds
{
    BeforeTheControllerAnswers,
    AfterTheDumpIsApplied,
};

void PrintTo(WaitEnds moment, std::ostream* os)
{
    *os << (moment == WaitEnds::BeforeTheControllerAnswers ? "before the controller answers"
                                                           : "after the dump is applied");
}

class MidiManagerWaitEnds : public MidiManagerConcurrency, public testing::WithParamInterface<WaitEnds>
{
};

TEST_P(MidiManagerWaitEnds, AGetEitherAppliesTheWholeDumpAndSucceedsOrChangesNothing)
{
    const Bytes before = mEngine->ProgramBytes();
    if (GetParam() == WaitEnds::BeforeTheControllerAnswers)
    {
        mController.SetAnswer(Answer::Held); // the answer comes only after the get has given up
        mManager->SetTimeouts(0, kLongWait);
    }
    const int32_t result = mManager->GetPresetFromMidiDevice(3);
    if (GetParam() == WaitEnds::AfterTheDumpIsApplied)
    {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(3)));
        EXPECT_EQ(mEngine->WrittenIds().size(), 27u);
    }
    else
    {
        EXPECT_EQ(result, LMidiManager::NoDumpInTime);
        EXPECT_EQ(mEngine->ProgramBytes(), before);
        EXPECT_TRUE(mEngine->WrittenIds().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, MidiManagerWaitEnds,
                         testing::Values(WaitEnds::BeforeTheControllerAnswers,
                                         WaitEnds::AfterTheDumpIsApplied),
                         [](const auto& info)
                         {
                             return std::string(info.param == WaitEnds::BeforeTheControllerAnswers
                                                    ? "BeforeTheControllerAnswers"
                                                    : "AfterTheDumpIsApplied");
                         });

TEST_F(MidiManagerConcurrency, GetsKeepWorkingWhileTheControllerStreamsClockBytes)
{
    // Every clock byte is announced to the manager's handler on the pool thread while the caller adds
    // and removes the handler around each get. The controller sends a burst of clock bytes with every
    // round, while the round runs: an endless stream would outrun a slow machine (or valgrind) until the
    // input queue is full and drops the dump itself, and every get would wait out its time.
    std::mutex lock;
    std::condition_variable changed;
    int bursts = 0;
    bool stop = false;
    std::thread clock(
        [&]
        {
            for (;;)
            {
                {
                    std::unique_lock held(lock);
                    changed.wait(held, [&] { return bursts > 0 || stop; });
                    if (bursts == 0)
                        return;
                    --bursts;
                }
                for (int i = 0; i < 64; ++i)
                    mController.Input().Inject({0xF8});
            }
        });
    for (uint8_t round = 0; round < 10; ++round)
    {
        {
            std::lock_guard held(lock);
            ++bursts;
        }
        changed.notify_one();
        EXPECT_EQ(mManager->GetPresetFromMidiDevice(round % 5), 0);
        EXPECT_EQ(mManager->SendPresetToMidiDevice(round % 5), 107);
    }
    {
        std::lock_guard held(lock);
        stop = true;
    }
    changed.notify_one();
    clock.join();
    EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(4)));
}

TEST(MidiTransferConcurrency, AGetAndASendAgainstTheApplicationsEngine)
{
    VirtualMidiSetup midi;
    SimulatedTavikController controller(*midi.mBackEnd);
    ApplicationEngineSetup application;
    const auto manager = LMidiManager::Create();
    manager->SetTimeouts(kLongWait, kLongWait);
    ASSERT_EQ(manager->GetPresetFromMidiDevice(4), 0);
    EXPECT_EQ(application.ProgramBytes(), ToBytes(controller.StoredProgram(4)));
    EXPECT_FALSE(application.PumpReports().empty());
    ASSERT_EQ(manager->SendPresetToMidiDevice(2), 107);
    EXPECT_EQ(ToBytes(controller.StoredProgram(2)), application.ProgramBytes());
}

// Once the first transfer has run, the transfers' threads (the transport's pool, the ports' deliveries)
// are kept between them: later gets and sends start no new system thread, whether each waits for the
// release of the transport it replaced or they follow each other at once, the release of one transport
// still under way while the next transfer opens its own.
class MidiManagerThreads : public MidiManagerConcurrency
{
protected:
    struct Transfer
    {
        const char* name;
        int32_t (*run)(LMidiManager&);
        int32_t success;
    };
    static constexpr Transfer kTransfers[] = {
        {"get", [](LMidiManager& manager) { return manager.GetPresetFromMidiDevice(2); }, 0},
        {"send", [](LMidiManager& manager) { return manager.SendPresetToMidiDevice(3); }, 107},
    };

    MidiManagerThreads()
    {
        // A loaded machine may take its time releasing a transport; the transfers wait for it rather
        // than start threads beside it.
        mManager->SetReleaseWait(kLongWait);
    }

    // Runs the transfers the given number of rounds, with `between` after each; the system threads made
    // meanwhile.
    uint64_t ThreadsMadeBy(int rounds, const std::function<void()>& between)
    {
        const uint64_t made = mCache.GetCreatedCount();
        for (int round = 0; round < rounds; ++round)
        {
            SCOPED_TRACE(round);
            for (const Transfer& transfer : kTransfers)
            {
                SCOPED_TRACE(transfer.name);
                EXPECT_EQ(transfer.success, transfer.run(*mManager));
                between();
            }
        }
        return mCache.GetCreatedCount() - made;
    }

    Platform::ThreadCache& mCache = Platform::ThreadCache::Process();
};

TEST_F(MidiManagerThreads, TransfersAfterTheFirstStartNoNewSystemThread)
{
    // The threads of a released transport: its pool's queue thread and worker.
    constexpr size_t kThreadsOfAReleasedTransport = 2;
    auto settle = [&]
    {
        ASSERT_TRUE(mManager->WaitForRetiredTransports(OrbTest::kStepWaitMilliseconds))
            << "waiting for the release of the replaced transport";
        ASSERT_TRUE(mCache.WaitForParked(kThreadsOfAReleasedTransport, OrbTest::kStepWaitMilliseconds))
            << "waiting for the threads of the released transport to be parked again";
    };
    ASSERT_EQ(0, mManager->GetPresetFromMidiDevice(1));
    settle();
    EXPECT_EQ(0u, ThreadsMadeBy(3, settle));
}

TEST_F(MidiManagerThreads, BackToBackTransfersAfterTheFirstStartNoNewSystemThread)
{
    ASSERT_EQ(0, mManager->GetPresetFromMidiDevice(1));
    EXPECT_EQ(0u, ThreadsMadeBy(50, [] {}));
}

} // namespace
