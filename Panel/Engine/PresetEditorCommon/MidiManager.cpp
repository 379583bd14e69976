#include "Panel/Engine/PresetEditorCommon/MidiManager.h"

#include "Panel/Engine/PresetEditorCommon/LApplicationProgramEngine.h"
#include "Panel/Engine/PresetEditorCommon/LMidiCaptureNotificationData.h"
#include "Panel/Engine/PresetEditorCommon/LMidiComm.h"
#include "Panel/Engine/PresetEditorCommon/LQueueMarker.h"
#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/objectbase/Exception.h"
#include "Platform/Kernel/ThreadCache.h"

#include <array>
#include <chrono>
#include <mutex>
#include <utility>

namespace Orb
{

namespace
{

template <size_t N> Array<signed char> ToMessage(const std::array<uint8_t, N>& bytes)
{
    Array<signed char> message;
    message.SetCount(uint32_t(N));
    for (uint32_t i = 0; i < N; ++i)
        message.GetAt(i) = static_cast<signed char>(bytes[i]);
    return message;
}

// Opens the render and then the capture port of the default device on the transport; the capture
// port's result (the render port's shows in whether it holds a port).
int32_t OpenDefaultPorts(LMidiCommInterface& midi, LMidiCommInterface::PortReference& renderPort,
                         LMidiCommInterface::PortReference& capturePort)
{
    const WString portName(LMidiManager::DefaultPortName);
    midi.OpenRenderPort(portName, renderPort);
    return midi.OpenCapturePort(portName, capturePort);
}

// Runs nothing: the transport handed over with the task goes when the task is dropped, on the
// retirement pool's thread.
class LTransportRetirer : public LThreadWorker
{
public:
    int32_t DoWork(const ConstRCPtr<LRefCountedObject>&) override { return 0; }
};

} // namespace

// Released with this object, which then counts the transport as gone (its pool's threads are back in
// the thread cache by then, unless somebody else still holds the transport).
class LMidiManager::LRetiringTransport : public LRefCountedObject
{
public:
    LRetiringTransport(RCPtr<LMidiCommInterface> transport, std::shared_ptr<ReleaseCount> count,
                       uint32_t waitMilliseconds)
        : mTransport(std::move(transport)), mCount(std::move(count)), mWait(waitMilliseconds)
    {
    }
    ~LRetiringTransport() override
    {
        // The dump a get returned on may still be being announced on the transport's pool thread, which
        // then holds the transport: dropped there, the transport would end that thread only after the
        // release counted as over. Waited for, within the release wait, so the transport ends here;
        // when this object and the cast below hold the only references, nothing runs on it.
        if (const RCPtr<LMidiComm> comm = DynamicCast<LMidiComm>(mTransport);
            comm && comm->GetReferenceCount() > 2)
            comm->WaitForAnnouncedMessages(mWait);
        mTransport.Reset();
        {
            std::lock_guard lock(mCount->lock);
            ++mCount->done;
        }
        mCount->released.notify_all();
    }

private:
    RCPtr<LMidiCommInterface> mTransport;
    const std::shared_ptr<ReleaseCount> mCount;
    const uint32_t mWait;
};

RCPtr<LMidiManager> LMidiManager::Create(const RCPtr<IProgramEngine>& engine)
{
    RCPtr<LMidiManager> manager(new LMidiManager(engine ? engine : LApplicationProgramEngine::Create()));
    if (manager->mHandler)
    {
        std::lock_guard lock(manager->mInterfaceLock);
        manager->mMidiInterface = LMidiComm::Create(manager->mSendTimeout.load());
    }
    return manager;
}

LMidiManager::LMidiManager(const RCPtr<IProgramEngine>& engine)
    : mHandler(Handler::Create(this)), mEngine(engine),
      mRetirement(LThreadPool::Create(1, ThreadPriorityNormal)), mRetirer(new LTransportRetirer()),
      mSendTimeout(LMidiComm::SendTimeoutMilliseconds)
{
}

LMidiManager::~LMidiManager()
{
    // Transports still waiting to go are released here, before the pool's threads end.
    if (mRetirement)
        mRetirement->Shutdown();
}

void LMidiManager::SetTimeouts(uint32_t dumpWaitMilliseconds, uint32_t sendTimeoutMilliseconds)
{
    mDumpWait = dumpWaitMilliseconds;
    mSendTimeout = sendTimeoutMilliseconds;
}

bool LMidiManager::WaitForRetiredTransports(uint32_t timeoutMilliseconds)
{
    return !mRetirement || LQueueMarker::WaitThrough(*mRetirement, timeoutMilliseconds);
}

RCPtr<LMidiCommInterface> LMidiManager::GetMidiInterface() const
{
    std::lock_guard lock(mInterfaceLock);
    return mMidiInterface;
}

bool LMidiManager::IsPresetDump(std::span<const uint8_t> message)
{
    return ProgramSysEx::IsProgramDump(message);
}

int32_t LMidiManager::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                          const RCPtr<LNotification>& notification)
{
    return mHandler ? mHandler->HandleNotification(sender, notification) : 0;
}

int32_t LMidiManager::Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name)
{
    if (mHandler)
        mHandler->RemoveHandler(distributor, name);
    return LNotificationClient::Unsubscribe(distributor, name);
}

int32_t LMidiManager::ReleaseInternalReferences()
{
    return LNotificationClient::ReleaseInternalReferences();
}

void LMidiManager::WaitForEarlierReleases()
{
    std::unique_lock lock(mReleases->lock);
    mReleases->released.wait_for(lock, std::chrono::milliseconds(mReleaseWait.load()),
                                 [this] { return mReleases->done == mReleases->queued; });
}

RCPtr<LMidiCommInterface> LMidiManager::OpenTransport(const WString& inputPortName,
                                                      const WString& outputPortName,
                                                      LMidiCommInterface::PortReference& capturePort,
                                                      LMidiCommInterface::PortReference& renderPort)
{
    // The threads of the transports replaced before are parked again. Beside them, while the transport
    // replaced now still holds its own, the new transport's threads are reserved: made in the first
    // transfer, found parked in every later one, also when this transport's release runs beside the
    // next transfer.
    WaitForEarlierReleases();
    Platform::ThreadCache::Process().Reserve(LMidiComm::ThreadsWithOnePortEach);
    RCPtr<LMidiCommInterface> previous;
    {
        std::lock_guard lock(mInterfaceLock);
        previous = std::move(mMidiInterface);
    }
    if (previous)
    {
        LNotificationClient::Unsubscribe(previous, kMidiDataCapturedName);
        mHandler->RemoveHandler(previous, kMidiDataCapturedName);
        // Whatever the old transport still had open or queued goes with it, on the retirement
        // thread: ending its threads is no part of the transfer the caller waits for.
        if (mRetirement && mRetirer)
        {
            {
                std::lock_guard lock(mReleases->lock);
                ++mReleases->queued;
            }
            mRetirement->QueueWork(mRetirer,
                                   ConstRCPtr<LRefCountedObject>(new LRetiringTransport(
                                       std::move(previous), mReleases, mReleaseWait.load())),
                                   ThreadPriorityNormal);
        }
        previous.Reset();
    }
    const RCPtr<LMidiCommInterface> midi = LMidiComm::Create(mSendTimeout.load());
    {
        std::lock_guard lock(mInterfaceLock);
        mMidiInterface = midi;
    }
    mHandler->AddHandler(&LMidiManager::OnMidiDataCaptured, midi, kMidiDataCapturedName, 0);
    midi->OpenCapturePort(inputPortName, capturePort);
    midi->OpenRenderPort(outputPortName, renderPort);
    return midi;
}

bool LMidiManager::OpenMidiDevice(const WString& inputPortName, const WString& outputPortName)
{
    LMidiCommInterface::PortReference capturePort;
    LMidiCommInterface::PortReference renderPort;
    OpenTransport(inputPortName, outputPortName, capturePort, renderPort);
    return capturePort && renderPort;
}

bool LMidiManager::OpenDefaultMidiDevice()
{
    const WString name(DefaultPortName);
    return OpenMidiDevice(name, name);
}

int32_t LMidiManager::SendSysEx(IArray<signed char>& message,
                                const LMidiCommInterface::PortReference& renderPort)
{
    const RCPtr<LMidiCommInterface> midi = GetMidiInterface();
    if (!renderPort || !midi)
        return TransferFailed;
    const uint32_t count = message.GetCount();
    const uint8_t first = count > 0 ? uint8_t(message.GetAt(0)) : 0;
    if (count < 2)
    {
        if (count == 0 || first == 0xF0 || first == 0xF7)
            return E_FAIL;
        message.InsertAt(0, static_cast<signed char>(0xF0));
        message.Append(static_cast<signed char>(0xF7));
    }
    else
    {
        if (first != 0xF0)
            message.InsertAt(0, static_cast<signed char>(0xF0));
        if (uint8_t(message.GetAt(message.GetCount() - 1)) != 0xF7)
            message.Append(static_cast<signed char>(0xF7));
    }
    return midi->Send(renderPort, message);
}

void LMidiManager::WatchCapturedData(const RCPtr<LMidiCommInterface>& midi, const ThrowSite& operation)
{
    const int32_t added =
        mHandler->AddHandler(&LMidiManager::OnMidiDataCaptured, midi, kMidiDataCapturedName, 0);
    if (added < 0)
        ThrowFailedResult(operation, added);
}

void LMidiManager::StopWatchingCapturedData(const RCPtr<LMidiCommInterface>& midi, const ThrowSite& operation)
{
    const int32_t unsubscribed = LNotificationClient::Unsubscribe(midi, kMidiDataCapturedName);
    const bool removed = mHandler->RemoveHandler(midi, kMidiDataCapturedName);
    if (!removed || unsubscribed < 0)
        ThrowFailedResult(operation, removed ? unsubscribed : E_FAIL);
}

int32_t LMidiManager::GetPresetFromMidiDevice(int32_t program)
{
    if (!ProgramSysEx::IsValidProgramNumber(program))
        return TransferFailed;
    // Held until the function returns: releasing them closes the ports.
    LMidiCommInterface::PortReference renderPort;
    LMidiCommInterface::PortReference capturePort;
    const WString portName(DefaultPortName);
    const RCPtr<LMidiCommInterface> midi = OpenTransport(portName, portName, capturePort, renderPort);
    // Without a capture port no answer can arrive: nothing is asked for.
    if (!capturePort || !renderPort)
        return TransferFailed;
    Array<signed char> request = ToMessage(ProgramSysEx::RequestBody(uint8_t(program)));

    WatchCapturedData(midi, ORB_THROW_SITE);
    uint64_t number;
    {
        std::lock_guard lock(mRequestLock);
        number = ++mRequestNumber;
        mRequestActive = true;
        mRequestSender = static_cast<const LNotificationDistributor*>(midi.Get());
        mDumpLight.Reset();
    }

    const bool sent = SendSysEx(request, renderPort) >= 0;
    if (sent && !mDumpLight.IsSet())
        mDumpLight.Wait(mDumpWait.load());
    int32_t result;
    {
        std::lock_guard lock(mRequestLock);
        // A dump that was applied counts even when the device never confirmed the request: the
        // program has changed, and the result must say so.
        if (mAnsweredRequest == number)
            result = mDumpOutcome;
        else
            result = sent ? NoDumpInTime : TransferFailed;
        mRequestActive = false;
        mRequestSender = nullptr;
    }

    StopWatchingCapturedData(midi, ORB_THROW_SITE);
    return result;
}

int32_t LMidiManager::OnMidiDataCaptured(const RCPtr<LNotificationDistributor>& sender,
                                         const RCPtr<LNotification>& notification)
{
    const ConstRCPtr<LMidiCaptureNotificationData> data = DynamicCast<LMidiCaptureNotificationData>(
        ConstRCPtr<LRefCountedObject>(notification->GetParameter()));
    if (!data)
        return 1;
    std::array<Variant, ProgramSysEx::ParameterCount> values;
    if (!ProgramSysEx::ParseProgramDump(std::span(data->GetData(), data->GetLength()), values))
        return 1;
    if (mDumpLight.IsSet())
        return 1;
    const int32_t firstId = mEngine->GetRootFirstParamID();

    std::lock_guard lock(mRequestLock);
    // Only the active request's own transport answers it: a get that gave up (or whose dump came
    // already) keeps the program as it reported it, and its late dump is no answer to the next get.
    if (!mRequestActive || sender.Get() != mRequestSender || mAnsweredRequest == mRequestNumber)
        return 1;
    mDumpOutcome = ApplyProgram(firstId, values);
    mAnsweredRequest = mRequestNumber;
    mDumpLight.Set();
    return 1;
}

int32_t LMidiManager::ApplyProgram(int32_t firstId,
                                   const std::array<Variant, ProgramSysEx::ParameterCount>& values)
{
    // A refusal of the whole program is known before anything is written.
    if (!mEngine->IsAcceptingValues())
        return TransferFailed;
    const ParamRange range{firstId, int32_t(ProgramSysEx::ParameterCount)};
    Array<ParamValue> before;
    const bool known = mEngine->GetParamValues(range, before, -1) >= 0;
    bool refused = false;
    for (uint32_t i = 0; i < ProgramSysEx::ParameterCount; ++i)
    {
        if (mEngine->SetParamValue(ParamDescriptor(firstId + int32_t(i)), values[i]) < 0)
            refused = true;
    }
    if (!refused)
        return S_OK;
    // A refused value may still have been kept (the engine stores before it writes to the device):
    // the result says what the engine now holds.
    Array<ParamValue> after;
    if (known && mEngine->GetParamValues(range, after, -1) >= 0 && after.IsEqual(before))
        return TransferFailed;
    return DumpAppliedNotTaken;
}

int32_t LMidiManager::SendPresetToMidiDevice(int32_t program)
{
    if (!ProgramSysEx::IsValidProgramNumber(program))
        return TransferFailed;
    LMidiCommInterface::PortReference renderPort;
    {
        // The capture port is of no use to a send: it closes again at once, as OpenMidiDevice's does.
        LMidiCommInterface::PortReference capturePort;
        const WString portName(DefaultPortName);
        OpenTransport(portName, portName, capturePort, renderPort);
        if (!capturePort || !renderPort)
            return TransferFailed;
    }

    Array<ParamValue> values;
    const ParamRange range{mEngine->GetRootFirstParamID(), int32_t(ProgramSysEx::ParameterCount)};
    if (mEngine->GetParamValues(range, values, -1) < 0)
        return TransferFailed;
    std::array<uint8_t, ProgramSysEx::ProgramMessageLength> framed;
    if (!ProgramSysEx::BuildProgramSend(program, values, framed))
        return TransferFailed;
    // Framed already: SendSysEx adds nothing, whatever the last value byte is.
    Array<signed char> message = ToMessage(framed);
    const int32_t sent = SendSysEx(message, renderPort);
    return sent < 0 ? TransferFailed : sent;
}

int32_t LMidiManager::SendIdentityRequest(const LMidiCommInterface::PortReference& renderPort)
{
    if (!renderPort)
        return E_FAIL;
    Array<signed char> request = ToMessage(ProgramSysEx::IdentityRequest);
    return SendSysEx(request, renderPort);
}

bool LMidiManager::IsDeviceFirmwareVersionUseable()
{
    if (!OpenDefaultMidiDevice())
        return false;
    const RCPtr<LMidiCommInterface> midi = GetMidiInterface();
    LMidiCommInterface::PortReference renderPort;
    LMidiCommInterface::PortReference capturePort;
    if (OpenDefaultPorts(*midi, renderPort, capturePort) < 0)
        return false;

    WatchCapturedData(midi, ORB_THROW_SITE);
    mIdentityReplyLight.Reset();
    int32_t outcome = TransferFailed;
    if (SendIdentityRequest(renderPort) >= 0)
    {
        const bool replied =
            mIdentityReplyLight.IsSet() || mIdentityReplyLight.Wait(mDumpWait.load()) == WaitSignalled;
        outcome = replied ? S_OK : FirmwareUnusable;
    }
    StopWatchingCapturedData(midi, ORB_THROW_SITE);
    return outcome == S_OK;
}

int32_t LMidiManager::CheckMidiOutputPort(const WString&, int32_t)
{
    if (!OpenDefaultMidiDevice())
        return TransferFailed;
    LMidiCommInterface::PortReference renderPort;
    return GetMidiInterface()->OpenRenderPort(WString(DefaultPortName), renderPort);
}

int32_t LMidiManager::RequestNonPresetParameterFromDevice(const WString&, int32_t)
{
    if (!OpenDefaultMidiDevice())
        return E_FAIL;
    const RCPtr<LMidiCommInterface> midi = GetMidiInterface();
    LMidiCommInterface::PortReference renderPort;
    LMidiCommInterface::PortReference capturePort;
    const int32_t result = OpenDefaultPorts(*midi, renderPort, capturePort);

    WatchCapturedData(midi, ORB_THROW_SITE);
    mParameterReplyLight.Reset();
    StopWatchingCapturedData(midi, ORB_THROW_SITE);
    return result;
}

} // namespace Orb
