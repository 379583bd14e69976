// Splits a MIDI byte stream, in whatever pieces it arrives, into short messages and runs of
// system-exclusive bytes, the way a serial MIDI receiver does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform::Midi
{

class MidiByteParser
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual void OnShortMessage(uint32_t packedMessage) = 0;
        // A run of bytes of the current system-exclusive message. `endsMessage` is set with the
        // run that holds F7, and with an empty run when the message is cut short by another status
        // byte or by Reset.
        virtual void OnSysExBytes(std::span<const uint8_t> bytes, bool endsMessage) = 0;
    };

    // Real-time bytes (F8-FF) are reported at once, even in the middle of another message. Channel
    // messages may use running status. Data bytes that belong to no message are dropped.
    void Feed(std::span<const uint8_t> bytes, Sink& sink);

    // Forgets a message in progress; a system-exclusive message in progress is ended (reported).
    void Reset(Sink& sink);

    // Forgets a message in progress without reporting anything.
    void Discard();

    bool InSysEx() const { return mInSysEx; }
    size_t DroppedByteCount() const { return mDroppedBytes; }

private:
    void FlushSysEx(Sink& sink, bool endsMessage);
    void StartMessage(uint8_t status, Sink& sink);

    bool mInSysEx = false;
    std::vector<uint8_t> mSysExRun;
    uint8_t mRunningStatus = 0; // 0: none
    uint8_t mMessage[3] = {};
    size_t mMessageLength = 0;  // bytes collected of the current short message, status included
    size_t mExpectedLength = 0; // 0: no short message in progress
    size_t mDroppedBytes = 0;
};

} // namespace Platform::Midi
