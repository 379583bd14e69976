// Moves whole programs between the editor and the controller as MIDI system-exclusive messages: gets a
// program (request, then the controller's dump applied to the engine) and sends the engine's program to
// the controller's working memory (0) or one of its stored programs (1 to 4). Each transfer opens the
// ports whose names contain "Corvane Tavik Rededaze" on a fresh MIDI transport and closes them again.
// Transfers run on the caller's thread (the UI thread) and block it; the dump is handled on the MIDI
// pool's thread. The transport a transfer replaces is released on a thread of the manager's own, so
// that the caller does not wait for its threads to end; the next transfer waits (briefly) for that
// release, so that it finds the released transport's threads parked again and starts no new one.
#pragma once

#include "Panel/Engine/PresetEditorCommon/IProgramEngine.h"
#include "Panel/Engine/PresetEditorCommon/LMidiCommInterface.h"
#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"
#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Notification/NotificationHandler.h"
#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/Utilities/Threads/Event.h"
#include "OrbFramework/Utilities/Threads/LThreadPool.h"
#include "OrbFramework/objectbase/Exception.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace Orb
{

class LMidiManager : public LNotificationClient, public LNotificationDistributor
{
public:
    // Results of the transfers.
    static constexpr int32_t TransferFailed = -1;   // no ports, the transport refused, the engine refused
    static constexpr int32_t FirmwareUnusable = -2; // produced by the firmware check alone
    static constexpr int32_t NoDumpInTime = -3;     // no valid dump within the wait
    // The dump changed the editor's program, but the engine did not take every value (its write to
    // the device failed): the program is the controller's only in the editor.
    static constexpr int32_t DumpAppliedNotTaken = -4;

    static constexpr uint32_t DumpWaitMilliseconds = 1000;
    // How long a transfer waits for the transports replaced by earlier transfers to be released.
    static constexpr uint32_t ReleaseWaitMilliseconds = 250;
    static constexpr const char16_t* DefaultPortName = u"Corvane Tavik Rededaze";

    // A manager that applies dumps to, and sends programs from, the given engine; by default the
    // application's engine.
    static RCPtr<LMidiManager> Create(const RCPtr<IProgramEngine>& engine = nullptr);

    // 107 (the bytes sent) on success; -1 when the ports do not open, the engine's program cannot be
    // sent as it is (not 27 values of their sizes, a byte of 0x80 or more, a program number that is no
    // data byte) or the transport refuses the message.
    virtual int32_t SendPresetToMidiDevice(int32_t program);
    // 0 when the controller's dump was applied (even if the device never confirmed the request); -1
    // when the ports do not open, the transport refuses the request or the engine refuses the dump's
    // values and holds the program it held before; -3 when no valid dump came within the wait; -4 when
    // the engine holds (some of) the dump's values but refused others. Only a dump that answers this
    // get's own request is applied: a get that answers -1 or -3 leaves the engine's program as it was,
    // also when a dump comes later. Throws the failed result, naming this operation, when the handler
    // for captured data cannot be added or removed.
    virtual int32_t GetPresetFromMidiDevice(int32_t program);
    // -1 when the default ports do not open; else the result of opening the render port alone.
    virtual int32_t CheckMidiOutputPort(const WString& unused, int32_t unusedToo);
    // E_FAIL when the default ports do not open; else the result of opening the capture port. Sends
    // nothing: no request for a value outside the program is defined.
    virtual int32_t RequestNonPresetParameterFromDevice(const WString& unused, int32_t unusedToo);
    virtual bool OpenDefaultMidiDevice();
    // Sends the identity request and waits for a reply; nothing recognises a reply yet, so the answer
    // is false once the wait has run out.
    virtual bool IsDeviceFirmwareVersionUseable();
    virtual int32_t SendIdentityRequest(const LMidiCommInterface::PortReference& renderPort);
    // Replaces the MIDI transport by a new one subscribed to its captured data, opens both ports and
    // closes them again; true when both opened. The replaced transport is released on the manager's
    // own thread.
    virtual bool OpenMidiDevice(const WString& inputPortName, const WString& outputPortName);

    // Frames the message in place (F0 in front and F7 at the end when missing) and sends it: the
    // transport's result; -1 for a null port or transport; E_FAIL for an empty message or a lone F0 or F7.
    int32_t SendSysEx(IArray<signed char>& message, const LMidiCommInterface::PortReference& renderPort);

    // A program dump: 107 bytes, the dump header, 7-bit value bytes, F7 at the end.
    static bool IsPresetDump(std::span<const uint8_t> message);

    // The waits, for tests: the dump (and identity) wait and the transport's send confirmation.
    void SetTimeouts(uint32_t dumpWaitMilliseconds, uint32_t sendTimeoutMilliseconds);

    // How long transfers wait for the release of the transports replaced before (for tests).
    void SetReleaseWait(uint32_t milliseconds) { mReleaseWait = milliseconds; }

    // Waits until every transport replaced so far has been released on the retirement thread, with its
    // threads: true when that came within the time-out. Transfers wait only for the transports replaced
    // before the one they replace.
    bool WaitForRetiredTransports(uint32_t timeoutMilliseconds);

    // The current transport (replaced by every transfer).
    RCPtr<LMidiCommInterface> GetMidiInterface() const;

    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override;
    int32_t ReleaseInternalReferences() override;

protected:
    explicit LMidiManager(const RCPtr<IProgramEngine>& engine);
    ~LMidiManager() override;

private:
    using Handler = LNotificationHandler<LMidiManager>;

    // The transports handed to the retirement thread and those it has released, shared with what it
    // releases.
    struct ReleaseCount
    {
        std::mutex lock;
        std::condition_variable released;
        uint64_t queued = 0;
        uint64_t done = 0;
    };
    // A replaced transport on its way to the retirement thread.
    class LRetiringTransport;

    // Waits, at most the release wait, until every transport handed to the retirement thread so far has
    // been released and its threads are parked again: the transfer that follows then takes those instead
    // of starting new ones. The transport a transfer replaces is released while it runs.
    void WaitForEarlierReleases();

    // OpenMidiDevice's steps, with the two ports left open in the references given: a transfer uses
    // the ports this opened rather than closing and opening them again. The new transport.
    RCPtr<LMidiCommInterface> OpenTransport(const WString& inputPortName, const WString& outputPortName,
                                            LMidiCommInterface::PortReference& capturePort,
                                            LMidiCommInterface::PortReference& renderPort);
    // Routes the transport's captured data to OnMidiDataCaptured for the length of one exchange, and
    // back out again; a failure to subscribe or to leave is thrown as thrown at the operation's site.
    void WatchCapturedData(const RCPtr<LMidiCommInterface>& midi, const ThrowSite& operation);
    void StopWatchingCapturedData(const RCPtr<LMidiCommInterface>& midi, const ThrowSite& operation);

    // On the MIDI pool's thread; 1 in every case.
    int32_t OnMidiDataCaptured(const RCPtr<LNotificationDistributor>& sender,
                               const RCPtr<LNotification>& notification);
    // Hands the dump's values to the engine (under the request lock): S_OK, TransferFailed when the
    // engine holds what it held before, DumpAppliedNotTaken when it holds some of the dump.
    int32_t ApplyProgram(int32_t firstId, const std::array<Variant, ProgramSysEx::ParameterCount>& values);

    RCPtr<Handler> mHandler;
    // Replaced on the caller's thread while the pool thread compares senders with it.
    mutable std::mutex mInterfaceLock;
    RCPtr<LMidiCommInterface> mMidiInterface;
    const RCPtr<IProgramEngine> mEngine;

    TrafficLight mDumpLight;
    TrafficLight mParameterReplyLight;
    TrafficLight mIdentityReplyLight;

    // One get in progress: which request a dump may still answer, and what became of it. Whether a
    // dump belongs to the active request, its values and the get's outcome are all decided under this
    // lock, so a get never reports a time-out for a program that was changed, nor changes the program
    // after it reported one, and a dump of an earlier get that gave up never answers a later one.
    std::mutex mRequestLock;
    uint64_t mRequestNumber = 0; // of the latest get
    bool mRequestActive = false; // the latest get still waits for its dump
    // The transport the active request went out on: only its captured data answers it.
    const LNotificationDistributor* mRequestSender = nullptr;
    uint64_t mAnsweredRequest = 0; // the get whose dump was applied
    int32_t mDumpOutcome = S_OK;   // and what applying it gave

    // Releases replaced transports (their threads end with them) away from the caller's thread.
    RCPtr<LThreadPool> mRetirement;
    RCPtr<LThreadWorker> mRetirer;
    const std::shared_ptr<ReleaseCount> mReleases = std::make_shared<ReleaseCount>();
    std::atomic<uint32_t> mReleaseWait{ReleaseWaitMilliseconds};

    std::atomic<uint32_t> mDumpWait{DumpWaitMilliseconds};
    std::atomic<uint32_t> mSendTimeout;
};

} // namespace Orb
