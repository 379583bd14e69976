// The far ends of the virtual back end's ports, played by test code.
#pragma once

#include "Platform/Midi/InputDelivery.h"
#include "Platform/Midi/MidiTypes.h"
#include "Platform/Midi/OutputDelivery.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Platform::Midi
{

struct VirtualInputFaults
{
    bool refuseOpen = false;
    bool refuseStart = false;
    bool refuseAddBuffer = false;
    // Hand system-exclusive buffers back after these many bytes (the n-th buffer of a message
    // after sizes[n], the last entry repeating) instead of when full: a driver that breaks the
    // completion rule. Empty: well-behaved.
    std::vector<size_t> sysExChunkSizes;
};

enum class SendCompletion
{
    Immediate, // reported as soon as the message is taken
    Held,      // kept until the test releases it (a slow device)
    Never,     // never reported (a device that hangs)
};

struct VirtualOutputFaults
{
    bool refuseOpen = false;
    bool refuseShortSend = false;
    bool refuseLongSend = false;
    SendCompletion completion = SendCompletion::Immediate;
};

// A device the program receives from. What the test injects reaches an open, started port.
class VirtualInputDevice
{
public:
    VirtualInputDevice(std::string name, uint64_t identity);

    const PortInfo& Port() const { return mPort; }

    // Bytes on the wire towards the program, in whatever pieces the test likes: a message may
    // be split across calls or several messages may share one. False when no started port took them.
    bool Inject(std::span<const uint8_t> bytes);
    bool Inject(std::initializer_list<uint8_t> bytes)
    {
        return Inject(std::span(bytes.begin(), bytes.size()));
    }

    // A driver that returns one buffer holding exactly these bytes (at most kSysExBufferSize),
    // whatever they are, without looking for F0 or F7.
    bool InjectSysExChunk(std::span<const uint8_t> bytes);

    // A damaged system-exclusive message: the buffer being filled, or else the next queued one
    // holding these bytes, comes back as an error; the rest of the message is lost.
    bool InjectSysExError(std::span<const uint8_t> bytes);

    // The device goes away: it is no longer listed and an open port hears OnDisconnected.
    void Unplug();

    void SetFaults(VirtualInputFaults faults);
    VirtualInputFaults Faults() const;

    bool IsPluggedIn() const;
    bool IsOpen() const;
    bool IsStarted() const;
    size_t QueuedBufferCount() const;
    // Bytes an open port could not record (stopped, no buffer, malformed); 0 when none is open.
    size_t DroppedByteCount() const;

private:
    friend class VirtualBackEnd;
    friend class VirtualInputPort;

    Result Attach(const std::shared_ptr<InputDelivery>& delivery);
    void Detach(const std::shared_ptr<InputDelivery>& delivery);
    std::shared_ptr<InputDelivery> OpenDelivery() const;
    // Hands the bytes to the delivery's receiving step while a port has the device open and started;
    // false when nobody is listening.
    bool Deliver(void (InputDelivery::*receive)(std::span<const uint8_t>), std::span<const uint8_t> bytes);

    const PortInfo mPort;
    mutable std::mutex mMutex;
    VirtualInputFaults mFaults;
    bool mPluggedIn = true;
    std::shared_ptr<InputDelivery> mDelivery; // of the open port, if any
};

// A device the program sends to. It records every message it receives.
class VirtualOutputDevice
{
public:
    struct Message
    {
        bool isLong = false;
        std::vector<uint8_t> bytes;
        uint64_t requestTag = 0; // long messages only

        bool operator==(const Message&) const = default;
    };
    // Called on the sending thread, after the message is recorded and before the send returns; it
    // may inject into input devices (that is how a simulated device answers).
    using Receiver = std::function<void(const Message&)>;

    VirtualOutputDevice(std::string name, uint64_t identity);

    const PortInfo& Port() const { return mPort; }

    std::vector<Message> Received() const;
    size_t ReceivedCount() const;
    // Waits until at least `count` messages have arrived; false if they did not within `limit`.
    bool WaitForReceived(size_t count, std::chrono::milliseconds limit) const;
    void SetReceiver(Receiver receiver);

    // Completions kept back under SendCompletion::Held, released in send order. Completions for
    // ports closed meanwhile are discarded.
    size_t HeldCompletionCount() const;
    void ReleaseHeldCompletions();

    void Unplug();

    void SetFaults(VirtualOutputFaults faults);
    VirtualOutputFaults Faults() const;

    bool IsPluggedIn() const;
    bool IsOpen() const;

private:
    friend class VirtualBackEnd;
    friend class VirtualOutputPort;

    Result Attach(const std::shared_ptr<OutputDelivery>& delivery);
    void Detach(const std::shared_ptr<OutputDelivery>& delivery);
    Result Take(Message message, const std::shared_ptr<OutputDelivery>& delivery);

    const PortInfo mPort;
    mutable std::mutex mMutex;
    mutable std::condition_variable mArrived;
    VirtualOutputFaults mFaults;
    bool mPluggedIn = true;
    std::shared_ptr<OutputDelivery> mDelivery;
    std::vector<Message> mReceived;
    Receiver mReceiver;
    struct HeldCompletion
    {
        std::weak_ptr<OutputDelivery> delivery;
        uint64_t requestTag;
    };
    std::vector<HeldCompletion> mHeld;
};

} // namespace Platform::Midi
