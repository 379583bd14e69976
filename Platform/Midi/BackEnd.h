// The MIDI system the process talks to, and which one is current. The program uses the ALSA
// sequencer; tests make an in-process virtual one current instead.
//
// Capturing: pick a port from ListInputPorts, open it with a handler, queue a few SysExBuffers,
// Start. The handler re-queues each buffer it gets back once it has copied the bytes out, and joins
// the chunks of a system-exclusive message until one is shorter than kSysExBufferSize or ends in
// F7. To finish: Stop, Reset (all buffers come back), Close, without holding any lock the handler
// takes.
#pragma once

#include "Platform/Midi/InputPort.h"
#include "Platform/Midi/MidiTypes.h"
#include "Platform/Midi/OutputPort.h"

#include <memory>
#include <vector>

namespace Platform::Midi
{

// Safe to use from any thread. A back end outlives the ports it opened: each port keeps what it
// needs of its back end alive until it is closed.
class BackEnd
{
public:
    virtual ~BackEnd() = default;

    // Ports in a stable order (the order the system lists its devices in); empty when there is no
    // MIDI system.
    virtual std::vector<PortInfo> ListInputPorts() = 0;
    virtual std::vector<PortInfo> ListOutputPorts() = 0;

    // On success `opened` holds the open port; otherwise it is cleared. The handler must stay
    // valid until the port has been closed (destroying a port closes it).
    virtual Result OpenInputPort(const PortInfo& port, InputHandler& handler,
                                 std::unique_ptr<InputPort>& opened) = 0;
    virtual Result OpenOutputPort(const PortInfo& port, OutputHandler& handler,
                                  std::unique_ptr<OutputPort>& opened) = 0;
};

// The back end MIDI users should open ports on. Unless replaced, the ALSA sequencer back end,
// created on first use.
std::shared_ptr<BackEnd> CurrentBackEnd();

// Makes `backEnd` current; null brings back the ALSA sequencer back end. Ports already open stay
// with the back end that opened them.
void SetCurrentBackEnd(std::shared_ptr<BackEnd> backEnd);

// Makes a back end current for the lifetime of this object and then restores the previous one.
class ScopedCurrentBackEnd
{
public:
    explicit ScopedCurrentBackEnd(std::shared_ptr<BackEnd> backEnd);
    ~ScopedCurrentBackEnd();
    ScopedCurrentBackEnd(const ScopedCurrentBackEnd&) = delete;
    ScopedCurrentBackEnd& operator=(const ScopedCurrentBackEnd&) = delete;

private:
    std::shared_ptr<BackEnd> mPrevious;
};

} // namespace Platform::Midi
