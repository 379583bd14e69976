// The MIDI transport: opens capture and render ports on the current Platform::Midi back end by a piece
// of their device name, sends short and system-exclusive messages, and announces every complete
// captured message as "NID_MIDI_DATA_CAPTURED" on its one-thread pool, in arrival order, so that
// subscribers never run on the device's delivery thread and never hold it up.
#pragma once

#include "Panel/Engine/PresetEditorCommon/LMidiCaptureNotificationData.h"
#include "Panel/Engine/PresetEditorCommon/LMidiCapturePort.h"
#include "Panel/Engine/PresetEditorCommon/LMidiCommInterface.h"
#include "Panel/Engine/PresetEditorCommon/LMidiRenderPort.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Threads/LThreadPool.h"
#include "OrbFramework/Utilities/Threads/LThreadWorker.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace Orb
{

class LMidiComm : public LMidiCommInterface, public LThreadWorker
{
public:
    // How long a long send waits for the device's confirmation.
    static constexpr uint32_t SendTimeoutMilliseconds = 10000;
    // The threads a transport holds with one capture and one render port open: its pool's queue thread
    // and worker, and the delivery thread of each port.
    static constexpr size_t ThreadsWithOnePortEach = 4;

    // A new transport with no open port and its thread pool (one worker, queue thread at the highest
    // priority), on the back end that is current now.
    static RCPtr<LMidiCommInterface> Create(uint32_t sendTimeoutMilliseconds = SendTimeoutMilliseconds);

    // How long long sends wait for the device's confirmation from now on.
    void SetSendTimeout(uint32_t timeoutMilliseconds) { mSendTimeout = timeoutMilliseconds; }

    int32_t OpenCapturePort(const WString& name, PortReference& port) override;
    int32_t OpenRenderPort(const WString& name, PortReference& port) override;
    int32_t Send(const PortReference& port, const IArray<signed char>& message) override;

    // On the pool's thread: distributes "NID_MIDI_DATA_CAPTURED" with the captured message.
    int32_t DoWork(const ConstRCPtr<LRefCountedObject>& parameters) override;

    // Whether a device name matches a requested name: the request occurs in it, case ignored (an
    // empty request matches every name).
    static bool PortNameMatches(const WString& candidate, const WString& request);

    // For the ports. Each takes the port out of its list when the list's reference is the only other
    // one left (0), sets its closing state and hands the list's reference to the caller, to be
    // released without the lock; 1 when somebody took the port again meanwhile; E_FAIL when it is not
    // listed.
    int32_t RemoveCapturePort(LMidiCapturePort* port, RCPtr<LMidiCapturePort>& listReference);
    int32_t RemoveRenderPort(LMidiRenderPort* port, RCPtr<LMidiRenderPort>& listReference);
    // Guards both lists; the capture callbacks run under it.
    Mutex& GetMutex() { return mMutex; }
    // Announces a captured message on the pool; the caller does not wait for it.
    void QueueCapturedMessage(const RCPtr<LMidiCaptureNotificationData>& message);
    // Waits until every captured message queued so far has been announced and the pool's thread holds
    // this transport no more for it: true when that came within the time-out. Whoever drops the last
    // reference after this ends the transport on its own thread, not on the pool's.
    bool WaitForAnnouncedMessages(uint32_t timeoutMilliseconds);

    uint32_t GetCapturePortCount() const;
    uint32_t GetRenderPortCount() const;

protected:
    explicit LMidiComm(uint32_t sendTimeoutMilliseconds);
    ~LMidiComm() override;

private:
    template <class Port>
    int32_t OpenPort(RCPtrArray<Port, 1, 0>& list, const std::vector<Platform::Midi::PortInfo>& devices,
                     const WString& name, PortReference& port);
    template <class Port>
    int32_t RemovePort(RCPtrArray<Port, 1, 0>& list, Port* port, RCPtr<Port>& listReference);

    RCPtrArray<LMidiCapturePort, 1, 0> mCapturePorts;
    RCPtrArray<LMidiRenderPort, 1, 0> mRenderPorts;
    RCPtr<LThreadPool> mPool;
    mutable Mutex mMutex;
    const std::shared_ptr<Platform::Midi::BackEnd> mBackEnd;
    std::atomic<uint32_t> mSendTimeout;
};

} // namespace Orb
