// One open MIDI output device. A long (system-exclusive) send waits until the device confirms it, with
// a time-out; the idle light is set whenever no long send is in flight. Held in its LMidiComm's list as
// an internal reference, like a capture port.
#pragma once

#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Platform/Midi/BackEnd.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Orb
{

class LMidiComm;

class LMidiRenderPort : public virtual LRefCountedObject, private Platform::Midi::OutputHandler
{
public:
    LMidiRenderPort(const WString& name, const RCPtr<LMidiComm>& owner);

    Platform::Midi::Result Open(Platform::Midi::BackEnd& backEnd, const Platform::Midi::PortInfo& device);

    const WString& GetName() const { return mName; }

    // Sends a non-empty message (see LMidiCommInterface::Send); timeout: the longest wait for the
    // device's confirmation of a long message. Long sends from several threads go out one at a time.
    int32_t Send(const IArray<signed char>& message, uint32_t timeoutMilliseconds);

    int32_t ReleaseInternalReferences() override;

    // Observes the steps of a long send's confirmation, so that a test can hold one thread between
    // them while another goes on. None is set in the running program.
    class ConfirmationProbe
    {
    public:
        virtual ~ConfirmationProbe() = default;
        // A long send awaits the tag (its light just reset); its message has not gone out yet.
        virtual void OnAwaiting(uint64_t) {}
        // A confirmation matched the awaited tag; the light is set once this returns.
        virtual void OnMatched(uint64_t) {}
        // The sender found a confirmation step of the delivery thread in progress and waits for it.
        virtual void OnConfirmationBusy() {}
    };
    // The probe (null for none) must outlive every send and confirmation that may still reach it.
    void SetConfirmationProbe(ConfirmationProbe* probe) { mProbe.store(probe); }

protected:
    ~LMidiRenderPort() override;

private:
    // Platform::Midi::OutputHandler, on the device's delivery thread.
    void OnLongMessageSent(uint64_t requestTag) override;
    void OnDisconnected() override;
    // The sender's taking of mConfirmationLock, which tells the probe when it has to wait.
    std::unique_lock<std::mutex> LockConfirmationForSender();

    const WString mName;
    std::unique_ptr<Platform::Midi::OutputPort> mOutput;
    RCPtr<LMidiComm> mOwner;
    TrafficLight mIdleLight;
    std::mutex mLongSendLock;
    uint64_t mLastRequestTag = 0; // under mLongSendLock
    // The tag of the long send being waited for, 0 when none: a confirmation that comes after its
    // send gave up must not end the wait of the next one. The tag and the idle light's changes that
    // go with it are made under mConfirmationLock, on the sending and the delivery thread alike.
    std::mutex mConfirmationLock;
    uint64_t mAwaitedTag = 0;
    std::atomic<bool> mDisconnected{false};
    std::atomic<ConfirmationProbe*> mProbe{nullptr};
};

} // namespace Orb
