// An in-process MIDI system for tests: devices are created by test code, which then plays the
// device on the other side of each port (sending bytes towards the program, receiving what the
// program sends) and can make the device misbehave.
#pragma once

#include "Platform/Midi/BackEnd.h"
#include "Platform/Midi/VirtualDevices.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Midi
{

class VirtualBackEnd : public BackEnd
{
public:
    // Milliseconds of a monotonic clock, used for the time stamps of captured short messages.
    using Clock = std::function<uint64_t()>;

    VirtualBackEnd();

    // Devices are listed in the order they were added, until unplugged.
    std::shared_ptr<VirtualInputDevice> AddInputDevice(std::string name);
    std::shared_ptr<VirtualOutputDevice> AddOutputDevice(std::string name);

    // Replaces the clock for ports opened from now on (tests use a hand-driven one).
    void SetClock(Clock clock);

    std::vector<PortInfo> ListInputPorts() override;
    std::vector<PortInfo> ListOutputPorts() override;
    Result OpenInputPort(const PortInfo& port, InputHandler& handler,
                         std::unique_ptr<InputPort>& opened) override;
    Result OpenOutputPort(const PortInfo& port, OutputHandler& handler,
                          std::unique_ptr<OutputPort>& opened) override;

private:
    std::mutex mMutex;
    uint64_t mNextIdentity = 1;
    Clock mClock;
    std::vector<std::shared_ptr<VirtualInputDevice>> mInputDevices;
    std::vector<std::shared_ptr<VirtualOutputDevice>> mOutputDevices;
};

} // namespace Platform::Midi
