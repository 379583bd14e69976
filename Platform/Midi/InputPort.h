// An open MIDI input port and the handler it reports to.
#pragma once

#include "Platform/Midi/MidiTypes.h"

#include <cstdint>

namespace Platform::Midi
{

// Receives what an input port captures. Every call comes on a thread of the back end, one at a time
// and in arrival order, never on the thread that opened the port. A handler may call AddBuffer,
// Start, Stop, Reset and Close of its own port from inside a call (Stop and Reset then take effect
// as soon as the call returns). Do not hold, while calling Stop, Reset or Close from another
// thread, a lock that a handler call takes: those operations wait for a running call to finish.
class InputHandler
{
public:
    virtual ~InputHandler() = default;

    // A short message, packed first byte lowest, with the milliseconds since the port was started.
    virtual void OnShortMessage(uint32_t packedMessage, uint32_t timeStamp) = 0;

    // A queued buffer comes back: filled (kSysExBufferSize bytes), ending a message (last byte F7,
    // or a message cut short by another status byte), or handed back by Stop or Reset with what it
    // had recorded so far (possibly nothing). The buffer is the caller's again.
    virtual void OnSysExData(SysExBuffer& buffer) = 0;

    // A queued buffer comes back because its message was damaged; its contents must be dropped.
    virtual void OnSysExError(SysExBuffer& buffer) = 0;

    // The device went away. Nothing more arrives; the port still has to be closed.
    virtual void OnDisconnected() {}
};

// Capture starts with Start. System-exclusive data is recorded only into buffers the caller has
// queued with AddBuffer, in the order they were queued; data that finds no queued buffer is lost,
// as with a hardware driver. Short messages need no buffer.
class InputPort
{
public:
    virtual ~InputPort() = default;

    virtual Result Start() = 0;

    // Stops capture. A buffer that holds part of a message comes back with what it recorded; empty
    // queued buffers stay queued. When called from outside the handler, every handler call caused
    // by it has finished before it returns.
    virtual Result Stop() = 0;

    // Stops capture and hands back every queued buffer, the one being filled first. When called
    // from outside the handler, all of them are back before it returns.
    virtual Result Reset() = 0;

    virtual Result AddBuffer(SysExBuffer& buffer) = 0;

    // Stops capture and lets go of the queued buffers without handing them back. Once Close has
    // returned the handler is never called again and no buffer is touched. Closing twice is harmless.
    virtual void Close() = 0;
};

} // namespace Platform::Midi
