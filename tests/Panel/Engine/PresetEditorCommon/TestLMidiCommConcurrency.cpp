/*
 * Checks LMidiComm when threads overlap. A recorder hook that blocks on the first announcement
 * shows that later arrivals wait and keep their order. Capture ports are opened and released while
 * a device thread keeps injecting, and several threads send through one render port. A
 * confirmation that arrives after its send gave up must not end a later send's wait. HoldingProbe
 * hooks the render port's confirmation steps so the delivery thread can be held at the narrowest
 * point of that race.
 */
#include "Panel/Engine/PresetEditorCommon/LMidiComm.h"
#include "Panel/Engine/Support/VirtualMidiSetup.h"

#include "OrbFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace
{

using namespace Orb;
using namespace MidiTransferTest;

// Only the controller's devices exist, so "Rededaze" and every other request here open them.
class LMidiCommConcurrency : public testing::Test, protected VirtualMidiSetup
{
protected:
    std::shared_ptr<Platform::Midi::VirtualInputDevice> mInput =
        mBackEnd->AddInputDevice("Corvane Tavik Rededaze");
    std::shared_ptr<Platform::Midi::VirtualOutputDevice> mOutput =
        mBackEnd->AddOutputDevice("Corvane Tavik Rededaze");
    // A long send timeout, so the sends that should succeed are not failed by a slow confirmation.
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
    // The hook runs on the thread that announces; blocking it on the note-on holds every later
    // announcement until release is opened.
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
    // Waiting for firstHeld makes the three injections below arrive while the first message is
    // still being announced.
    ASSERT_TRUE(firstHeld.Wait());
    const Bytes sysEx = MakeSysEx(300);
    ASSERT_TRUE(mInput->Inject({0xC5, 0x07}));
    ASSERT_TRUE(mInput->Inject(sysEx));
    ASSERT_TRUE(mInput->Inject({0xF8}));
    release.Open();
    // The note-on, program change, whole system-exclusive message and clock, in the order they
    // were injected.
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
    // Inject results are ignored, because injecting fails whenever the port happens to be
    // released.
    std::thread device(
        [&]
        {
            while (!stop)
            {
                mInput->Inject({0x90, 0x3C, 0x64});
                mInput->Inject(sysEx);
                // A lone first part that is never completed, so it must never be announced as a
                // message.
                mInput->InjectSysExChunk({sysEx.data(), 256});
            }
        });
    // Each round releases the port while injections keep coming, so a release can meet a
    // half-received system-exclusive message.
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
    // After the last release no capture port remains counted.
    EXPECT_EQ(DynamicCast<LMidiComm>(mMidi)->GetCapturePortCount(), 0u);
}

TEST_F(LMidiCommConcurrency, LongSendsFromSeveralThreadsGoOutWholeOneAfterTheOther)
{
    LMidiCommInterface::PortReference render;
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), render), S_OK);
    // Forty sends of 107 bytes in all; the second argument of MakeSysEx is t, so each thread's
    // message differs.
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
    // A 300 timeout, so the held first send gives up quickly.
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
    // The second send has reached the device before the first one's confirmation is released.
    ASSERT_TRUE(mOutput->WaitForReceived(2, kPatience));
    mOutput->ReleaseHeldCompletions();
    sender.join();
    // The late confirmation does not count for the second send, which is never confirmed and so
    // still fails.
    EXPECT_EQ(second, E_FAIL);
}

// Holds the delivery thread where the first confirmation has matched its awaited send, until the sender
// has either begun its next send or found that step waiting for the confirmation to finish.
class HoldingProbe : public LMidiRenderPort::ConfirmationProbe
{
public:
    // Records the tag the current send waits for and wakes a match held in OnMatched.
    void OnAwaiting(uint64_t tag) override
    {
        std::lock_guard lock(mLock);
        mAwaiting = tag;
        mChanged.notify_all();
    }
    // Only the first match is held: std::exchange sets mMatched and returns its old value. The
    // wait ends when a different tag is awaited (a new send began), when OnConfirmationBusy has
    // been seen, or after kPatience; mReleased is false only in the last case.
    void OnMatched(uint64_t) override
    {
        std::unique_lock lock(mLock);
        if (std::exchange(mMatched, true))
            return;
        mFirstAwaited = mAwaiting;
        mReleased =
            mChanged.wait_for(lock, kPatience, [this] { return mAwaiting != mFirstAwaited || mBusy; });
    }
    // Marks that a step found the confirmation still being handled, and wakes the held match.
    void OnConfirmationBusy() override
    {
        std::lock_guard lock(mLock);
        mBusy = true;
        mChanged.notify_all();
    }

    bool Matched() const
    {
        std::lock_guard lock(mLock);
        return mMatched;
    }
    // False when the hold ran out before the sender went on or was seen waiting.
    bool Released() const
    {
        std::lock_guard lock(mLock);
        return mReleased;
    }

private:
    mutable std::mutex mLock;
    std::condition_variable mChanged;
    // The tag awaited most recently, and the one that was awaited when the first match came.
    uint64_t mAwaiting = 0;
    uint64_t mFirstAwaited = 0;
    bool mMatched = false;
    // Set once OnConfirmationBusy has been called; never cleared.
    bool mBusy = false;
    bool mReleased = false;
};

TEST_F(LMidiCommConcurrency, AConfirmationMatchedJustBeforeItsSendGaveUpDoesNotConfirmTheNextSend)
{
    const RCPtr<LMidiCommInterface> midi = LMidiComm::Create(500);
    LMidiCommInterface::PortReference render;
    ASSERT_EQ(midi->OpenRenderPort(WString(u"Rededaze"), render), S_OK);
    HoldingProbe probe;
    // The probe goes on the concrete render port behind render; it is cleared after the sender has
    // joined and while probe is still alive.
    const RCPtr<LMidiRenderPort> port = ConstPointerCast(DynamicCast<LMidiRenderPort>(render));
    ASSERT_TRUE(port);
    port->SetConfirmationProbe(&probe);
    const Array<signed char> message = ToSigned(MakeSysEx(9));

    // The first send's confirmation is held back; the second send is never confirmed.
    mOutput->SetFaults({.completion = Platform::Midi::SendCompletion::Held});
    int32_t first = 0;
    int32_t second = 0;
    std::thread sender(
        [&]
        {
            first = midi->Send(render, message);
            // Set on the sender thread between the two sends, so only the second send is never
            // confirmed.
            mOutput->SetFaults({.completion = Platform::Midi::SendCompletion::Never});
            second = midi->Send(render, message);
        });
    ASSERT_TRUE(mOutput->WaitForReceived(1, kPatience)) << "the first send going out";
    // Delivered while the first send still waits: it matches, and the probe holds it there while the
    // first send gives up and the second one begins (or is seen waiting to begin).
    mOutput->ReleaseHeldCompletions();
    sender.join();
    port->SetConfirmationProbe(nullptr);
    ASSERT_TRUE(probe.Matched()) << "the first confirmation matched while its send waited";
    EXPECT_TRUE(probe.Released()) << "the sender went on, or waited for the confirmation, during the hold";
    // The first send gave up although its confirmation matched before it returned.
    EXPECT_EQ(first, E_FAIL);
    EXPECT_EQ(second, E_FAIL) << "the second send was never confirmed";
}

} // namespace
