#include "Panel/Engine/PresetEditorCommon/MidiManager.h"

#include "Panel/Engine/PresetEditorCommon/LApplicationProgramEngine.h"
#include "Panel/Engine/PresetEditorCommon/LMidiCaptureNotificationData.h"
#include "Panel/Engine/PresetEditorCommon/LMidiComm.h"
#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/objectbase/Exception.h"

#include <array>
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

} // namespace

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
    : mHandler(Handler::Create(this)), mEngine(engine), mSendTimeout(LMidiComm::SendTimeoutMilliseconds)
{
}

LMidiManager::~LMidiManager() = default;

void LMidiManager::SetTimeouts(uint32_t dumpWaitMilliseconds, uint32_t sendTimeoutMilliseconds)
{
    mDumpWait = dumpWaitMilliseconds;
    mSendTimeout = sendTimeoutMilliseconds;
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

bool LMidiManager::OpenMidiDevice(const WString& inputPortName, const WString& outputPortName)
{
    RCPtr<LMidiCommInterface> previous;
    {
        std::lock_guard lock(mInterfaceLock);
        previous = std::move(mMidiInterface);
    }
    if (previous)
    {
        LNotificationClient::Unsubscribe(previous, kMidiDataCapturedName);
        mHandler->RemoveHandler(previous, kMidiDataCapturedName);
        // Whatever the old transport still had open or queued goes with it.
        previous.Reset();
    }
    const RCPtr<LMidiCommInterface> midi = LMidiComm::Create(mSendTimeout.load());
    {
        std::lock_guard lock(mInterfaceLock);
        mMidiInterface = midi;
    }
    mHandler->AddHandler(&LMidiManager::OnMidiDataCaptured, midi, kMidiDataCapturedName, 0);
    LMidiCommInterface::PortReference capturePort;
    LMidiCommInterface::PortReference renderPort;
    midi->OpenCapturePort(inputPortName, capturePort);
    midi->OpenRenderPort(outputPortName, renderPort);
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

RCPtr<LMidiCommInterface> LMidiManager::OpenForProgram(int32_t program)
{
    if (!ProgramSysEx::IsValidProgramNumber(program))
        return nullptr;
    const WString portName(DefaultPortName);
    if (!OpenMidiDevice(portName, portName))
        return nullptr;
    return GetMidiInterface();
}

void LMidiManager::WatchCapturedData(const RCPtr<LMidiCommInterface>& midi)
{
    const int32_t added =
        mHandler->AddHandler(&LMidiManager::OnMidiDataCaptured, midi, kMidiDataCapturedName, 0);
    if (added < 0)
        ORB_THROW_FAILED_RESULT(added);
}

void LMidiManager::StopWatchingCapturedData(const RCPtr<LMidiCommInterface>& midi)
{
    const int32_t unsubscribed = LNotificationClient::Unsubscribe(midi, kMidiDataCapturedName);
    const bool removed = mHandler->RemoveHandler(midi, kMidiDataCapturedName);
    if (!removed || unsubscribed < 0)
        ORB_THROW_FAILED_RESULT(removed ? unsubscribed : E_FAIL);
}

int32_t LMidiManager::GetPresetFromMidiDevice(int32_t program)
{
    const RCPtr<LMidiCommInterface> midi = OpenForProgram(program);
    if (!midi)
        return TransferFailed;
    Array<signed char> request = ToMessage(ProgramSysEx::RequestBody(uint8_t(program)));

    // Held until the function returns: releasing them closes the ports.
    LMidiCommInterface::PortReference renderPort;
    LMidiCommInterface::PortReference capturePort;
    OpenDefaultPorts(*midi, renderPort, capturePort);

    WatchCapturedData(midi);
    {
        std::lock_guard lock(mRequestLock);
        mDumpLight.Reset();
        mRequestActive = true;
        mDumpApplied = false;
        mDumpRefused = false;
    }

    // Without a capture port no answer can arrive: nothing is asked for.
    const bool sent = capturePort && SendSysEx(request, renderPort) >= 0;
    if (sent && !mDumpLight.IsSet())
        mDumpLight.Wait(mDumpWait.load());
    int32_t result;
    {
        std::lock_guard lock(mRequestLock);
        // A dump that was applied counts even when the device never confirmed the request: the
        // program has changed, and the result must say so.
        if (mDumpApplied)
            result = mDumpRefused ? TransferFailed : S_OK;
        else
            result = sent ? NoDumpInTime : TransferFailed;
        mRequestActive = false;
    }

    StopWatchingCapturedData(midi);
    return result;
}

int32_t LMidiManager::OnMidiDataCaptured(const RCPtr<LNotificationDistributor>& sender,
                                         const RCPtr<LNotification>& notification)
{
    const ConstRCPtr<LMidiCaptureNotificationData> data = DynamicCast<LMidiCaptureNotificationData>(
        ConstRCPtr<LRefCountedObject>(notification->GetParameter()));
    if (!data)
        return 1;
    const RCPtr<LMidiCommInterface> current = GetMidiInterface();
    if (!current || sender.Get() != static_cast<LNotificationDistributor*>(current.Get()))
        return 1;
    std::array<Variant, ProgramSysEx::ParameterCount> values;
    if (!ProgramSysEx::ParseProgramDump(std::span(data->GetData(), data->GetLength()), values))
        return 1;
    if (mDumpLight.IsSet())
        return 1;
    const int32_t firstId = mEngine->GetRootFirstParamID();

    std::lock_guard lock(mRequestLock);
    // The get has given up (or another dump came first): the program stays as the get reported it.
    if (!mRequestActive || mDumpApplied)
        return 1;
    bool refused = false;
    for (uint32_t i = 0; i < ProgramSysEx::ParameterCount; ++i)
    {
        if (mEngine->SetParamValue(ParamDescriptor(firstId + int32_t(i)), values[i]) < 0)
            refused = true;
    }
    mDumpApplied = true;
    mDumpRefused = refused;
    mDumpLight.Set();
    return 1;
}

int32_t LMidiManager::SendPresetToMidiDevice(int32_t program)
{
    const RCPtr<LMidiCommInterface> midi = OpenForProgram(program);
    if (!midi)
        return TransferFailed;
    LMidiCommInterface::PortReference renderPort;
    midi->OpenRenderPort(WString(DefaultPortName), renderPort);
    if (!renderPort)
        return TransferFailed;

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

    WatchCapturedData(midi);
    mIdentityReplyLight.Reset();
    int32_t outcome = TransferFailed;
    if (SendIdentityRequest(renderPort) >= 0)
    {
        const bool replied =
            mIdentityReplyLight.IsSet() || mIdentityReplyLight.Wait(mDumpWait.load()) == WaitSignalled;
        outcome = replied ? S_OK : FirmwareUnusable;
    }
    StopWatchingCapturedData(midi);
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

    WatchCapturedData(midi);
    mParameterReplyLight.Reset();
    StopWatchingCapturedData(midi);
    return result;
}

} // namespace Orb
