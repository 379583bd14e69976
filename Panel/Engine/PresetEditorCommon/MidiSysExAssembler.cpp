/*
 * Assembles captured system-exclusive chunks into whole messages that begin with F0; mSkippingRest
 * carries the drop-until-end state from one chunk to the next.
 */
#include "Panel/Engine/PresetEditorCommon/MidiSysExAssembler.h"

#include <utility>

namespace Orb
{

MidiSysExAssembler::MidiSysExAssembler(const WString& portName) : mPortName(portName) {}

void MidiSysExAssembler::DiscardMessage()
{
    mPending.Reset();
    mSkippingRest = true;
}

void MidiSysExAssembler::Clear()
{
    mPending.Reset();
    mSkippingRest = false;
}

RCPtr<LMidiCaptureNotificationData> MidiSysExAssembler::AddChunk(const uint8_t* data, uint32_t count,
                                                                 bool complete)
{
    // A null buffer counts as an empty chunk, which can still complete a message already pending.
    if (data == nullptr)
        count = 0;
    const bool startsMessage = count > 0 && data[0] == 0xF0;
    if (startsMessage)
    {
        // Whatever was pending lost its end: it can never become a valid message.
        mPending.Reset();
        mSkippingRest = false;
    }
    // Skipping ends with the chunk that completes its message, so the chunk after it may begin a
    // new one.
    if (mSkippingRest || (mPending.IsEmpty() && !startsMessage))
    {
        mSkippingRest = !complete;
        return nullptr;
    }
    const uint32_t held = mPending.IsEmpty() ? 0 : mPending->GetLength();
    // Widened to 64 bits so that held plus count cannot wrap; e.g. 65000 bytes held plus a
    // 600-byte chunk exceeds 65536 and the whole message is dropped.
    if (uint64_t(held) + count > MaximumMessageLength)
    {
        mPending.Reset();
        mSkippingRest = !complete;
        return nullptr;
    }
    if (mPending.IsEmpty())
        mPending = LMidiCaptureNotificationData::Create(mPortName);
    if (mPending->AppendBytes(data, count) < 0)
    {
        mPending.Reset();
        mSkippingRest = !complete;
        return nullptr;
    }
    if (!complete)
        return nullptr;
    return std::exchange(mPending, nullptr);
}

} // namespace Orb
