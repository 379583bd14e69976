#include "Platform/Midi/AlsaBackEnd.h"
#include "Platform/Midi/Support/MidiRecorders.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Platform::Midi;
using namespace MidiTest;

namespace
{

bool MachineHasASequencer()
{
    return access("/dev/snd/seq", F_OK) == 0;
}

TEST(AlsaBackEnd, WithoutASequencerListsNothingAndOpensNothing)
{
    if (MachineHasASequencer())
    {
        GTEST_SKIP() << "this machine has a sequencer";
    }
    AlsaBackEnd backEnd;
    EXPECT_FALSE(backEnd.IsSequencerAvailable());
    EXPECT_TRUE(backEnd.ListInputPorts().empty());
    EXPECT_TRUE(backEnd.ListOutputPorts().empty());

    RecordingInputHandler inputHandler;
    RecordingOutputHandler outputHandler;
    std::unique_ptr<InputPort> input;
    std::unique_ptr<OutputPort> output;
    const PortInfo guessed{"Corvane Tavik Rededaze:Corvane Tavik Rededaze MIDI 1", (uint64_t{24} << 32) | 0};
    EXPECT_EQ(backEnd.OpenInputPort(guessed, inputHandler, input), Result::NoSuchPort);
    EXPECT_EQ(backEnd.OpenOutputPort(guessed, outputHandler, output), Result::NoSuchPort);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
    // It keeps trying, and keeps failing cleanly, however often it is made and dropped.
    EXPECT_FALSE(backEnd.IsSequencerAvailable());
    EXPECT_TRUE(backEnd.ListInputPorts().empty());
    for (int round = 0; round < 20; ++round)
    {
        AlsaBackEnd another;
        EXPECT_TRUE(another.ListInputPorts().empty());
        EXPECT_TRUE(another.ListOutputPorts().empty());
    }
}

TEST(AlsaBackEnd, PortsThatDoNotExistCannotBeOpened)
{
    // Holds with or without a sequencer: identities that no sequencer hands out, and a name that
    // does not match the port's.
    AlsaBackEnd backEnd;
    RecordingInputHandler inputHandler;
    RecordingOutputHandler outputHandler;
    const PortInfo impossible[] = {
        {"System:Announce", (uint64_t{0} << 32) | 1},    // the system client is never ours to open
        {"Nobody:Nothing", (uint64_t{4000} << 32) | 0},  // client number out of range
        {"Nobody:Nothing", (uint64_t{20} << 32) | 9999}, // port number out of range
        {"", 0},
    };
    for (const PortInfo& port : impossible)
    {
        std::unique_ptr<InputPort> input;
        std::unique_ptr<OutputPort> output;
        EXPECT_EQ(backEnd.OpenInputPort(port, inputHandler, input), Result::NoSuchPort) << port.name;
        EXPECT_EQ(backEnd.OpenOutputPort(port, outputHandler, output), Result::NoSuchPort) << port.name;
        EXPECT_EQ(input, nullptr);
        EXPECT_EQ(output, nullptr);
    }
}

TEST(AlsaBackEnd, ListedPortsAreNamedByClientAndPort)
{
    AlsaBackEnd backEnd;
    if (!backEnd.IsSequencerAvailable())
    {
        GTEST_SKIP() << "no sequencer on this machine";
    }
    for (const PortInfo& port : backEnd.ListInputPorts())
    {
        EXPECT_NE(port.name.find(':'), std::string::npos) << port.name;
    }
    for (const PortInfo& port : backEnd.ListOutputPorts())
    {
        EXPECT_NE(port.name.find(':'), std::string::npos) << port.name;
    }
}

} // namespace
