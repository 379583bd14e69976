#include "Platform/Midi/AlsaBackEnd.h"
#include "Platform/Midi/Support/MidiRecorders.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Platform::Midi;
using namespace MidiTest;

namespace
{

TEST(AlsaBackEndConcurrency, ListingAndOpeningFromSeveralThreadsIsSafe)
{
    // Without a sequencer every thread sees empty lists and refusals; with one, whatever the
    // system has. Either way nothing may crash or race.
    AlsaBackEnd backEnd;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
    {
        threads.emplace_back(
            [&]
            {
                for (int round = 0; round < 25; ++round)
                {
                    const auto inputs = backEnd.ListInputPorts();
                    const auto outputs = backEnd.ListOutputPorts();
                    RecordingInputHandler handler;
                    std::unique_ptr<InputPort> port;
                    const PortInfo missing{"Nobody:Nothing", (uint64_t{191} << 32) | 200};
                    EXPECT_EQ(backEnd.OpenInputPort(missing, handler, port), Result::NoSuchPort);
                    EXPECT_EQ(port, nullptr);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

} // namespace
