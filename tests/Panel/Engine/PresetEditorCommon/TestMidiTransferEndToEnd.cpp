// Whole programs between the simulated controller and the application's real engine, through the MIDI
// manager as the device view calls it.
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/Support/ApplicationEngineSetup.h"
#include "Panel/Engine/Support/ProgramFixtures.h"
#include "Panel/Engine/Support/SimulatedTavikController.h"
#include "Panel/Engine/Support/VirtualMidiSetup.h"

#include <gtest/gtest.h>

namespace
{

using namespace Orb;
using namespace MidiTransferTest;
using Answer = SimulatedTavikController::Answer;

// Applies to successful transfers: a get returns as soon as the dump is in, so this long wait only
// costs time when a get has to fail.
constexpr uint32_t kLongWait = 20000;
// A dump wait short enough for the gets that must fail to time out quickly.
constexpr uint32_t kShortWait = 30;

// The values of the program in wire order, cut per id with the controller's sizes.
std::vector<Bytes> ValuesOf(const Bytes& program)
{
    // Sizes for ids 0 to 26: 2 + 2 + 6 for the first three, 4 for each of the 16 pads and 3 for
    // each of the 8 knobs, 98 bytes in all. The program passed in must hold at least that many
    // bytes.
    static const size_t sizes[27] = {2, 2, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                     4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3};
    std::vector<Bytes> values;
    size_t offset = 0;
    for (size_t size : sizes)
    {
        values.emplace_back(program.begin() + offset, program.begin() + offset + size);
        offset += size;
    }
    return values;
}

// VirtualMidiSetup is constructed before the members, so mBackEnd exists when mController is
// built. The manager is made last, after mApplication has registered its engine.
class MidiTransferEndToEnd : public testing::Test, protected VirtualMidiSetup
{
protected:
    // Passing false leaves the application engine unconnected.
    explicit MidiTransferEndToEnd(bool initialise = true) : mApplication(initialise) {}

    // dumpWait is how long a get waits for the dump; the second timeout is always kLongWait.
    RCPtr<LMidiManager> MakeManager(uint32_t dumpWait)
    {
        auto manager = LMidiManager::Create();
        manager->SetTimeouts(dumpWait, kLongWait);
        return manager;
    }

    SimulatedTavikController mController{*mBackEnd};
    ApplicationEngineSetup mApplication;
    RCPtr<LMidiManager> mManager = MakeManager(kLongWait);
};

TEST_F(MidiTransferEndToEnd, GettingEachProgramPutsItIntoTheEngineAndReportsEveryChangedValue)
{
    // Programs 0 to 4 are the controller's five slots.
    for (uint8_t program = 0; program <= 4; ++program)
    {
        SCOPED_TRACE(int(program));
        const std::vector<Bytes> before = ValuesOf(mApplication.ProgramBytes());
        // Zero is success.
        ASSERT_EQ(mManager->GetPresetFromMidiDevice(program), 0);
        const auto& stored = mController.StoredProgram(program);
        const Bytes expected(stored.begin(), stored.end());
        EXPECT_EQ(mApplication.ProgramBytes(), expected);

        // One report per changed value, in id order, each carrying its new bytes.
        const std::vector<Bytes> after = ValuesOf(expected);
        std::vector<ReportedValue> changes;
        // Each report is expected as a single value (inCompound false), not as part of a compound
        // report.
        for (int32_t id = 0; id < 27; ++id)
        {
            if (before[size_t(id)] != after[size_t(id)])
                changes.push_back({id, after[size_t(id)], false});
        }
        // Guards against a vacuous check: the stored program must differ from the engine's in at
        // least one value.
        EXPECT_FALSE(changes.empty());
        EXPECT_EQ(mApplication.PumpReports(), changes);
    }
}

TEST_F(MidiTransferEndToEnd, GettingTheSameProgramAgainReportsNothing)
{
    ASSERT_EQ(mManager->GetPresetFromMidiDevice(2), 0);
    mApplication.PumpReports();
    // The engine's values are unchanged by the second get, so it posts no report.
    ASSERT_EQ(mManager->GetPresetFromMidiDevice(2), 0);
    EXPECT_TRUE(mApplication.PumpReports().empty());
}

TEST_F(MidiTransferEndToEnd, SendingEachProgramStoresTheEnginesBytesInTheController)
{
    // Loads program 1 first so the engine holds a full program to send, then discards its reports.
    ASSERT_EQ(mManager->GetPresetFromMidiDevice(1), 0);
    mApplication.PumpReports();
    for (uint8_t program = 0; program <= 4; ++program)
    {
        SCOPED_TRACE(int(program));
        // An edit as a panel makes it: pad 0 of bank 0 plays note program + 0x30.
        ASSERT_GE(mApplication.mEngine->SetParamValue(ParamDescriptor(3),
                                                      ByteArray({uint8_t(0x30 + program), 1, 2, 0})),
                  0);
        // 107 is the full program message length: 8 header bytes, 98 value bytes and the closing
        // F7.
        ASSERT_EQ(mManager->SendPresetToMidiDevice(program), 107);
        const auto& stored = mController.StoredProgram(program);
        EXPECT_EQ(Bytes(stored.begin(), stored.end()), mApplication.ProgramBytes());
        // Ids 0 to 2 take bytes 0 to 9, so id 3's first byte, the note, is byte 10 of the stored
        // program.
        EXPECT_EQ(stored[10], 0x30 + program);
    }
    EXPECT_EQ(mController.StoreCount(), 5u);
    // Sending changes nothing in the editor: only the five edits were reported.
    EXPECT_EQ(mApplication.PumpReports().size(), 5u);
}

TEST_F(MidiTransferEndToEnd, TheFactoryProgramGoesOutByteForByte)
{
    // The engine still holds the program it started with, so the last message the controller
    // received must equal the factory fixture.
    ASSERT_EQ(mManager->SendPresetToMidiDevice(0), 107);
    ASSERT_FALSE(mController.Received().empty());
    EXPECT_EQ(mController.Received().back(), kFactorySendToSlot0);
}

TEST_F(MidiTransferEndToEnd, AGetThatFailsLeavesTheEnginesProgramAndReportsNothing)
{
    const Bytes before = mApplication.ProgramBytes();
    const auto manager = MakeManager(kShortWait);
    // A missing, truncated, wrongly commanded or held reply all end as NoDumpInTime within
    // kShortWait.
    for (const Answer answer : {Answer::Never, Answer::Truncated, Answer::WrongCommand, Answer::Held})
    {
        mController.SetAnswer(answer);
        EXPECT_EQ(manager->GetPresetFromMidiDevice(1), LMidiManager::NoDumpInTime);
    }
    mController.ReleaseHeldAnswers();
    // An input that refuses to open gives TransferFailed rather than a timeout.
    mController.Input().SetFaults(
        []
        {
            Platform::Midi::VirtualInputFaults faults;
            faults.refuseOpen = true;
            return faults;
        }());
    EXPECT_EQ(manager->GetPresetFromMidiDevice(1), LMidiManager::TransferFailed);
    EXPECT_EQ(mApplication.ProgramBytes(), before);
    EXPECT_TRUE(mApplication.PumpReports().empty());
}

class MidiTransferWithoutConnection : public MidiTransferEndToEnd
{
protected:
    // The engine is never initialised, so it refuses every value.
    MidiTransferWithoutConnection() : MidiTransferEndToEnd(false) {}
};

TEST_F(MidiTransferWithoutConnection, AnEngineThatRefusesTheDumpMakesTheGetFail)
{
    EXPECT_EQ(mManager->GetPresetFromMidiDevice(1), LMidiManager::TransferFailed);
    EXPECT_TRUE(mApplication.PumpReports().empty());
    // Nothing to send either: the engine holds no program yet.
    EXPECT_EQ(mManager->SendPresetToMidiDevice(1), LMidiManager::TransferFailed);
    EXPECT_EQ(mController.StoreCount(), 0u);
}

TEST(MidiTransferWithoutApplication, WithoutAnEngineNothingIsAppliedOrSent)
{
    // No ApplicationEngineSetup is made here, so no application engine is registered and the
    // manager has no engine to apply to or read from.
    VirtualMidiSetup midi;
    SimulatedTavikController controller(*midi.mBackEnd);
    const auto manager = LMidiManager::Create();
    manager->SetTimeouts(kLongWait, kLongWait);
    EXPECT_EQ(manager->GetPresetFromMidiDevice(1), LMidiManager::TransferFailed);
    EXPECT_EQ(manager->SendPresetToMidiDevice(1), LMidiManager::TransferFailed);
    EXPECT_EQ(controller.StoreCount(), 0u);
}

} // namespace
