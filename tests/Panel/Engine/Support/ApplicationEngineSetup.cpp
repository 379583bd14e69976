/*
 * Builds a real LRootModuleEngine whose device-communication library path does not exist, and
 * registers it as the application's engine for the fixture's lifetime. It also subscribes a
 * recorder to the engine's state-change notifications in the application centre. PumpReports
 * drains that centre on the calling thread and hands over what the recorder kept. ProgramBytes and
 * ValueBytes read the engine's cache back as raw bytes.
 */
#include "Panel/Engine/Support/ApplicationEngineSetup.h"

#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Utilities/Storage/Array.h"

namespace MidiTransferTest
{

Orb::RCPtr<LStateChangeRecorder> LStateChangeRecorder::Create()
{
    return Orb::RCPtr<LStateChangeRecorder>(new LStateChangeRecorder());
}

int32_t LStateChangeRecorder::ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>&,
                                                  const Orb::RCPtr<Orb::LNotification>& notification)
{
    // Any other notification is left unhandled and answers 0.
    if (!notification || notification->GetId() != Orb::InternNID(NID_PARAM_MODULE_STATE_CHANGE))
        return 0;
    const Orb::ConstRCPtr<Orb::LRefCountedObject> parameter(notification->GetParameter());
    std::lock_guard lock(mMutex);
    // A single pair becomes one report with inCompound false. Each element of a values wrapper
    // becomes its own report with inCompound true.
    if (const auto pair = Orb::DynamicCast<LRootModuleEngine::ParamValuePair>(parameter))
    {
        mValues.push_back({pair->first.id, BytesOf(pair->second), false});
    }
    else if (const auto compound = Orb::DynamicCast<LRootModuleEngine::ParamValuesWrapper>(parameter))
    {
        for (uint32_t i = 0; i < compound->GetCount(); ++i)
        {
            Orb::ParamValue value;
            compound->GetAt(i, value);
            mValues.push_back({value.descriptor.id, BytesOf(value.value), true});
        }
    }
    return 1;
}

std::vector<ReportedValue> LStateChangeRecorder::Take()
{
    std::lock_guard lock(mMutex);
    // Swapping in an empty list returns each report exactly once.
    return std::exchange(mValues, {});
}

ApplicationEngineSetup::ApplicationEngineSetup(bool initialise)
    : mEngine(LRootModuleEngine::Create(
          [] {
              return LDeviceCommunicationInterface::Create(
                  Orb::WString(u"/nonexistent/libDeviceControlClient.so"));
          })),
      mRegistration(mEngine), mRecorder(LStateChangeRecorder::Create())
{
    // Subscribing before Initialize lets the start-up reports be caught, and the PumpReports below
    // then discards them.
    mRecorder->Subscribe(Orb::GetApplicationNotificationCenter(), NID_PARAM_MODULE_STATE_CHANGE);
    if (initialise)
        mEngine->Initialize(0);
    // The start-up report of all 27 values is not what the tests look at.
    PumpReports();
}

ApplicationEngineSetup::~ApplicationEngineSetup()
{
    // Drains whatever is still queued while the recorder is subscribed, then unsubscribes.
    PumpReports();
    mRecorder->UnsubscribeAll();
}

std::vector<ReportedValue> ApplicationEngineSetup::PumpReports()
{
    const auto center = Orb::GetApplicationNotificationCenter();
    // Calls Process until it returns false, so every queued notification is delivered before the
    // recorder is read.
    while (center->Process(false))
    {
    }
    return mRecorder->Take();
}

Bytes ApplicationEngineSetup::ValueBytes(int32_t id) const
{
    Orb::Array<Orb::ParamValue> values;
    mEngine->GetParamValues(Orb::ParamRange{id, 1}, values, -1);
    // Assumes the engine filled at least one entry; a value that is no byte array gives empty
    // bytes.
    return BytesOf(values.GetAt(0).value);
}

Bytes ApplicationEngineSetup::ProgramBytes() const
{
    Orb::Array<Orb::ParamValue> values;
    mEngine->GetParamValues(Orb::ParamRange{0, 27}, values, -1);
    Bytes program;
    for (uint32_t i = 0; i < values.GetCount(); ++i)
    {
        // A value that is no byte array adds nothing, so an engine without a program yields fewer
        // than 98 bytes.
        const Bytes value = BytesOf(values.GetAt(i).value);
        program.insert(program.end(), value.begin(), value.end());
    }
    return program;
}

} // namespace MidiTransferTest
