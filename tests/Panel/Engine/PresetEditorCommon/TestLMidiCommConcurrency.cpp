#include "Panel/Engine/PresetEditorCommon/LMidiComm.h"
#include "Panel/Engine/Support/VirtualMidiSetup.h"

#include "OrbFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using namespace Orb;
using namespace MidiTransferTest;

class LMidiCommConcurrency : public testing::Test, protected VirtualMidiSetup
{
protected:
    std::shared_ptr<Platform::Midi::VirtualInputDevice> mInput =
        mBackEnd->AddInputDevice("Corvane Tavik Rededaze");
    std::shared_ptr<Platform::Midi::VirtualOutputDevice> mOutput =
        mBackEnd->AddOutputDevice("Corvane Tavik Rededaze");
    RCPtr<LMidiCommInterface> mMidi = LMidiComm::Create(20000);
    RCPtr<LCapturedMessageRecorder> mRecorder = [this]
    {
        auto recorder = LCapturedMessageRecorder::Create();
        recorder->Listen(mMidi);
        return recorder;
    }();
};

TEST_F(LMidiCommConcurrency, MessagesThatArriveWhileOneIsAnnouncedFollowInArrivalOrder)
{
    Latch firstHeld;
    Latch release;
    mRecorder->SetHook(
        [&](const CapturedMessage& message)
        {
            if (message.bytes == Bytes{0x90, 0x3C, 0x64})
            {
                firstHeld.Open();
                release.Wait();
            }
        });
    LMidiCommInterface::PortReference capture;
    ASSERT_EQ(mMidi->OpenCapturePort(WString(u"Rededaze"), capture), S_OK);
    ASSERT_TRUE(mInput->Inject({0x90, 0x3C, 0x64}));
    ASSERT_TRUE(firstHeld.Wait());
    const Bytes sysEx = MakeSysEx(300);
    ASSERT_TRUE(mInput->Inject({0xC5, 0x07}));
    ASSERT_TRUE(mInput->Inject(sysEx));
    ASSERT_TRUE(mInput->Inject({0xF8}));
    release.Open();
    ASSERT_TRUE(mRecorder->WaitForMessages(4));
    std::vector<Bytes> order;
    for (const CapturedMessage& message : mRecorder->Messages())
        order.push_back(message.bytes);
    EXPECT_EQ(order, (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0xC5, 0x07}, sysEx, {0xF8}}));
}

TEST_F(LMidiCommConcurrency, CapturePortsCanBeReleasedWhileTheDeviceKeepsSending)
{
    std::atomic<bool> stop{false};
    const Bytes sysEx = MakeSysEx(700, 9);
    std::thread device(
        [&]
        {
            while (!stop)
            {
                mInput->Inject({0x90, 0x3C, 0x64});
                mInput->Inject(sysEx);
                mInput->InjectSysExChunk({sysEx.data(), 256});
            }
        });
    for (int round = 0; round < 25; ++round)
    {
        LMidiCommInterface::PortReference capture;
        ASSERT_EQ(mMidi->OpenCapturePort(WString(u"Rededaze"), capture), S_OK);
        capture.Reset();
        EXPECT_FALSE(mInput->IsOpen());
    }
    stop = true;
    device.join();
    // Whatever was announced was whole: a short message or the complete system-exclusive message.
    for (const CapturedMessage& message : mRecorder->Messages())
        EXPECT_TRUE(message.bytes == (Bytes{0x90, 0x3C, 0x64}) || message.bytes == sysEx)
            << message.bytes.size();
    EXPECT_EQ(DynamicCast<LMidiComm>(mMidi)->GetCapturePortCount(), 0u);
}

TEST_F(LMidiCommConcurrency, LongSendsFromSeveralThreadsGoOutWholeOneAfterTheOther)
{
    LMidiCommInterface::PortReference render;
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), render), S_OK);
    constexpr int kThreads = 4;
    constexpr int kSends = 10;
    std::vector<std::thread> senders;
    std::atomic<int> succeeded{0};
    for (int t = 0; t < kThreads; ++t)
    {
        senders.emplace_back(
            [&, t]
            {
                const Array<signed char> message = ToSigned(MakeSysEx(107, uint8_t(t)));
                for (int i = 0; i < kSends; ++i)
                    succeeded += mMidi->Send(render, message) == 107 ? 1 : 0;
            });
    }
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_EQ(succeeded.load(), kThreads * kSends);
    const auto received = mOutput->Received();
    ASSERT_EQ(received.size(), size_t(kThreads * kSends));
    for (const auto& message : received)
        EXPECT_EQ(message.bytes.size(), 107u);
}

TEST_F(LMidiCommConcurrency, TheLateConfirmationOfASendThatGaveUpDoesNotEndTheNextSendsWait)
{
    const RCPtr<LMidiCommInterface> midi = LMidiComm::Create(300);
    LMidiCommInterface::PortReference render;
    ASSERT_EQ(midi->OpenRenderPort(WString(u"Rededaze"), render), S_OK);
    const Array<signed char> message = ToSigned(MakeSysEx(9));
    mOutput->SetFaults({.completion = Platform::Midi::SendCompletion::Held});
    EXPECT_EQ(midi->Send(render, message), E_FAIL);

    // The next send is never confirmed; the first one's confirmation arrives while it waits.
    mOutput->SetFaults({.completion = Platform::Midi::SendCompletion::Never});
    int32_t second = 0;
    std::thread sender([&] { second = midi->Send(render, message); });
    ASSERT_TRUE(mOutput->WaitForReceived(2, kPatience));
    mOutput->ReleaseHeldCompletions();
    sender.join();
    EXPECT_EQ(second, E_FAIL);
}

} // namespace
