// One connection to the ALSA sequencer, shared by every port the ALSA back end opens: port
// listing, subscriptions, sending, and the reader thread that hands received events to the open
// input ports and watches the announce port for devices that go away.
#pragma once

#include "Platform/Midi/AlsaEventCodec.h"
#include "Platform/Midi/AlsaEventRouter.h"
#include "Platform/Midi/InputDelivery.h"
#include "Platform/Midi/OutputDelivery.h"

#include <alsa/asoundlib.h>

#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace Platform::Midi
{

class AlsaSequencer : public std::enable_shared_from_this<AlsaSequencer>
{
public:
    // Null when there is no sequencer (no sound devices, module not loaded, no permission).
    static std::shared_ptr<AlsaSequencer> Open();
    ~AlsaSequencer();
    AlsaSequencer(const AlsaSequencer&) = delete;
    AlsaSequencer& operator=(const AlsaSequencer&) = delete;

    std::vector<PortInfo> ListInputPorts();
    std::vector<PortInfo> ListOutputPorts();
    Result OpenInputPort(const PortInfo& port, InputHandler& handler, std::unique_ptr<InputPort>& opened);
    Result OpenOutputPort(const PortInfo& port, OutputHandler& handler, std::unique_ptr<OutputPort>& opened);

    // For the ports.
    void CloseInputPort(int localPort, snd_seq_addr_t device);
    void CloseOutputPort(int localPort, snd_seq_addr_t device);
    Result Send(int localPort, AlsaEventEncoder& encoder, std::span<const uint8_t> bytes);

private:
    AlsaSequencer(snd_seq_t* sequencer, int wakeDescriptor);

    std::vector<PortInfo> ListPorts(unsigned int requiredCapabilities);
    bool FindPort(const PortInfo& port, unsigned int requiredCapabilities, snd_seq_addr_t& address);
    // A port of ours subscribed to (receiving) or from the device; -1 when refused.
    int CreateSubscribedPort(snd_seq_addr_t device, bool receiving);
    void ReadLoop();
    bool ReadEvents();
    Result OutputEvent(snd_seq_event_t& event);

    snd_seq_t* const mSequencer;
    const int mWakeDescriptor;
    int mClientId = -1;
    int mAnnouncePort = -1;

    std::mutex mSequencerMutex; // every call on mSequencer
    std::unique_ptr<AlsaEventRouter> mRouter;

    std::thread mReader;
};

class AlsaInputPort : public InputPort
{
public:
    AlsaInputPort(std::shared_ptr<AlsaSequencer> sequencer, std::shared_ptr<InputDelivery> delivery,
                  int localPort, snd_seq_addr_t device);
    ~AlsaInputPort() override;

    Result Start() override { return mDelivery->Start(); }
    Result Stop() override { return mDelivery->Stop(); }
    Result Reset() override { return mDelivery->Reset(); }
    Result AddBuffer(SysExBuffer& buffer) override { return mDelivery->AddBuffer(buffer); }
    void Close() override;

private:
    const std::shared_ptr<AlsaSequencer> mSequencer;
    const std::shared_ptr<InputDelivery> mDelivery;
    const int mLocalPort;
    const snd_seq_addr_t mDevice;
    std::once_flag mClosed;
};

class AlsaOutputPort : public OutputPort
{
public:
    AlsaOutputPort(std::shared_ptr<AlsaSequencer> sequencer, std::shared_ptr<OutputDelivery> delivery,
                   int localPort, snd_seq_addr_t device);
    ~AlsaOutputPort() override;

    Result SendShort(uint32_t packedMessage) override;
    Result SendLong(std::span<const uint8_t> message, uint64_t requestTag) override;
    void Close() override;

private:
    Result CheckOpen() const;

    const std::shared_ptr<AlsaSequencer> mSequencer;
    const std::shared_ptr<OutputDelivery> mDelivery;
    const int mLocalPort;
    const snd_seq_addr_t mDevice;
    std::mutex mSendMutex; // keeps the events of one message together and guards the encoder
    AlsaEventEncoder mEncoder;
    bool mClosed = false;
    std::once_flag mClosedOnce;
};

} // namespace Platform::Midi
