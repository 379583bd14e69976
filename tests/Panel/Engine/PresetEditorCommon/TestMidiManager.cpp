/*
 * Tests LMidiManager's program transfers against the simulated controller of MidiManagerFixture. A
 * get sends one request, waits for a dump of 107 bytes and writes its 27 values into the engine's
 * ids in order. A send packs the engine's values into one 107-byte message and waits for its
 * confirmation. Results are 0 or the bytes sent on success, otherwise TransferFailed, NoDumpInTime
 * or DumpAppliedNotTaken, and each case checks what the engine and the controller hold afterwards.
 * Each transfer gets a fresh transport and leaves no port open.
 */
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/Support/MidiManagerFixture.h"

#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"
#include "OrbFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace Orb;
using namespace MidiTransferTest;
using Answer = SimulatedTavikController::Answer;
using Program = SimulatedTavikController::Program;

// A short dump wait for the gets that are meant to fail.
constexpr uint32_t kShortWait = 30;

class MidiManagerTest : public MidiManagerFixture
{
protected:
    // For gets that must fail: their dump wait runs out. Sends keep waiting for their confirmation as
    // long as it takes a loaded machine.
    void UseShortWaits() { mManager->SetTimeouts(kShortWait, kLongWait); }

    // The requests the controller received, and nothing else.
    std::vector<Bytes> Received() const { return mController.Received(); }

    // Neither an id write nor any change to the engine's program bytes.
    void ExpectEngineUntouched(const Bytes& before)
    {
        EXPECT_TRUE(mEngine->WrittenIds().empty());
        EXPECT_EQ(mEngine->ProgramBytes(), before);
    }
};

TEST_F(MidiManagerTest, GettingAProgramAppliesTheControllersStoredProgram)
{
    // Programs 0 to 4: each get sends exactly one request, the one MakeRequest builds, and leaves
    // the engine holding the stored program.
    for (uint8_t program = 0; program <= 4; ++program)
    {
        SCOPED_TRACE(int(program));
        const size_t requestsBefore = Received().size();
        ASSERT_EQ(mManager->GetPresetFromMidiDevice(program), 0);
        const auto received = Received();
        ASSERT_EQ(received.size(), requestsBefore + 1);
        EXPECT_EQ(received.back(), SimulatedTavikController::MakeRequest(program));
        EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(program)));
    }
    // Every get wrote the 27 ids in order.
    const auto written = mEngine->WrittenIds();
    // Five gets times 27 ids; written[i] is i % 27, so entry 30 is id 3 of the second get.
    ASSERT_EQ(written.size(), 5u * 27u);
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i], int32_t(i % 27));
}

TEST_F(MidiManagerTest, DumpValuesGoToTheIdsFromTheEnginesFirstId)
{
    // An engine whose first id is 100 receives ids 100 to 126, 27 in all.
    const auto engine = LRecordingProgramEngine::Create(100);
    const auto manager = LMidiManager::Create(engine);
    manager->SetTimeouts(kLongWait, kLongWait);
    ASSERT_EQ(manager->GetPresetFromMidiDevice(3), 0);
    const auto written = engine->WrittenIds();
    ASSERT_EQ(written.size(), 27u);
    EXPECT_EQ(written.front(), 100);
    EXPECT_EQ(written.back(), 126);
    EXPECT_EQ(engine->ProgramBytes(), ToBytes(mController.StoredProgram(3)));
}

TEST_F(MidiManagerTest, SendingAProgramStoresTheEnginesValuesInTheAddressedSlot)
{
    for (uint8_t program = 0; program <= 4; ++program)
    {
        SCOPED_TRACE(int(program));
        // The first byte of value 2 is the program number, so each slot gets different bytes.
        mEngine->SetValueBytes(2, {program, 0x01, 0x02, 0x03, 0x04, 0x05});
        // A send returns the 107 bytes it sent.
        ASSERT_EQ(mManager->SendPresetToMidiDevice(program), 107);
        EXPECT_EQ(mController.StoreCount(), size_t(program) + 1);
        EXPECT_EQ(ToBytes(mController.StoredProgram(program)), mEngine->ProgramBytes());
        const Bytes sent = Received().back();
        ASSERT_EQ(sent.size(), 107u);
        // The first eight bytes are a fixed header that ends with the program number; the message
        // ends with F7.
        EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 8),
                  (Bytes{0xF0, 0x47, 0x7F, 0x3F, 0x64, 0x00, 0x63, program}));
        EXPECT_EQ(sent.back(), 0xF7);
    }
    EXPECT_EQ(Received().size(), 5u) << "one message per send";
    // Sends only read the engine, so no id is written.
    EXPECT_TRUE(mEngine->WrittenIds().empty());
}

TEST_F(MidiManagerTest, ADumpNumberedForAnotherProgramIsApplied)
{
    // The controller answers a request for program 2 with program 3's dump, and the get applies it
    // anyway.
    mController.SetAnswer(Answer::OtherProgram);
    ASSERT_EQ(mManager->GetPresetFromMidiDevice(2), 0);
    EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(3)));
}

TEST_F(MidiManagerTest, OfTwoDumpsOnlyTheFirstIsApplied)
{
    // The second dump is ignored, so only 27 ids are written.
    mController.SetAnswer(Answer::Twice);
    ASSERT_EQ(mManager->GetPresetFromMidiDevice(1), 0);
    EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(1)));
    EXPECT_EQ(mEngine->WrittenIds().size(), 27u);
}

TEST_F(MidiManagerTest, ADumpAfterAStaleFragmentIsApplied)
{
    mController.SetAnswer(Answer::AfterFragment);
    ASSERT_EQ(mManager->GetPresetFromMidiDevice(4), 0);
    EXPECT_EQ(mEngine->ProgramBytes(), ToBytes(mController.StoredProgram(4)));
}

TEST_F(MidiManagerTest, AnAnswerThatIsNoValidDumpTimesOutAndChangesNothing)
{
    // Each bad answer makes the get wait out its short dump wait and return NoDumpInTime with the
    // engine untouched; exactly one request is sent per case.
    UseShortWaits();
    const Bytes before = mEngine->ProgramBytes();
    const struct
    {
        Answer answer;
        const char* what;
    } cases[] = {{Answer::Never, "no answer"},
                 {Answer::Truncated, "106 bytes"},
                 {Answer::Lengthened, "108 bytes"},
                 {Answer::WrongCommand, "byte 4 is not 67"},
                 {Answer::HighBitByte, "a value byte of 0x80 or more"},
                 {Answer::Damaged, "damaged on the way"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mController.SetAnswer(c.answer);
        EXPECT_EQ(mManager->GetPresetFromMidiDevice(1), LMidiManager::NoDumpInTime);
        ExpectEngineUntouched(before);
    }
    EXPECT_EQ(mController.RequestCount(), std::size(cases));
}

TEST_F(MidiManagerTest, ADumpThatComesAfterTheGetGaveUpChangesNothing)
{
    UseShortWaits();
    const Bytes before = mEngine->ProgramBytes();
    // The controller keeps the dump until ReleaseHeldAnswers, which comes only after the get has
    // returned.
    mController.SetAnswer(Answer::Held);
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(2), LMidiManager::NoDumpInTime);
    ASSERT_EQ(mController.HeldAnswerCount(), 1u);
    // The ports are closed: the late dump finds nobody listening.
    EXPECT_FALSE(mController.ReleaseHeldAnswers());
    ExpectEngineUntouched(before);
}

TEST_F(MidiManagerTest, WhenTheEngineRefusesTheValuesTheGetFails)
{
    // An engine that refuses values fails the get with TransferFailed and keeps its bytes.
    mEngine->SetRefusing(true);
    const Bytes before = mEngine->ProgramBytes();
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(1), LMidiManager::TransferFailed);
    EXPECT_EQ(mEngine->ProgramBytes(), before);
}

TEST_F(MidiManagerTest, AGetThatFailsReportsWhatTheEngineHoldsAfterwards)
{
    // Each way the engine can fail the dump's values: the result must say whether the program the
    // editor holds changed, and the values must be those the result claims.
    const struct
    {
        const char* what;
        bool accepting;
        std::optional<uint32_t> refusedFrom;
        bool kept;
        int32_t result;
        // A refused value with kept false is not stored. The result is TransferFailed when nothing
        // changed and DumpAppliedNotTaken once any value is stored: refusing from 5 stores values
        // 0 to 4, and kept stores all 27 but still reports them not taken.
        uint32_t valuesFromDump; // the first this many values are the dump's, the others as before
    } cases[] = {
        {"every value taken", true, std::nullopt, false, 0, 27},
        {"the engine takes no values just now", false, std::nullopt, false, LMidiManager::TransferFailed, 0},
        {"the first value refused, and all after it", true, 0u, false, LMidiManager::TransferFailed, 0},
        {"value 5 refused after 0 to 4 were stored", true, 5u, false, LMidiManager::DumpAppliedNotTaken, 5},
        {"the last value refused", true, 26u, false, LMidiManager::DumpAppliedNotTaken, 26},
        {"all stored, none taken by the device", true, 0u, true, LMidiManager::DumpAppliedNotTaken, 27},
        {"all stored, the last not taken by the device", true, 26u, true, LMidiManager::DumpAppliedNotTaken,
         27},
    };
    const Bytes dump = ToBytes(mController.StoredProgram(2));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh engine and manager per case, so a partial write in one case cannot affect the
        // next.
        const auto engine = LRecordingProgramEngine::Create();
        engine->SetAccepting(c.accepting);
        if (c.refusedFrom)
            engine->RefuseFrom(*c.refusedFrom, c.kept);
        const Bytes before = engine->ProgramBytes();
        const auto manager = LMidiManager::Create(engine);
        manager->SetTimeouts(kLongWait, kLongWait);
        EXPECT_EQ(manager->GetPresetFromMidiDevice(2), c.result);
        size_t offset = 0;
        // Walks the values by their sizes in ProgramSysEx::ValueSizes to slice the expected bytes:
        // value i comes from the dump for i < valuesFromDump, otherwise from the engine's bytes
        // before the get.
        for (uint32_t i = 0; i < LRecordingProgramEngine::ValueCount; ++i)
        {
            const size_t size = ProgramSysEx::ValueSizes[i];
            const Bytes& source = i < c.valuesFromDump ? dump : before;
            EXPECT_EQ(engine->ValueBytes(i),
                      Bytes(source.begin() + long(offset), source.begin() + long(offset + size)))
                << "value " << i;
            offset += size;
        }
        if (!c.accepting)
            EXPECT_TRUE(engine->WrittenIds().empty()) << "nothing is written to an engine that takes nothing";
    }
}

// Any value that is not plain data bytes, or not of its expected size, makes the send fail before
// any message goes out.
TEST_F(MidiManagerTest, AProgramThatCannotTravelIsNotSentAtAll)
{
    const struct
    {
        const char* what;
        uint32_t index;
        Bytes value;
    } cases[] = {
        {"a byte of 0x80 or more", 5, {0x24, 0x85, 0x00, 0x00}},
        {"an F7 as the last value byte", 26, {0x07, 0x00, 0xF7}},
        {"a value of another size", 2, {0x00, 0x00, 0x00, 0x02, 0x00}},
        {"an empty value", 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto engine = LRecordingProgramEngine::Create();
        engine->SetValueBytes(c.index, c.value);
        const auto manager = LMidiManager::Create(engine);
        EXPECT_EQ(manager->SendPresetToMidiDevice(1), LMidiManager::TransferFailed);
    }
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(mController.StoreCount(), 0u);
}

TEST_F(MidiManagerTest, ProgramNumbersThatAreNoDataByteAreRefusedBeforeAnythingHappens)
{
    // Only 0 to 127 are accepted; every other number fails both directions without opening a port.
    for (const int32_t program : {-1, 128, 255, 0x10000})
    {
        EXPECT_EQ(mManager->GetPresetFromMidiDevice(program), LMidiManager::TransferFailed);
        EXPECT_EQ(mManager->SendPresetToMidiDevice(program), LMidiManager::TransferFailed);
    }
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(mController.Input().IsOpen());
}

TEST_F(MidiManagerTest, ATransportThatFailsGivesMinusOneAndChangesNothing)
{
    const Bytes before = mEngine->ProgramBytes();
    const Program stored = mController.StoredProgram(1);
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        // True only for the case where the message left the output but was never confirmed.
        bool somethingSent;
    };
    const Case cases[] = {
        {"the output refuses to open", [&] { mController.Output().SetFaults({.refuseOpen = true}); }, false},
        {"the input refuses to open",
         [&]
         {
             Platform::Midi::VirtualInputFaults faults;
             faults.refuseOpen = true;
             mController.Input().SetFaults(faults);
         },
         false},
        {"the input refuses to start",
         [&]
         {
             Platform::Midi::VirtualInputFaults faults;
             faults.refuseStart = true;
             mController.Input().SetFaults(faults);
         },
         false},
        {"the output refuses the message", [&] { mController.Output().SetFaults({.refuseLongSend = true}); },
         false},
        {"the output never confirms the message",
         [&]
         {
             // This case also shortens the send wait, so the unconfirmed send gives up quickly.
             mManager->SetTimeouts(kShortWait, kShortWait);
             mController.Output().SetFaults({.completion = Platform::Midi::SendCompletion::Never});
             mController.SetAnswer(Answer::Never);
         },
         true},
    };
    UseShortWaits();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.arrange();
        const size_t receivedBefore = Received().size();
        EXPECT_EQ(mManager->GetPresetFromMidiDevice(1), LMidiManager::TransferFailed);
        EXPECT_EQ(mManager->SendPresetToMidiDevice(1), LMidiManager::TransferFailed);
        EXPECT_EQ(Received().size() > receivedBefore, c.somethingSent);
        // A message that went out unconfirmed may have reached the controller all the same.
        if (!c.somethingSent)
        {
            EXPECT_EQ(mController.StoredProgram(1), stored);
        }
        // Faults are cleared after each case; the timeouts and answer set by the last case are not
        // reset.
        mController.Output().SetFaults({});
        mController.Input().SetFaults({});
    }
    // No case, whatever reached the controller, wrote into the engine.
    ExpectEngineUntouched(before);
}

TEST_F(MidiManagerTest, ACapturePortWithoutBuffersHearsNoDump)
{
    UseShortWaits();
    Platform::Midi::VirtualInputFaults faults;
    faults.refuseAddBuffer = true;
    // An input that refuses buffers can capture nothing, so the get runs out its dump wait.
    mController.Input().SetFaults(faults);
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(1), LMidiManager::NoDumpInTime);
    EXPECT_TRUE(mEngine->WrittenIds().empty());
}

TEST_F(MidiManagerTest, SendSysExFramesAMessageOnlyWhereItIsNotFramed)
{
    ASSERT_TRUE(mManager->OpenDefaultMidiDevice());
    LMidiCommInterface::PortReference render;
    ASSERT_EQ(mManager->GetMidiInterface()->OpenRenderPort(WString(u"Rededaze"), render), S_OK);
    const struct
    {
        Bytes message;
        int32_t result;
        Bytes onTheWire;
    } cases[] = {
        {{0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, 0x02},
         9,
         {0xF0, 0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, 0x02, 0xF7}},
        {{0xF0, 0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, 0x02, 0xF7},
         9,
         {0xF0, 0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, 0x02, 0xF7}},
        {{0xF0, 0x01, 0x02}, 4, {0xF0, 0x01, 0x02, 0xF7}},
        {{0x01, 0x02, 0xF7}, 4, {0xF0, 0x01, 0x02, 0xF7}},
        {{0x05}, 3, {0xF0, 0x05, 0xF7}},
        {{0xF7}, E_FAIL, {}},
        {{0xF0}, E_FAIL, {}},
        {{}, E_FAIL, {}},
    };
    for (const auto& c : cases)
    {
        const size_t before = Received().size();
        Array<signed char> message = ToSigned(c.message);
        // SendSysEx adds F0 at the start and F7 at the end only where missing, so {01 02 F7}
        // becomes four bytes and {05} three; a lone F0, a lone F7 or an empty message fails and
        // sends nothing.
        EXPECT_EQ(mManager->SendSysEx(message, render), c.result);
        if (c.result < 0)
        {
            EXPECT_EQ(Received().size(), before);
            continue;
        }
        EXPECT_EQ(Received().back(), c.onTheWire);
        // Framed in place.
        EXPECT_EQ(message.GetCount(), c.onTheWire.size());
    }
    Array<signed char> message = ToSigned({0x01, 0x02});
    // A null render port fails with TransferFailed.
    EXPECT_EQ(mManager->SendSysEx(message, nullptr), LMidiManager::TransferFailed);
}

TEST_F(MidiManagerTest, EachTransferGetsAFreshTransportAndOnlyAGetUnsubscribes)
{
    const RCPtr<LMidiCommInterface> initial = mManager->GetMidiInterface();
    ASSERT_TRUE(initial);
    EXPECT_EQ(mManager->GetSubscriptionCount(), 0);

    // A send replaces the transport and leaves one subscription.
    ASSERT_EQ(mManager->SendPresetToMidiDevice(0), 107);
    const RCPtr<LMidiCommInterface> afterSend = mManager->GetMidiInterface();
    EXPECT_NE(afterSend.Get(), initial.Get());
    EXPECT_EQ(mManager->GetSubscriptionCount(), 1);

    // A get replaces the transport again and brings the subscription count back to 0.
    ASSERT_EQ(mManager->GetPresetFromMidiDevice(0), 0);
    EXPECT_NE(mManager->GetMidiInterface().Get(), afterSend.Get());
    EXPECT_EQ(mManager->GetSubscriptionCount(), 0);
    // No port stays open between transfers.
    EXPECT_FALSE(mController.Input().IsOpen());
    EXPECT_FALSE(mController.Output().IsOpen());
}

TEST_F(MidiManagerTest, TheRarelyUsedChecksOpenTheControllersPorts)
{
    UseShortWaits();
    EXPECT_TRUE(mManager->OpenDefaultMidiDevice());
    // Both calls return S_OK with an empty name and 0 while sending nothing.
    EXPECT_EQ(mManager->CheckMidiOutputPort(WString(), 0), S_OK);
    EXPECT_EQ(mManager->RequestNonPresetParameterFromDevice(WString(), 0), S_OK);
    EXPECT_TRUE(Received().empty()) << "neither sends anything";
    // Nothing answers the identity request yet, so the wait runs out.
    EXPECT_FALSE(mManager->IsDeviceFirmwareVersionUseable());
    // The identity request is the only message sent in this test.
    EXPECT_EQ(Received(), (std::vector<Bytes>{{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}}));
    // Without a port to send to, the identity request fails.
    EXPECT_EQ(mManager->SendIdentityRequest(nullptr), E_FAIL);
    EXPECT_FALSE(mController.Input().IsOpen());
}

TEST(MidiManagerWithoutController, EveryTransferFailsAtOnceAndSendsNothing)
{
    VirtualMidiSetup midi;
    const auto keyboard = midi.mBackEnd->AddInputDevice("Keyboard");
    const auto synth = midi.mBackEnd->AddOutputDevice("Synth");
    const auto engine = LRecordingProgramEngine::Create();
    // Only a keyboard and a synth exist, so no device matches: every call fails before sending,
    // the keyboard is never opened and the synth receives nothing.
    const auto manager = LMidiManager::Create(engine);
    manager->SetTimeouts(kLongWait, kLongWait);
    EXPECT_EQ(manager->GetPresetFromMidiDevice(1), LMidiManager::TransferFailed);
    EXPECT_EQ(manager->SendPresetToMidiDevice(1), LMidiManager::TransferFailed);
    EXPECT_FALSE(manager->OpenDefaultMidiDevice());
    EXPECT_EQ(manager->CheckMidiOutputPort(WString(), 0), LMidiManager::TransferFailed);
    EXPECT_EQ(manager->RequestNonPresetParameterFromDevice(WString(), 0), E_FAIL);
    EXPECT_FALSE(manager->IsDeviceFirmwareVersionUseable());
    EXPECT_EQ(synth->ReceivedCount(), 0u);
    EXPECT_FALSE(keyboard->IsOpen());
    EXPECT_TRUE(engine->WrittenIds().empty());
}

TEST(MidiManagerWithoutController, OnTheSystemsOwnBackEndWithoutTheControllerTransfersFail)
{
    // No virtual back end: the ALSA sequencer, which without sound hardware lists nothing.
    const auto engine = LRecordingProgramEngine::Create();
    const auto manager = LMidiManager::Create(engine);
    EXPECT_EQ(manager->SendPresetToMidiDevice(0), LMidiManager::TransferFailed);
    EXPECT_TRUE(engine->WrittenIds().empty());
}

TEST(MidiManagerDumps, ADumpIsRecognisedByLengthHeaderAndDataBytes)
{
    // A dump for program 2 of a pattern program is recognised; with byte 4 changed to 0x66 it is
    // not, and an empty input is no dump.
    Bytes dump = SimulatedTavikController::MakeDump(2, SimulatedTavikController::PatternProgram(0));
    EXPECT_TRUE(LMidiManager::IsPresetDump(dump));
    dump[4] = 0x66;
    EXPECT_FALSE(LMidiManager::IsPresetDump(dump));
    EXPECT_FALSE(LMidiManager::IsPresetDump({}));
}

} // namespace
