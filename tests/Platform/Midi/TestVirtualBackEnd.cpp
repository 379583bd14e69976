/*
 * Checks VirtualBackEnd, an in-memory back end whose devices are added by name and can be
 * unplugged, refuse opens, and inject bytes, along with the process-wide CurrentBackEnd selection.
 * The tests cover listing order and identities, and every way an open can fail. They also check
 * that a failed open clears the out reference and so closes the port it held, and that a device
 * can be reopened once closed. Further tests check that an open port keeps working after its back
 * end is released, and how scoped and explicit replacement of the current back end fall back to
 * the ALSA one. The last test checks that each Result has its own text.
 */
#include "Platform/Midi/AlsaBackEnd.h"
#include "Platform/Midi/VirtualBackEnd.h"
#include "Platform/Midi/Support/MidiRecorders.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

using namespace Platform::Midi;
using namespace MidiTest;

namespace
{

// Keeps the order of the list, so the tests compare order as well as content.
std::vector<std::string> NamesOf(const std::vector<PortInfo>& ports)
{
    std::vector<std::string> names;
    for (const PortInfo& port : ports)
    {
        names.push_back(port.name);
    }
    return names;
}

TEST(VirtualBackEnd, ListsDevicesInTheOrderTheyWereAddedUntilUnplugged)
{
    VirtualBackEnd backEnd;
    EXPECT_TRUE(backEnd.ListInputPorts().empty());
    EXPECT_TRUE(backEnd.ListOutputPorts().empty());

    const auto keyboard = backEnd.AddInputDevice("Keyboard");
    // An input and an output device with the same name. Only their identities tell them apart.
    const auto controllerIn = backEnd.AddInputDevice("Corvane Tavik Rededaze");
    const auto controllerOut = backEnd.AddOutputDevice("Corvane Tavik Rededaze");
    const auto synth = backEnd.AddOutputDevice("Synth");

    EXPECT_EQ(NamesOf(backEnd.ListInputPorts()),
              (std::vector<std::string>{"Keyboard", "Corvane Tavik Rededaze"}));
    EXPECT_EQ(NamesOf(backEnd.ListOutputPorts()),
              (std::vector<std::string>{"Corvane Tavik Rededaze", "Synth"}));
    // PortInfo compares with ==, so the listed entry matches the device's own name and identity.
    EXPECT_EQ(backEnd.ListInputPorts()[1], controllerIn->Port());
    // Identities tell apart devices of the same name, inputs and outputs included.
    EXPECT_NE(controllerIn->Port().identity, controllerOut->Port().identity);

    // Unplugging removes the device from the list; the others keep their order.
    keyboard->Unplug();
    EXPECT_EQ(NamesOf(backEnd.ListInputPorts()), (std::vector<std::string>{"Corvane Tavik Rededaze"}));
    synth->Unplug();
    EXPECT_EQ(NamesOf(backEnd.ListOutputPorts()), (std::vector<std::string>{"Corvane Tavik Rededaze"}));

    // Plugging in again gives a new identity; the old one stays dead.
    const auto keyboardAgain = backEnd.AddInputDevice("Keyboard");
    EXPECT_NE(keyboardAgain->Port().identity, keyboard->Port().identity);
    RecordingInputHandler handler;
    std::unique_ptr<InputPort> port;
    // keyboard still holds its old identity, which no longer opens; only the identity given on
    // re-adding does.
    EXPECT_EQ(backEnd.OpenInputPort(keyboard->Port(), handler, port), Result::NoSuchPort);
    EXPECT_EQ(backEnd.OpenInputPort(keyboardAgain->Port(), handler, port), Result::Ok);
}

// Every way an open can fail, for both directions; the out reference is always cleared.
enum class OpenFault
{
    UnknownIdentity,
    Unplugged,
    RefusedByDevice,
    AlreadyOpen,
};

struct OpenCase
{
    OpenFault fault;
    // The same result is expected from both the input and the output open.
    Result expected;
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << "fault " << static_cast<int>(c.fault) << ", result " << static_cast<int>(c.expected);
}

class VirtualOpenFailures : public testing::TestWithParam<OpenCase>
{
protected:
    VirtualBackEnd mBackEnd;
    // These initialisers rely on mBackEnd being declared first, since members are built in
    // declaration order.
    std::shared_ptr<VirtualInputDevice> mInput = mBackEnd.AddInputDevice("In");
    std::shared_ptr<VirtualOutputDevice> mOutput = mBackEnd.AddOutputDevice("Out");
    std::shared_ptr<VirtualInputDevice> mOtherInput = mBackEnd.AddInputDevice("Other in");
    std::shared_ptr<VirtualOutputDevice> mOtherOutput = mBackEnd.AddOutputDevice("Other out");
    RecordingInputHandler mInputHandler;
    RecordingOutputHandler mOutputHandler;
    // Filled only in the AlreadyOpen case. They stay null otherwise, which the last two checks
    // rely on.
    std::unique_ptr<InputPort> mFirstInput;
    std::unique_ptr<OutputPort> mFirstOutput;
};

TEST_P(VirtualOpenFailures, AnswerTheResultAndClearTheOutReference)
{
    PortInfo inputPort = mInput->Port();
    PortInfo outputPort = mOutput->Port();
    switch (GetParam().fault)
    {
    case OpenFault::UnknownIdentity:
        // Both directions get identity 999, which the expected NoSuchPort treats as unknown to
        // this back end.
        inputPort.identity = outputPort.identity = 999;
        break;
    case OpenFault::Unplugged:
        mInput->Unplug();
        mOutput->Unplug();
        break;
    case OpenFault::RefusedByDevice:
        // Input faults also take system-exclusive chunk sizes, left empty here.
        mInput->SetFaults({.refuseOpen = true, .sysExChunkSizes = {}});
        mOutput->SetFaults({.refuseOpen = true});
        break;
    case OpenFault::AlreadyOpen:
        // Holds the devices open, so the second open of the same device below must answer Busy.
        ASSERT_EQ(mBackEnd.OpenInputPort(inputPort, mInputHandler, mFirstInput), Result::Ok);
        ASSERT_EQ(mBackEnd.OpenOutputPort(outputPort, mOutputHandler, mFirstOutput), Result::Ok);
        break;
    }
    RecordingInputHandler inputHandler;
    RecordingOutputHandler outputHandler;
    // Filled beforehand with ports of other devices, to see them cleared.
    std::unique_ptr<InputPort> input;
    std::unique_ptr<OutputPort> output;
    // Opening other devices first gives input and output a live port, which the failing open must
    // release.
    ASSERT_EQ(mBackEnd.OpenInputPort(mOtherInput->Port(), inputHandler, input), Result::Ok);
    ASSERT_EQ(mBackEnd.OpenOutputPort(mOtherOutput->Port(), outputHandler, output), Result::Ok);

    EXPECT_EQ(mBackEnd.OpenInputPort(inputPort, inputHandler, input), GetParam().expected);
    EXPECT_EQ(mBackEnd.OpenOutputPort(outputPort, outputHandler, output), GetParam().expected);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
    // The previous ports were closed by clearing, so their devices are free again.
    EXPECT_FALSE(mOtherInput->IsOpen());
    EXPECT_FALSE(mOtherOutput->IsOpen());
    // A refused open leaves an already open port alone.
    EXPECT_EQ(mInput->IsOpen(), mFirstInput != nullptr);
    EXPECT_EQ(mOutput->IsOpen(), mFirstOutput != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, VirtualOpenFailures,
                         testing::Values(OpenCase{OpenFault::UnknownIdentity, Result::NoSuchPort},
                                         OpenCase{OpenFault::Unplugged, Result::NoSuchPort},
                                         OpenCase{OpenFault::RefusedByDevice, Result::Refused},
                                         OpenCase{OpenFault::AlreadyOpen, Result::Busy}));

TEST(VirtualBackEnd, ADeviceCanBeOpenedAgainOnceClosed)
{
    VirtualBackEnd backEnd;
    const auto inputDevice = backEnd.AddInputDevice("In");
    const auto outputDevice = backEnd.AddOutputDevice("Out");
    RecordingInputHandler inputHandler;
    RecordingOutputHandler outputHandler;
    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<InputPort> input;
        std::unique_ptr<OutputPort> output;
        ASSERT_EQ(backEnd.OpenInputPort(inputDevice->Port(), inputHandler, input), Result::Ok);
        ASSERT_EQ(backEnd.OpenOutputPort(outputDevice->Port(), outputHandler, output), Result::Ok);
        EXPECT_TRUE(inputDevice->IsOpen());
        EXPECT_TRUE(outputDevice->IsOpen());
        // Round 1 closes explicitly, twice; the other rounds destroy through reset. Either way the
        // device must be free for the next round.
        if (round == 1)
        {
            input->Close();
            output->Close();
            // Closing twice is harmless, and so is destroying a closed port afterwards.
            input->Close();
            output->Close();
        }
        else
        {
            input.reset();
            output.reset();
        }
        EXPECT_FALSE(inputDevice->IsOpen());
        EXPECT_FALSE(outputDevice->IsOpen());
    }
}

TEST(VirtualBackEnd, PortsOutliveTheirBackEnd)
{
    // A shared pointer so the back end can be released while the port and device are still in use.
    auto backEnd = std::make_shared<VirtualBackEnd>();
    const auto inputDevice = backEnd->AddInputDevice("In");
    RecordingInputHandler handler;
    std::unique_ptr<InputPort> input;
    ASSERT_EQ(backEnd->OpenInputPort(inputDevice->Port(), handler, input), Result::Ok);
    // Buffers are primed before Start, as in the router fixture.
    handler.Prime(*input);
    ASSERT_EQ(input->Start(), Result::Ok);
    backEnd.reset();
    // Inject returns true, and the note-on reaches the handler packed as 0x643C90 even though the
    // back end is gone.
    EXPECT_TRUE(inputDevice->Inject({0x90, 0x3C, 0x64}));
    ASSERT_TRUE(handler.WaitForReports(1));
    EXPECT_EQ(handler.ShortMessages(), (std::vector<uint32_t>{0x643C90}));
}

TEST(CurrentBackEnd, IsTheSequencerUnlessReplaced)
{
    // With nothing replaced, CurrentBackEnd gives an AlsaBackEnd, and the same instance on every
    // call.
    const auto system = CurrentBackEnd();
    ASSERT_NE(system, nullptr);
    EXPECT_NE(dynamic_cast<AlsaBackEnd*>(system.get()), nullptr);
    EXPECT_EQ(CurrentBackEnd(), system); // created once

    const auto outer = std::make_shared<VirtualBackEnd>();
    const auto inner = std::make_shared<VirtualBackEnd>();
    {
        // Each scope replaces the current back end and restores the previous one on leaving, so
        // nested scopes unwind inner first, then outer.
        ScopedCurrentBackEnd useOuter(outer);
        EXPECT_EQ(CurrentBackEnd(), outer);
        {
            ScopedCurrentBackEnd useInner(inner);
            EXPECT_EQ(CurrentBackEnd(), inner);
        }
        EXPECT_EQ(CurrentBackEnd(), outer);
    }
    EXPECT_EQ(CurrentBackEnd(), system);

    SetCurrentBackEnd(inner);
    EXPECT_EQ(CurrentBackEnd(), inner);
    // Setting null falls back to the same system instance seen at the start, not a new one.
    SetCurrentBackEnd(nullptr);
    EXPECT_EQ(CurrentBackEnd(), system);
}

TEST(MidiResult, EveryResultHasItsOwnText)
{
    const Result results[] = {Result::Ok,          Result::NoSuchPort,      Result::Busy,
                              Result::Refused,     Result::InvalidArgument, Result::Closed,
                              Result::Disconnected};
    std::set<std::string_view> texts;
    for (const Result result : results)
    {
        EXPECT_FALSE(ToString(result).empty());
        texts.insert(ToString(result));
    }
    // With seven results, a set of seven texts means no two results share a text.
    EXPECT_EQ(texts.size(), std::size(results));
}

} // namespace
