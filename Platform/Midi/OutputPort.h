// An open MIDI output port and the handler that learns when a long send has gone out.
#pragma once

#include "Platform/Midi/MidiTypes.h"

#include <cstdint>
#include <span>

namespace Platform::Midi
{

// Calls come on a thread of the back end, never inside SendLong itself, one at a time. The same
// rule about locks as for InputHandler applies to Close.
class OutputHandler
{
public:
    virtual ~OutputHandler() = default;

    // The long message sent with this tag has been handed to the device.
    virtual void OnLongMessageSent(uint64_t requestTag) = 0;

    // The device went away; further sends answer Disconnected.
    virtual void OnDisconnected() {}
};

class OutputPort
{
public:
    virtual ~OutputPort() = default;

    // Sends one short message packed first byte lowest (see ShortMessage.h). InvalidArgument for a
    // word whose lowest byte is no short-message status or whose data bytes have the top bit set.
    virtual Result SendShort(uint32_t packedMessage) = 0;

    // Sends bytes as they are (normally a whole system-exclusive message, F0 ... F7). The bytes are
    // copied before this returns, so the caller may free them at once. Completion is reported
    // later through OnLongMessageSent with the given tag; a device may be slow to confirm, or never
    // confirm, so a caller that waits must wait with a time-out. InvalidArgument for an empty
    // message or one longer than kMaxLongMessageSize.
    virtual Result SendLong(std::span<const uint8_t> message, uint64_t requestTag) = 0;

    // Once Close has returned the handler is never called again, not even for sends still
    // unconfirmed. Closing twice is harmless.
    virtual void Close() = 0;
};

} // namespace Platform::Midi
