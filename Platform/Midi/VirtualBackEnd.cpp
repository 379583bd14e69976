/*
 * Keeps simulated input and output devices, gives each the next identity from one counter, lists
 * those still plugged in, and opens ports by pairing a device with a new delivery that the device
 * then attaches. The device lists, the counter and the clock are guarded by mMutex. The lock is
 * released before a delivery is created or attached, so Attach never runs under the back end's
 * lock.
 */
#include "Platform/Midi/VirtualBackEnd.h"

#include "Platform/Kernel/Clock.h"
#include "Platform/Midi/VirtualPorts_p.h"

#include <algorithm>
#include <utility>

namespace Platform::Midi
{

namespace
{

template <typename Device> std::vector<PortInfo> ListPluggedIn(std::vector<std::shared_ptr<Device>>& devices)
{
    // Listing also prunes unplugged devices from the back end for good, so FindDevice cannot find
    // them afterwards.
    std::erase_if(devices, [](const auto& device) { return !device->IsPluggedIn(); });
    std::vector<PortInfo> ports;
    ports.reserve(devices.size());
    for (const auto& device : devices)
    {
        ports.push_back(device->Port());
    }
    return ports;
}

template <typename Device>
std::shared_ptr<Device> FindDevice(const std::vector<std::shared_ptr<Device>>& devices, const PortInfo& port)
{
    const auto found =
        std::find_if(devices.begin(), devices.end(),
                     [&](const auto& device)
                     { return device->Port().identity == port.identity && device->IsPluggedIn(); });
    return found != devices.end() ? *found : nullptr;
}

} // namespace

// Ports copy the clock when they are opened, so SetClock affects only ports opened after it.
VirtualBackEnd::VirtualBackEnd() : mClock([] { return Platform::GetTickCount64(); }) {}

std::shared_ptr<VirtualInputDevice> VirtualBackEnd::AddInputDevice(std::string name)
{
    std::lock_guard lock(mMutex);
    // Inputs and outputs draw on the same counter, so an input and an output never get the same
    // identity here.
    auto device = std::make_shared<VirtualInputDevice>(std::move(name), mNextIdentity++);
    mInputDevices.push_back(device);
    return device;
}

std::shared_ptr<VirtualOutputDevice> VirtualBackEnd::AddOutputDevice(std::string name)
{
    std::lock_guard lock(mMutex);
    auto device = std::make_shared<VirtualOutputDevice>(std::move(name), mNextIdentity++);
    mOutputDevices.push_back(device);
    return device;
}

void VirtualBackEnd::SetClock(Clock clock)
{
    std::lock_guard lock(mMutex);
    mClock = std::move(clock);
}

std::vector<PortInfo> VirtualBackEnd::ListInputPorts()
{
    std::lock_guard lock(mMutex);
    return ListPluggedIn(mInputDevices);
}

std::vector<PortInfo> VirtualBackEnd::ListOutputPorts()
{
    std::lock_guard lock(mMutex);
    return ListPluggedIn(mOutputDevices);
}

Result VirtualBackEnd::OpenInputPort(const PortInfo& port, InputHandler& handler,
                                     std::unique_ptr<InputPort>& opened)
{
    // Cleared first, so that on every failure the caller holds no port.
    opened.reset();
    std::shared_ptr<VirtualInputDevice> device;
    Clock clock;
    {
        std::lock_guard lock(mMutex);
        device = FindDevice(mInputDevices, port);
        // The clock is copied under the lock, so a concurrent SetClock cannot change it during the
        // copy.
        clock = mClock;
    }
    if (!device)
    {
        return Result::NoSuchPort;
    }
    auto delivery = InputDelivery::Create(handler, std::move(clock));
    // Made before attaching, so that nothing can fail between attaching and handing it out; if
    // the device refuses, destroying it closes the delivery again.
    auto created = std::make_unique<VirtualInputPort>(device, delivery);
    const Result attached = device->Attach(delivery);
    if (attached == Result::Ok)
    {
        opened = std::move(created);
    }
    // Attach's result is passed back unchanged; on failure, created is destroyed on return.
    return attached;
}

Result VirtualBackEnd::OpenOutputPort(const PortInfo& port, OutputHandler& handler,
                                      std::unique_ptr<OutputPort>& opened)
{
    // The same order as for input: clear the result, look up the device under the lock, build the
    // port, then attach.
    opened.reset();
    std::shared_ptr<VirtualOutputDevice> device;
    {
        std::lock_guard lock(mMutex);
        device = FindDevice(mOutputDevices, port);
    }
    if (!device)
    {
        return Result::NoSuchPort;
    }
    auto delivery = OutputDelivery::Create(handler);
    auto created = std::make_unique<VirtualOutputPort>(device, delivery);
    const Result attached = device->Attach(delivery);
    if (attached == Result::Ok)
    {
        opened = std::move(created);
    }
    return attached;
}

} // namespace Platform::Midi
