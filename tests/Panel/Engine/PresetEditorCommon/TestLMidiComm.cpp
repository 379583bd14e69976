/*
 * Exercises LMidiComm on a virtual MIDI back end that lists a keyboard, a synth and the
 * controller's input and output. Ports are found by a case-insensitive piece of a device name,
 * shared while any PortReference holds them, and closed when the last is reset. Captured bytes are
 * split into short messages or reassembled system-exclusive messages and announced to a recorder
 * in arrival order. AnnouncedBeforeMarker injects an active-sensing byte to learn when everything
 * earlier has been announced. Sends are checked for their returned lengths, refused or unconfirmed
 * sends, invalid arguments and unplugged devices.
 */
#include "Panel/Engine/PresetEditorCommon/LMidiComm.h"
#include "Panel/Engine/Support/VirtualMidiSetup.h"

#include "OrbFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

namespace
{

using namespace Orb;
using namespace MidiTransferTest;
using Platform::Midi::SendCompletion;

// Sets only the two refusal flags; every other input fault keeps its default.
Platform::Midi::VirtualInputFaults InputFaults(bool refuseOpen, bool refuseStart)
{
    Platform::Midi::VirtualInputFaults faults;
    faults.refuseOpen = refuseOpen;
    faults.refuseStart = refuseStart;
    return faults;
}

// Active sensing, a real-time byte: once it is announced, everything injected before it has been
// captured and announced (announcements keep arrival order).
const Bytes kMarker = {0xFE};

// Members initialise in declaration order: the four devices are added to mBackEnd before mMidi is
// created, and the recorder is listening to mMidi before any test body runs, so every announcement
// is recorded.
class LMidiCommTest : public testing::Test, protected VirtualMidiSetup
{
protected:
    // The long timeout covers a confirmation on a loaded machine; the short one makes the tests of
    // unconfirmed sends give up quickly.
    static constexpr uint32_t kLongSendTimeout = 20000;
    static constexpr uint32_t kShortSendTimeout = 50;

    // Downcast to the concrete LMidiComm for its port counts and SetSendTimeout; mMidi always
    // comes from LMidiComm::Create here.
    LMidiComm& Comm() { return *DynamicCast<LMidiComm>(mMidi).Get(); }

    // ASSERT in a void helper only returns from the helper, so a failed open does not stop the
    // calling test by itself.
    void OpenControllerCapture()
    {
        ASSERT_EQ(mMidi->OpenCapturePort(WString(u"Corvane Tavik Rededaze"), mCapture), S_OK);
        ASSERT_TRUE(mCapture);
    }

    // Injects the marker and waits for it: the messages announced before it, since the marker before.
    std::vector<Bytes> AnnouncedBeforeMarker()
    {
        // Taken before the marker goes in, so the wait is given the count of announcements made
        // before this marker.
        const size_t before = mRecorder->Messages().size();
        EXPECT_TRUE(mInput->Inject(kMarker));
        if (!mRecorder->WaitForLatest(kMarker, before))
        {
            ADD_FAILURE() << "the marker was not announced";
            return {};
        }
        // Counted from the last marker, not from `before`: what was injected ahead of this marker may
        // have been announced already when it went in.
        std::vector<Bytes> announced;
        const auto messages = mRecorder->Messages();
        // Counting from mAfterLastMarker keeps messages announced before this call but after the
        // previous marker.
        for (size_t i = mAfterLastMarker; i < messages.size(); ++i)
            announced.push_back(messages[i].bytes);
        // Drops the final entry, which is the marker the wait just saw.
        announced.pop_back();
        // The next call starts right after this marker.
        mAfterLastMarker = messages.size();
        return announced;
    }
    // Index of the first message after the previous marker; starting at 0, the first call returns
    // everything since the fixture began.
    size_t mAfterLastMarker = 0;

    std::shared_ptr<Platform::Midi::VirtualInputDevice> mKeyboard = mBackEnd->AddInputDevice("Keyboard");
    std::shared_ptr<Platform::Midi::VirtualInputDevice> mInput =
        mBackEnd->AddInputDevice("Corvane Tavik Rededaze");
    std::shared_ptr<Platform::Midi::VirtualOutputDevice> mSynth = mBackEnd->AddOutputDevice("Synth");
    std::shared_ptr<Platform::Midi::VirtualOutputDevice> mOutput =
        mBackEnd->AddOutputDevice("Corvane Tavik Rededaze");
    RCPtr<LMidiCommInterface> mMidi = LMidiComm::Create(kLongSendTimeout);
    // An immediately invoked lambda so the recorder listens from construction on; it relies on
    // mMidi being declared, and so initialised, above it.
    RCPtr<LCapturedMessageRecorder> mRecorder = [this]
    {
        auto recorder = LCapturedMessageRecorder::Create();
        recorder->Listen(mMidi);
        return recorder;
    }();
    // Held by the fixture so ports opened through OpenControllerCapture stay open until reset or
    // the test ends.
    LMidiCommInterface::PortReference mCapture;
    LMidiCommInterface::PortReference mRender;
};

// Matching is substring containment after case folding: an empty request matches any name, a
// request longer than the candidate never matches, and the last case folds a non-ASCII capital.
TEST(LMidiCommNames, ARequestMatchesEveryNameThatContainsItCaseIgnored)
{
    struct Case
    {
        const char16_t* candidate;
        const char16_t* request;
        bool matches;
    };
    const Case cases[] = {
        {u"Corvane Tavik Rededaze", u"Corvane Tavik Rededaze", true},
        {u"Corvane Tavik Rededaze", u"corvane tavik rededaze", true},
        {u"Corvane Tavik Rededaze", u"REDEDAZE", true},
        {u"Corvane Tavik Rededaze:Corvane Tavik Rededaze MIDI 1", u"Corvane Tavik Rededaze", true},
        {u"Keyboard", u"", true},
        {u"Corvane Tavik", u"Corvane Tavik Rededaze", false},
        {u"Corvane Tavik Rededaze", u"nomatch", false},
        {u"", u"x", false},
        {u"\u00C4rger Synth", u"\u00E4rger", true}, // case mapping beyond ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(LMidiComm::PortNameMatches(WString(c.candidate), WString(c.request)), c.matches)
            << "candidate \"" << WString(c.candidate).ToUTF8().GetData() << "\", request \""
            << WString(c.request).ToUTF8().GetData() << "\"";
}

TEST_F(LMidiCommTest, PortsAreFoundByAnyPieceOfTheirNameAndTheFirstMatchingDeviceWins)
{
    const struct
    {
        const char16_t* request;
        bool controller; // else the first listed device
    } cases[] = {{u"Corvane Tavik Rededaze", true},
                 {u"corvane tavik rededaze", true},
                 {u"Rededaze", true},
                 {u"", false}};
    // The empty request matches every device, so the first listed ones open instead: the keyboard
    // and the synth, each added before the controller's device.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(WString(c.request).ToUTF8().GetData());
        LMidiCommInterface::PortReference capture;
        LMidiCommInterface::PortReference render;
        ASSERT_EQ(mMidi->OpenCapturePort(WString(c.request), capture), S_OK);
        ASSERT_EQ(mMidi->OpenRenderPort(WString(c.request), render), S_OK);
        EXPECT_EQ(mInput->IsOpen(), c.controller);
        EXPECT_EQ(mKeyboard->IsOpen(), !c.controller);
        EXPECT_EQ(mOutput->IsOpen(), c.controller);
        EXPECT_EQ(mSynth->IsOpen(), !c.controller);
        // A capture port is started as well as opened; the keyboard's start state is not checked.
        EXPECT_TRUE(mInput->IsStarted() == c.controller);
        // Resetting both references closes every device and brings both counts to zero, so each
        // case starts with no open port.
        capture.Reset();
        render.Reset();
        EXPECT_FALSE(mInput->IsOpen() || mKeyboard->IsOpen() || mOutput->IsOpen() || mSynth->IsOpen());
        EXPECT_EQ(Comm().GetCapturePortCount(), 0u);
        EXPECT_EQ(Comm().GetRenderPortCount(), 0u);
    }
}

TEST_F(LMidiCommTest, ANameNoDeviceContainsOpensNothing)
{
    // Both references first hold a stale object, to show that a failed open clears the reference
    // instead of leaving it.
    mCapture = LMidiCaptureNotificationData::Create(WString(u"stale"));
    mRender = mCapture;
    EXPECT_EQ(mMidi->OpenCapturePort(WString(u"nomatch"), mCapture), E_FAIL);
    EXPECT_EQ(mMidi->OpenRenderPort(WString(u"nomatch"), mRender), E_FAIL);
    EXPECT_FALSE(mCapture);
    EXPECT_FALSE(mRender);
}

TEST_F(LMidiCommTest, OpeningTheSameNameTwiceSharesThePortUntilBothAreReleased)
{
    LMidiCommInterface::PortReference first;
    LMidiCommInterface::PortReference second;
    ASSERT_EQ(mMidi->OpenCapturePort(WString(u"Rededaze"), first), S_OK);
    ASSERT_EQ(mMidi->OpenCapturePort(WString(u"corvane"), second), S_OK);
    // Two different requests that match the same device give the same port object.
    EXPECT_EQ(first.Get(), second.Get());
    LMidiCommInterface::PortReference firstRender;
    LMidiCommInterface::PortReference secondRender;
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), firstRender), S_OK);
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), secondRender), S_OK);
    EXPECT_EQ(firstRender.Get(), secondRender.Get());
    // Capture and render ports for one device name are separate objects.
    EXPECT_NE(first.Get(), firstRender.Get());

    // With a second reference still held, both devices stay open and the capture count stays at 1;
    // only the last reset closes them.
    first.Reset();
    firstRender.Reset();
    EXPECT_TRUE(mInput->IsOpen());
    EXPECT_TRUE(mOutput->IsOpen());
    EXPECT_EQ(Comm().GetCapturePortCount(), 1u);
    second.Reset();
    secondRender.Reset();
    EXPECT_FALSE(mInput->IsOpen());
    EXPECT_FALSE(mOutput->IsOpen());
    EXPECT_EQ(Comm().GetCapturePortCount(), 0u);
    EXPECT_EQ(Comm().GetRenderPortCount(), 0u);
}

TEST_F(LMidiCommTest, ADeviceThatRefusesToOpenOrStartGivesNoPort)
{
    mInput->SetFaults(InputFaults(true, false));
    EXPECT_EQ(mMidi->OpenCapturePort(WString(u"Rededaze"), mCapture), E_FAIL);
    EXPECT_FALSE(mCapture);

    // The device opens but refuses to start; the failed open closes it again, leaving neither an
    // open device nor a counted port.
    mInput->SetFaults(InputFaults(false, true));
    EXPECT_EQ(mMidi->OpenCapturePort(WString(u"Rededaze"), mCapture), E_FAIL);
    EXPECT_FALSE(mCapture);
    EXPECT_FALSE(mInput->IsOpen());
    EXPECT_EQ(Comm().GetCapturePortCount(), 0u);

    // The render port uses designated initialisers; only the refuse-open fault is set.
    mOutput->SetFaults({.refuseOpen = true});
    EXPECT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), mRender), E_FAIL);
    EXPECT_FALSE(mRender);
    EXPECT_EQ(Comm().GetRenderPortCount(), 0u);

    // Once the device behaves, the same transport opens it.
    mInput->SetFaults({});
    EXPECT_EQ(mMidi->OpenCapturePort(WString(u"Rededaze"), mCapture), S_OK);
    EXPECT_TRUE(mInput->IsStarted());
}

TEST_F(LMidiCommTest, ShortMessagesAreAnnouncedWithTheBytesTheirStatusImpliesAndTheirTimeStamps)
{
    OpenControllerCapture(); // capture starts at 1000
    // Time stamps are relative to the start of capture: 1250 - 1000 gives the 250 every message
    // below carries.
    mNow = 1250;
    // Note on, program change, clock, song position (announced as its status byte alone).
    ASSERT_TRUE(mInput->Inject({0x90, 0x3C, 0x64, 0xC5, 0x07, 0xF8, 0xF2, 0x10, 0x20, 0xE3, 0x00, 0x40}));
    // Twelve bytes make five messages: the two data bytes after F2 are not announced, and E3 00 40
    // keeps both of its data bytes.
    ASSERT_TRUE(mRecorder->WaitForMessages(5));
    const auto messages = mRecorder->Messages();
    const std::vector<Bytes> expected = {
        {0x90, 0x3C, 0x64}, {0xC5, 0x07}, {0xF8}, {0xF2}, {0xE3, 0x00, 0x40}};
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(messages[i].bytes, expected[i]);
        EXPECT_EQ(messages[i].timeStamp, 250u);
        // Each message carries the name of the device it came from.
        EXPECT_EQ(messages[i].portName, WString(u"Corvane Tavik Rededaze"));
    }
}

TEST_F(LMidiCommTest, ASysExMessageInSeveralBuffersIsAnnouncedOnceWhole)
{
    OpenControllerCapture();
    // 600 bytes, more than one 256-byte buffer holds, so it must be reassembled from three chunks.
    const Bytes message = MakeSysEx(600);
    // As a driver returns it: 256, 256 and 88 bytes.
    ASSERT_TRUE(mInput->InjectSysExChunk({message.data(), 256}));
    ASSERT_TRUE(mInput->InjectSysExChunk({message.data() + 256, 256}));
    ASSERT_TRUE(mInput->InjectSysExChunk({message.data() + 512, 88}));
    // And as bytes on the wire, which the port records into its buffers itself.
    const Bytes second = MakeSysEx(1000, 5);
    ASSERT_TRUE(mInput->Inject(second));
    // Each message is announced once, in order, and the chunks of the first are never announced
    // separately.
    const auto announced = AnnouncedBeforeMarker();
    EXPECT_EQ(announced, (std::vector<Bytes>{message, second}));
    for (const CapturedMessage& captured : mRecorder->Messages())
        EXPECT_EQ(captured.timeStamp, 0u) << "system-exclusive messages carry no time stamp";
}

TEST_F(LMidiCommTest, WhatCannotBeAMessageIsDroppedAndTheBuffersGoBackToTheDevice)
{
    OpenControllerCapture();
    // The port hands all its buffers to the device when it opens; the same count after the test
    // shows that every buffer, including those of dropped data, went back.
    ASSERT_EQ(mInput->QueuedBufferCount(), LMidiCapturePort::BufferCount);
    const Bytes full = MakeSysEx(256);
    const Bytes dump = MakeSysEx(107, 3);
    Bytes fragment = MakeSysEx(400);
    // Cut to 256 bytes, the size of one buffer, so the chunk is full but its end is missing.
    fragment.resize(256);
    // A complete chunk without F0, a damaged message, a fragment whose end was lost and a message after
    // it, a full buffer that is a message by itself.
    ASSERT_TRUE(mInput->InjectSysExChunk(std::vector<uint8_t>{0x10, 0x20, 0xF7}));
    ASSERT_TRUE(mInput->InjectSysExError(dump));
    ASSERT_TRUE(mInput->InjectSysExChunk(fragment));
    ASSERT_TRUE(mInput->InjectSysExChunk(dump));
    ASSERT_TRUE(mInput->InjectSysExChunk(full));
    EXPECT_EQ(AnnouncedBeforeMarker(), (std::vector<Bytes>{dump, full}));
    EXPECT_EQ(mInput->QueuedBufferCount(), LMidiCapturePort::BufferCount);
}

TEST_F(LMidiCommTest, AMessageCutIntoShortChunksByTheDriverIsNotGluedToTheNext)
{
    // A driver that hands buffers back after 100 bytes breaks the completion rule: the first chunk
    // looks like a whole message and the rest belong to none.
    mInput->SetFaults({.sysExChunkSizes = {100}});
    OpenControllerCapture();
    const Bytes message = MakeSysEx(300);
    ASSERT_TRUE(mInput->Inject(message));
    const auto announced = AnnouncedBeforeMarker();
    ASSERT_EQ(announced.size(), 1u);
    // Only the first 100 bytes are announced; the other 200 are dropped, not kept for the next
    // message.
    EXPECT_EQ(announced[0], Bytes(message.begin(), message.begin() + 100));
}

TEST_F(LMidiCommTest, ReleasingTheCapturePortDropsAPendingMessage)
{
    OpenControllerCapture();
    const Bytes message = MakeSysEx(600);
    ASSERT_TRUE(mInput->InjectSysExChunk({message.data(), 256}));
    // Only the first 256 bytes have arrived, so the port holds them unannounced.
    EXPECT_TRUE(AnnouncedBeforeMarker().empty());
    mCapture.Reset();
    EXPECT_FALSE(mInput->IsOpen());
    // Injecting into a closed device fails, so this middle part reaches no port.
    EXPECT_FALSE(mInput->InjectSysExChunk({message.data() + 256, 256}));
    // A new port starts afresh: the rest of the old message means nothing to it.
    OpenControllerCapture();
    // The last part lacks a leading F0 for the new port, which drops it.
    ASSERT_TRUE(mInput->InjectSysExChunk({message.data() + 512, 88}));
    EXPECT_TRUE(AnnouncedBeforeMarker().empty());
}

TEST_F(LMidiCommTest, ShortSendsAnswerTheLengthTheirStatusImplies)
{
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), mRender), S_OK);
    const struct
    {
        Bytes message;
        int32_t result;
        Bytes onTheWire;
    } cases[] = {
        {{0x90, 0x3C, 0x64}, 3, {0x90, 0x3C, 0x64}},
        {{0xC0, 0x05}, 2, {0xC0, 0x05}},
        {{0xF8}, 1, {0xF8}},
        {{0xF2, 0x10, 0x20}, 3, {0xF2, 0x10, 0x20}},
        {{0xF3, 0x02}, 2, {0xF3, 0x02}},
        // A data byte with its top bit set: the device refuses the message.
        {{0x90, 0x80, 0x10}, E_FAIL, {}},
    };
    // Counts the messages the device has received so far; it rises only for the accepted cases.
    size_t received = 0;
    for (const auto& c : cases)
    {
        // Send takes signed bytes, hence ToSigned; the result is the number of bytes sent, for
        // example 3 for a note on and 1 for a clock.
        EXPECT_EQ(mMidi->Send(mRender, ToSigned(c.message)), c.result);
        if (!c.onTheWire.empty())
        {
            ASSERT_EQ(mOutput->ReceivedCount(), ++received);
            EXPECT_EQ(mOutput->Received().back().bytes, c.onTheWire);
            // Each short message goes to the device as a non-long message.
            EXPECT_FALSE(mOutput->Received().back().isLong);
        }
    }
    // A device refusing a short send makes Send return E_FAIL.
    mOutput->SetFaults({.refuseShortSend = true});
    EXPECT_EQ(mMidi->Send(mRender, ToSigned({0x90, 0x3C, 0x64})), E_FAIL);
}

TEST_F(LMidiCommTest, ALongSendAnswersItsLengthOnceTheDeviceConfirmsIt)
{
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), mRender), S_OK);
    const Bytes request = {0xF0, 0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, 0x03, 0xF7};
    // A complete system-exclusive message of 9 bytes returns 9 once the device confirms it.
    EXPECT_EQ(mMidi->Send(mRender, ToSigned(request)), 9);
    // A first byte without its top bit goes out as a long message too, as it is.
    EXPECT_EQ(mMidi->Send(mRender, ToSigned({0x47, 0x7F})), 2);
    const auto received = mOutput->Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].isLong);
    EXPECT_EQ(received[0].bytes, request);
    EXPECT_EQ(received[1].bytes, (Bytes{0x47, 0x7F}));
}

TEST_F(LMidiCommTest, ALongSendTheDeviceRefusesOrNeverConfirmsFailsAndThePortStaysUsable)
{
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), mRender), S_OK);
    const Bytes message = MakeSysEx(107);
    mOutput->SetFaults({.refuseLongSend = true});
    EXPECT_EQ(mMidi->Send(mRender, ToSigned(message)), E_FAIL);
    // Shortened so the sends that are never confirmed fail after kShortSendTimeout instead of
    // kLongSendTimeout.
    Comm().SetSendTimeout(kShortSendTimeout);
    mOutput->SetFaults({.completion = SendCompletion::Never});
    EXPECT_EQ(mMidi->Send(mRender, ToSigned(message)), E_FAIL);
    mOutput->SetFaults({.completion = SendCompletion::Held});
    EXPECT_EQ(mMidi->Send(mRender, ToSigned(message)), E_FAIL);
    // The late confirmation of the send that gave up changes nothing for the next one.
    mOutput->ReleaseHeldCompletions();
    mOutput->SetFaults({});
    // Restored so a slow confirmation of the final send is not taken for a missing one.
    Comm().SetSendTimeout(kLongSendTimeout);
    EXPECT_EQ(mMidi->Send(mRender, ToSigned(message)), 107);
}

TEST_F(LMidiCommTest, SendingNeedsARenderPortAndAMessage)
{
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), mRender), S_OK);
    OpenControllerCapture();
    // A capture port, a null reference and an empty message each give E_INVALIDARG, and none of
    // them reaches the device.
    EXPECT_EQ(mMidi->Send(mCapture, ToSigned({0x90, 0x3C, 0x64})), E_INVALIDARG);
    EXPECT_EQ(mMidi->Send(nullptr, ToSigned({0x90, 0x3C, 0x64})), E_INVALIDARG);
    EXPECT_EQ(mMidi->Send(mRender, ToSigned({})), E_INVALIDARG);
    EXPECT_EQ(mOutput->ReceivedCount(), 0u);
}

TEST_F(LMidiCommTest, SendsToAnUnpluggedDeviceFail)
{
    ASSERT_EQ(mMidi->OpenRenderPort(WString(u"Rededaze"), mRender), S_OK);
    // After Unplug both a long and a short send fail on the port that is still held.
    mOutput->Unplug();
    EXPECT_EQ(mMidi->Send(mRender, ToSigned(MakeSysEx(9))), E_FAIL);
    EXPECT_EQ(mMidi->Send(mRender, ToSigned({0x90, 0x3C, 0x64})), E_FAIL);
    // Gone from the list: a new transport finds nothing to open.
    LMidiCommInterface::PortReference again;
    EXPECT_EQ(LMidiComm::Create()->OpenRenderPort(WString(u"Rededaze"), again), E_FAIL);
}

TEST(LMidiCommSystem, WithoutAMatchingSequencerPortNothingOpens)
{
    // The system's own back end: on a machine without a sequencer it lists no ports at all.
    const RCPtr<LMidiCommInterface> midi = LMidiComm::Create();
    LMidiCommInterface::PortReference port;
    // Both opens fail, and the failed capture open leaves port empty, so the same reference is
    // reused for the render open.
    EXPECT_EQ(midi->OpenCapturePort(WString(u"Corvane Tavik Rededaze \u2013 not plugged in"), port), E_FAIL);
    EXPECT_FALSE(port);
    EXPECT_EQ(midi->OpenRenderPort(WString(u"Corvane Tavik Rededaze \u2013 not plugged in"), port), E_FAIL);
    EXPECT_FALSE(port);
}

} // namespace
