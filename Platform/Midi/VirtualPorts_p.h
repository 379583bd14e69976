// The program's side of the virtual back end's ports.
#pragma once

#include "Platform/Midi/InputPort.h"
#include "Platform/Midi/OutputPort.h"
#include "Platform/Midi/VirtualDevices.h"

#include <memory>
#include <mutex>

namespace Platform::Midi
{

// Holds shares of both the device and the delivery, so neither goes away while the port exists,
// even after the device is unplugged.
class VirtualInputPort : public InputPort
{
public:
    VirtualInputPort(std::shared_ptr<VirtualInputDevice> device, std::shared_ptr<InputDelivery> delivery);
    ~VirtualInputPort() override;

    Result Start() override;
    Result Stop() override;
    Result Reset() override;
    Result AddBuffer(SysExBuffer& buffer) override;
    void Close() override;

private:
    const std::shared_ptr<VirtualInputDevice> mDevice;
    const std::shared_ptr<InputDelivery> mDelivery;
};

// The device holds the same delivery while attached, and keeps weak references to it for held
// completions, which are dropped once that delivery has gone.
class VirtualOutputPort : public OutputPort
{
public:
    VirtualOutputPort(std::shared_ptr<VirtualOutputDevice> device, std::shared_ptr<OutputDelivery> delivery);
    ~VirtualOutputPort() override;

    Result SendShort(uint32_t packedMessage) override;
    Result SendLong(std::span<const uint8_t> message, uint64_t requestTag) override;
    void Close() override;

private:
    Result CheckOpen() const;

    const std::shared_ptr<VirtualOutputDevice> mDevice;
    const std::shared_ptr<OutputDelivery> mDelivery;
};

} // namespace Platform::Midi
