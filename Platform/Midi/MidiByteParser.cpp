#include "Platform/Midi/MidiByteParser.h"

#include "Platform/Midi/ShortMessage.h"

namespace Platform::Midi
{

void MidiByteParser::Feed(std::span<const uint8_t> bytes, Sink& sink)
{
    for (const uint8_t byte : bytes)
    {
        if (byte >= 0xF8)
        {
            // Real-time bytes may sit anywhere, even inside a system-exclusive message; report the
            // run collected so far first so that the order stays the order of the wire.
            FlushSysEx(sink, false);
            sink.OnShortMessage(byte);
            continue;
        }
        if (mInSysEx)
        {
            if (byte < 0x80)
            {
                mSysExRun.push_back(byte);
                continue;
            }
            if (byte == 0xF7)
            {
                mSysExRun.push_back(byte);
                mInSysEx = false;
                FlushSysEx(sink, true);
                continue;
            }
            // Any other status byte cuts the message short.
            mInSysEx = false;
            FlushSysEx(sink, true);
            StartMessage(byte, sink);
            continue;
        }
        if (byte >= 0x80)
        {
            StartMessage(byte, sink);
            continue;
        }
        // A data byte outside system-exclusive.
        if (mExpectedLength == 0 && mRunningStatus != 0)
        {
            mMessage[0] = mRunningStatus;
            mMessageLength = 1;
            mExpectedLength = WireLengthOfShortMessage(mRunningStatus);
        }
        if (mExpectedLength == 0)
        {
            ++mDroppedBytes;
            continue;
        }
        mMessage[mMessageLength++] = byte;
        if (mMessageLength == mExpectedLength)
        {
            sink.OnShortMessage(PackShortMessage({mMessage, mMessageLength}));
            mExpectedLength = 0;
            mMessageLength = 0;
        }
    }
    FlushSysEx(sink, false);
}

void MidiByteParser::StartMessage(uint8_t status, Sink& sink)
{
    if (mExpectedLength != 0)
    {
        // The previous short message never got all its data bytes.
        mDroppedBytes += mMessageLength;
    }
    mExpectedLength = 0;
    mMessageLength = 0;
    if (status == 0xF0)
    {
        mRunningStatus = 0;
        mInSysEx = true;
        mSysExRun.push_back(status);
        return;
    }
    if (status == 0xF7)
    {
        // An end of system-exclusive without a start.
        ++mDroppedBytes;
        mRunningStatus = 0;
        return;
    }
    // Channel messages set running status, system common messages clear it.
    mRunningStatus = status < 0xF0 ? status : 0;
    const size_t length = WireLengthOfShortMessage(status);
    if (length == 1)
    {
        sink.OnShortMessage(status);
        return;
    }
    mMessage[0] = status;
    mMessageLength = 1;
    mExpectedLength = length;
}

void MidiByteParser::FlushSysEx(Sink& sink, bool endsMessage)
{
    if (mSysExRun.empty() && !endsMessage)
    {
        return;
    }
    sink.OnSysExBytes(mSysExRun, endsMessage);
    mSysExRun.clear();
}

void MidiByteParser::Reset(Sink& sink)
{
    if (mInSysEx)
    {
        mInSysEx = false;
        FlushSysEx(sink, true);
    }
    Discard();
}

void MidiByteParser::Discard()
{
    mInSysEx = false;
    mSysExRun.clear();
    mRunningStatus = 0;
    mExpectedLength = 0;
    mMessageLength = 0;
}

} // namespace Platform::Midi
