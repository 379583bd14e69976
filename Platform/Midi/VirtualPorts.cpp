/*
 * Gives the program its side of the virtual ports: each port holds the device it opened and the
 * delivery that carries data and events. Most calls pass to the delivery after checks on its state
 * and on the device's faults. Input ports can refuse Start and AddBuffer by fault; output ports
 * turn sends into Message records that the device's Take handles. Closing, explicitly or from the
 * destructor, closes the delivery before detaching it from the device.
 */
#include "Platform/Midi/VirtualPorts_p.h"

#include "Platform/Midi/ShortMessage.h"

#include <utility>

namespace Platform::Midi
{

VirtualInputPort::VirtualInputPort(std::shared_ptr<VirtualInputDevice> device,
                                   std::shared_ptr<InputDelivery> delivery)
    : mDevice(std::move(device)), mDelivery(std::move(delivery))
{
}

VirtualInputPort::~VirtualInputPort()
{
    Close();
}

// The checks run in order: Closed, then Disconnected, then the refuseStart fault, and the delivery
// starts only when all pass.
Result VirtualInputPort::Start()
{
    if (mDelivery->IsClosed())
    {
        return Result::Closed;
    }
    if (!mDevice->IsPluggedIn())
    {
        return Result::Disconnected;
    }
    if (mDevice->Faults().refuseStart)
    {
        return Result::Refused;
    }
    return mDelivery->Start();
}

Result VirtualInputPort::Stop()
{
    return mDelivery->Stop();
}

Result VirtualInputPort::Reset()
{
    return mDelivery->Reset();
}

// The fault is read at every call, so a test can change it between buffers.
Result VirtualInputPort::AddBuffer(SysExBuffer& buffer)
{
    if (mDelivery->IsClosed())
    {
        return Result::Closed;
    }
    if (mDevice->Faults().refuseAddBuffer)
    {
        return Result::Refused;
    }
    return mDelivery->AddBuffer(buffer);
}

void VirtualInputPort::Close()
{
    // The device is let go only after the delivery thread has ended, and without holding the
    // device's lock meanwhile: a handler call still running may be injecting into the device.
    mDelivery->Close();
    mDevice->Detach(mDelivery);
}

VirtualOutputPort::VirtualOutputPort(std::shared_ptr<VirtualOutputDevice> device,
                                     std::shared_ptr<OutputDelivery> delivery)
    : mDevice(std::move(device)), mDelivery(std::move(delivery))
{
}

VirtualOutputPort::~VirtualOutputPort()
{
    Close();
}

Result VirtualOutputPort::CheckOpen() const
{
    if (mDelivery->IsClosed())
    {
        return Result::Closed;
    }
    if (mDelivery->IsDisconnected())
    {
        return Result::Disconnected;
    }
    return Result::Ok;
}

Result VirtualOutputPort::SendShort(uint32_t packedMessage)
{
    if (const Result state = CheckOpen(); state != Result::Ok)
    {
        return state;
    }
    // A packed value that unpacks to no bytes is rejected; otherwise it is recorded as a short
    // message with tag 0.
    auto bytes = UnpackShortMessage(packedMessage);
    if (bytes.empty())
    {
        return Result::InvalidArgument;
    }
    return mDevice->Take({false, std::move(bytes), 0}, mDelivery);
}

Result VirtualOutputPort::SendLong(std::span<const uint8_t> message, uint64_t requestTag)
{
    if (const Result state = CheckOpen(); state != Result::Ok)
    {
        return state;
    }
    // Empty or oversized messages are rejected before the device sees them, so nothing is recorded
    // for them.
    if (message.empty() || message.size() > kMaxLongMessageSize)
    {
        return Result::InvalidArgument;
    }
    return mDevice->Take({true, {message.begin(), message.end()}, requestTag}, mDelivery);
}

// Detach clears the device's slot only while it still holds this delivery, so the repeat Close
// from the destructor leaves a port opened later alone.
void VirtualOutputPort::Close()
{
    mDelivery->Close();
    mDevice->Detach(mDelivery);
}

} // namespace Platform::Midi
