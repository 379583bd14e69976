// Hands the events the ALSA sequencer delivers to the open ports they belong to: MIDI data to the
// input port whose local port received it, and the announce port's news of vanished devices to
// every port connected to them. Holds no sequencer handle, so it works without a sequencer.
#pragma once

#include "Platform/Midi/AlsaEventCodec.h"
#include "Platform/Midi/InputDelivery.h"
#include "Platform/Midi/OutputDelivery.h"

#include <alsa/asoundlib.h>

#include <map>
#include <memory>
#include <mutex>

namespace Platform::Midi
{

class AlsaEventRouter
{
public:
    // Events arriving on this local port are the system announcements (-1: none).
    explicit AlsaEventRouter(int announcePort = -1);

    void AddInput(int localPort, std::shared_ptr<InputDelivery> delivery, snd_seq_addr_t device);
    void AddOutput(int localPort, std::shared_ptr<OutputDelivery> delivery, snd_seq_addr_t device);
    void RemoveInput(int localPort);
    void RemoveOutput(int localPort);

    // One event as read, its variable-length data (if any) pointing at readable memory. Called by
    // one thread at a time (the sequencer's reader).
    void Dispatch(const snd_seq_event_t& event);

    // Events were lost before they could be read: every message in progress is incomplete.
    void Interrupt();

private:
    struct InputRoute
    {
        std::shared_ptr<InputDelivery> delivery;
        snd_seq_addr_t device{};
        AlsaEventDecoder decoder; // used only from Dispatch
    };
    struct OutputRoute
    {
        std::shared_ptr<OutputDelivery> delivery;
        snd_seq_addr_t device{};
    };

    void DeviceGone(int client, int port); // port < 0: every port of the client

    const int mAnnouncePort;
    std::mutex mMutex;
    std::map<int, std::shared_ptr<InputRoute>> mInputs;   // by our local port
    std::map<int, std::shared_ptr<OutputRoute>> mOutputs; // by our local port
};

} // namespace Platform::Midi
