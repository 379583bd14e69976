// MIDI through the ALSA sequencer: every sequencer port other programs may connect to is listed,
// named "client name:port name", in the sequencer's order (by client, then port number). Without a
// sequencer (no sound devices) it lists nothing and opens nothing, and looks for the sequencer
// again on later uses.
#pragma once

#include "Platform/Midi/BackEnd.h"

#include <memory>
#include <mutex>

namespace Platform::Midi
{

class AlsaSequencer;

class AlsaBackEnd : public BackEnd
{
public:
    AlsaBackEnd();
    ~AlsaBackEnd() override;

    // Whether the sequencer can be reached (opening it if that has not happened yet).
    bool IsSequencerAvailable();

    std::vector<PortInfo> ListInputPorts() override;
    std::vector<PortInfo> ListOutputPorts() override;
    Result OpenInputPort(const PortInfo& port, InputHandler& handler,
                         std::unique_ptr<InputPort>& opened) override;
    Result OpenOutputPort(const PortInfo& port, OutputHandler& handler,
                          std::unique_ptr<OutputPort>& opened) override;

private:
    std::shared_ptr<AlsaSequencer> Sequencer();

    std::mutex mMutex;
    std::shared_ptr<AlsaSequencer> mSequencer;
    bool mOpenFailed = false;
};

} // namespace Platform::Midi
