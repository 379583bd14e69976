/*
 * Keeps the device side of the virtual ports: each device holds its plug state, its fault settings
 * and the delivery of the one port that has it open, all under its own mutex. A port joins with
 * Attach and leaves with Detach, and only the delivery that attached can clear the slot. Input
 * devices push test bytes into that delivery. Output devices record what a port sends through Take
 * and hand a completion back at once, later or never. Disconnection, injected bytes, completions
 * and the receiver call are all made after the lock is released.
 */
#include "Platform/Midi/VirtualDevices.h"

#include <utility>

namespace Platform::Midi
{

VirtualInputDevice::VirtualInputDevice(std::string name, uint64_t identity) : mPort{std::move(name), identity}
{
}

// The delivery is copied out under the lock so the caller can use it once the lock is gone; an
// unplugged device yields null even while a port still holds the delivery.
std::shared_ptr<InputDelivery> VirtualInputDevice::OpenDelivery() const
{
    std::lock_guard lock(mMutex);
    return mPluggedIn ? mDelivery : nullptr;
}

// The receiving step is passed as a member pointer, so all three Inject variants share one
// open-and-started check; the call runs without the device lock, so a handler reached from it can
// call back into this device.
bool VirtualInputDevice::Deliver(void (InputDelivery::*receive)(std::span<const uint8_t>),
                                 std::span<const uint8_t> bytes)
{
    const auto delivery = OpenDelivery();
    if (!delivery || !delivery->IsStarted())
    {
        return false;
    }
    ((*delivery).*receive)(bytes);
    return true;
}

bool VirtualInputDevice::Inject(std::span<const uint8_t> bytes)
{
    return Deliver(&InputDelivery::ReceiveBytes, bytes);
}

bool VirtualInputDevice::InjectSysExChunk(std::span<const uint8_t> bytes)
{
    return Deliver(&InputDelivery::ReceiveSysExChunk, bytes);
}

bool VirtualInputDevice::InjectSysExError(std::span<const uint8_t> bytes)
{
    return Deliver(&InputDelivery::ReceiveSysExError, bytes);
}

// The flag drops under the lock, so a later Attach answers NoSuchPort; the port is told
// afterwards, outside the lock. The delivery stays attached until the port detaches it, so IsOpen
// remains true after unplugging.
void VirtualInputDevice::Unplug()
{
    std::shared_ptr<InputDelivery> delivery;
    {
        std::lock_guard lock(mMutex);
        mPluggedIn = false;
        delivery = mDelivery;
    }
    if (delivery)
    {
        delivery->ReceiveDisconnected();
    }
}

// New chunk sizes reach an already attached delivery at once; the other flags are read only when
// they apply: refuseOpen at Attach, refuseStart and refuseAddBuffer when the port calls.
void VirtualInputDevice::SetFaults(VirtualInputFaults faults)
{
    std::lock_guard lock(mMutex);
    mFaults = std::move(faults);
    if (mDelivery)
    {
        mDelivery->SetChunkSizes(mFaults.sysExChunkSizes);
    }
}

VirtualInputFaults VirtualInputDevice::Faults() const
{
    std::lock_guard lock(mMutex);
    return mFaults;
}

bool VirtualInputDevice::IsPluggedIn() const
{
    std::lock_guard lock(mMutex);
    return mPluggedIn;
}

bool VirtualInputDevice::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mDelivery != nullptr;
}

bool VirtualInputDevice::IsStarted() const
{
    const auto delivery = OpenDelivery();
    return delivery && delivery->IsStarted();
}

size_t VirtualInputDevice::QueuedBufferCount() const
{
    const auto delivery = OpenDelivery();
    return delivery ? delivery->QueuedBufferCount() : 0;
}

size_t VirtualInputDevice::DroppedByteCount() const
{
    const auto delivery = OpenDelivery();
    return delivery ? delivery->DroppedByteCount() : 0;
}

// The checks run in a fixed order: an unplugged device answers NoSuchPort even with refuseOpen
// set, and Refused wins over Busy. On success the current chunk sizes go to the delivery, so
// faults set before opening apply from the first buffer.
Result VirtualInputDevice::Attach(const std::shared_ptr<InputDelivery>& delivery)
{
    std::lock_guard lock(mMutex);
    if (!mPluggedIn)
    {
        return Result::NoSuchPort;
    }
    if (mFaults.refuseOpen)
    {
        return Result::Refused;
    }
    if (mDelivery)
    {
        return Result::Busy;
    }
    mDelivery = delivery;
    mDelivery->SetChunkSizes(mFaults.sysExChunkSizes);
    return Result::Ok;
}

// A port that closes after another port has attached leaves the newer delivery in place.
void VirtualInputDevice::Detach(const std::shared_ptr<InputDelivery>& delivery)
{
    std::lock_guard lock(mMutex);
    if (mDelivery == delivery)
    {
        mDelivery.reset();
    }
}

VirtualOutputDevice::VirtualOutputDevice(std::string name, uint64_t identity)
    : mPort{std::move(name), identity}
{
}

std::vector<VirtualOutputDevice::Message> VirtualOutputDevice::Received() const
{
    std::lock_guard lock(mMutex);
    return mReceived;
}

size_t VirtualOutputDevice::ReceivedCount() const
{
    std::lock_guard lock(mMutex);
    return mReceived.size();
}

// The predicate is tested before any wait, so a count already reached returns true at once.
// Example: count 3 with 2 recorded waits for a third Take, or returns false when limit passes.
bool VirtualOutputDevice::WaitForReceived(size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mMutex);
    return mArrived.wait_for(lock, limit, [&] { return mReceived.size() >= count; });
}

void VirtualOutputDevice::SetReceiver(Receiver receiver)
{
    std::lock_guard lock(mMutex);
    mReceiver = std::move(receiver);
}

size_t VirtualOutputDevice::HeldCompletionCount() const
{
    std::lock_guard lock(mMutex);
    return mHeld.size();
}

// The held list is swapped out under the lock and posted without it, so a completion handler may
// send again; a Held send made meanwhile waits for the next release. A weak pointer that no longer
// locks drops its completion.
void VirtualOutputDevice::ReleaseHeldCompletions()
{
    std::vector<HeldCompletion> held;
    {
        std::lock_guard lock(mMutex);
        held.swap(mHeld);
    }
    for (const HeldCompletion& completion : held)
    {
        if (const auto delivery = completion.delivery.lock())
        {
            delivery->PostCompletion(completion.requestTag);
        }
    }
}

// Once the flag is down, Take answers Disconnected to every later send.
void VirtualOutputDevice::Unplug()
{
    std::shared_ptr<OutputDelivery> delivery;
    {
        std::lock_guard lock(mMutex);
        mPluggedIn = false;
        delivery = mDelivery;
    }
    if (delivery)
    {
        delivery->PostDisconnected();
    }
}

void VirtualOutputDevice::SetFaults(VirtualOutputFaults faults)
{
    std::lock_guard lock(mMutex);
    mFaults = faults;
}

VirtualOutputFaults VirtualOutputDevice::Faults() const
{
    std::lock_guard lock(mMutex);
    return mFaults;
}

bool VirtualOutputDevice::IsPluggedIn() const
{
    std::lock_guard lock(mMutex);
    return mPluggedIn;
}

bool VirtualOutputDevice::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mDelivery != nullptr;
}

// The checks follow the same order as the input device's Attach: NoSuchPort, then Refused, then
// Busy.
Result VirtualOutputDevice::Attach(const std::shared_ptr<OutputDelivery>& delivery)
{
    std::lock_guard lock(mMutex);
    if (!mPluggedIn)
    {
        return Result::NoSuchPort;
    }
    if (mFaults.refuseOpen)
    {
        return Result::Refused;
    }
    if (mDelivery)
    {
        return Result::Busy;
    }
    mDelivery = delivery;
    return Result::Ok;
}

void VirtualOutputDevice::Detach(const std::shared_ptr<OutputDelivery>& delivery)
{
    std::lock_guard lock(mMutex);
    if (mDelivery == delivery)
    {
        mDelivery.reset();
    }
}

// A refused send records nothing. For a long message the completion mode decides: Immediate posts
// the tag after the lock is released, Held stores it for ReleaseHeldCompletions, Never drops it. A
// short message never produces a completion. Waiters are woken before the receiver runs, so a
// receiver already finds its message counted.
Result VirtualOutputDevice::Take(Message message, const std::shared_ptr<OutputDelivery>& delivery)
{
    Receiver receiver;
    bool completeNow = false;
    {
        std::lock_guard lock(mMutex);
        if (!mPluggedIn)
        {
            return Result::Disconnected;
        }
        if (message.isLong ? mFaults.refuseLongSend : mFaults.refuseShortSend)
        {
            return Result::Refused;
        }
        if (message.isLong)
        {
            switch (mFaults.completion)
            {
            case SendCompletion::Immediate:
                completeNow = true;
                break;
            case SendCompletion::Held:
                mHeld.push_back({delivery, message.requestTag});
                break;
            case SendCompletion::Never:
                break;
            }
        }
        mReceived.push_back(message);
        mArrived.notify_all();
        // The receiver is copied so that it runs without the lock; a SetReceiver during this send
        // does not change which receiver this message reaches.
        receiver = mReceiver;
    }
    if (completeNow)
    {
        delivery->PostCompletion(message.requestTag);
    }
    if (receiver)
    {
        receiver(message);
    }
    return Result::Ok;
}

} // namespace Platform::Midi
