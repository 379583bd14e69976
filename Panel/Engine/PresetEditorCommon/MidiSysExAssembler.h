// Joins the system-exclusive chunks an input port hands back into whole messages. A chunk completes
// its message when it is shorter than a full buffer or ends in F7 (the port layer's rule); the chunks
// before it are kept as the pending message.
//
// Only messages that begin with F0 are announced: a chunk that starts with F0 begins a new message and
// drops any unfinished fragment left by a message whose end was lost, and chunks that belong to no
// message begun with F0 (the rest of a lost or damaged message) are dropped up to the end of their
// message. A message that grows beyond MaximumMessageLength is dropped whole, so a device that never
// ends its message cannot make the editor grow without bound.
#pragma once

#include "Panel/Engine/PresetEditorCommon/LMidiCaptureNotificationData.h"

#include <cstdint>

namespace Orb
{

class MidiSysExAssembler
{
public:
    static constexpr uint32_t MaximumMessageLength = 65536;

    explicit MidiSysExAssembler(const WString& portName);

    // Takes one returned chunk of count bytes; the message it completes, or null.
    RCPtr<LMidiCaptureNotificationData> AddChunk(const uint8_t* data, uint32_t count, bool complete);

    // Drops the message being assembled and whatever else arrives of it (a damaged message).
    void DiscardMessage();
    // Drops the pending message only (the port is closing).
    void Clear();

    bool HasPending() const { return !mPending.IsEmpty(); }

private:
    WString mPortName;
    RCPtr<LMidiCaptureNotificationData> mPending;
    // The rest of the current message is not wanted: dropped up to the chunk that ends it.
    bool mSkippingRest = false;
};

} // namespace Orb
