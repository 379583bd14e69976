// The engine's set-up, its read and write paths, the reports it posts and its end. Device selection,
// the connection state and the worker loop are in RootModuleEngineWorker.cpp.
#include "Panel/Engine/RootModuleEngine.h"

#include "DeviceControl/GeneratedCode/Engine/Inc/ParameterIds.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <new>
#include <string>
#include <utility>

Orb::WString ParamDescriptorToString(const Orb::ParamDescriptor& descriptor)
{
    // The text holds the id alone: id 42 gives "42".
    return Orb::WString(std::to_string(descriptor.id).c_str());
}

Orb::RCPtr<LRootModuleEngine> LRootModuleEngine::Create()
{
    return Create([] { return LDeviceCommunicationInterface::Create(); });
}

Orb::RCPtr<LRootModuleEngine> LRootModuleEngine::Create(InterfaceFactory factory)
{
    return Orb::RCPtr<LRootModuleEngine>(new LRootModuleEngine(std::move(factory)));
}

LRootModuleEngine::LRootModuleEngine(InterfaceFactory factory)
    : mInterfaceFactory(std::move(factory)), mThreader(Orb::WString(u"RootModuleEngine"))
{
}

LRootModuleEngine::~LRootModuleEngine()
{
    // The worker has normally ended already (ReleaseInternalReferences waited for it). Should it still
    // run, it must not outlive the root and the interface it uses; when this runs on the worker's own
    // thread, its loop has returned already.
    RequestWorkerStop();
    // Waiting for the threader from its own thread could never finish, so that wait is skipped
    // there; elsewhere it is bounded by the thread stop time-out.
    if (!IsWorkerThread())
    {
        mThreader.RequestStop();
        mThreader.WaitUntilStopped(Orb::ThreadStopTimeoutMilliseconds);
    }
    // Delivery stops before the references are dropped, so the root's change callback, which
    // carries a raw pointer to this engine, no longer reaches it.
    if (mRoot)
        mRoot->StopDelivery();
    mRoot = nullptr;
    mCache = nullptr;
    mInterface = nullptr;
}

int32_t LRootModuleEngine::Initialize(int32_t firstParamId)
{
    // A second call after a completed one changes nothing and answers S_FALSE.
    if (mInitialised.load())
        return Orb::S_FALSE;
    try
    {
        // An allocation failure becomes a null handler, and so E_FAIL, instead of an exception.
        mHandler = Handler::Create(this);
    }
    catch (const std::bad_alloc&)
    {
        mHandler = nullptr;
    }
    if (!mHandler)
        return Orb::E_FAIL;

    const int32_t registered =
        mHandler->AddHandler(&LRootModuleEngine::OnParamModuleChangeRequest,
                             Orb::GetApplicationNotificationCenter(), NID_PARAM_MODULE_CHANGE_REQ, 0);
    if (registered < 0)
        ORB_THROW_FAILED_RESULT(registered);

    // Without a factory, or when the interface does not open, the engine runs offline: the root is
    // built offline and no device list is fetched.
    mInterface = mInterfaceFactory ? mInterfaceFactory() : nullptr;
    mCache = LParamCache::Create(ParameterIds::ProgramParameterCount);
    DeviceList devices;
    const bool offline = !mInterface || mInterface->Open() < 0;
    mOffline.store(offline);
    if (!offline)
        GetDeviceList(devices);

    mRoot = LRootModule::Create(offline);
    // The root gets the callback, cache and interface only when an interface exists, also when
    // that interface failed to open.
    if (mInterface)
        mRoot->Initialize(&LRootModuleEngine::OnRootValuesChanged, this, mCache, mInterface, firstParamId);
    // Release store after mRoot, mCache and mInterface are set, so a reader that sees true by an
    // acquire load also sees them.
    mInitialised.store(true, std::memory_order_release);

    // Everything the program holds now, reported at once: the screen fills itself from this.
    Orb::Array<Orb::ParamValue> values;
    // A start index of -1 clears values first; the whole range is reported together, so
    // OnValuesChanged posts it as one compound notification.
    GetParamValues(Orb::ParamRange{firstParamId, ParameterIds::ProgramParameterCount}, values, -1);
    OnValuesChanged(values);

    // Offline or with an empty device list, no device is selected and the state stays as it was.
    if (!offline && devices.GetCount() > 0)
        SelectDevice(devices.GetAt(0), false);
    return Orb::S_OK;
}

int32_t LRootModuleEngine::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    // Refused when no device is connected and before Initialize has published mRoot, which is null
    // until then.
    if (mState.load() != Connected || !mInitialised.load(std::memory_order_acquire))
        return Orb::E_FAIL;
    const int32_t result = mRoot->SetParamValueViaInterface(descriptor, value);
    // A failed write makes the engine re-check the connection state; the write's own failure is
    // still returned.
    if (result < 0)
        UpdateConnectionState();
    return result;
}

int32_t LRootModuleEngine::GetParamValues(const Orb::ParamRange& range, Orb::IArray<Orb::ParamValue>& values,
                                          int32_t startIndex)
{
    if (startIndex < 0)
    {
        values.SetCount(0);
        startIndex = 0;
    }
    // A negative count reads as 0, so the call then only clears values (for a negative start).
    const uint32_t count = range.count > 0 ? static_cast<uint32_t>(range.count) : 0;
    const uint32_t end = static_cast<uint32_t>(startIndex) + count;
    // The array only grows: writing entries 5 to 9 of a 20-entry array leaves the other entries in
    // place.
    if (values.GetCount() < end && values.SetCount(end) < 0)
        return Orb::E_OUTOFMEMORY;
    const bool initialised = mInitialised.load(std::memory_order_acquire);
    for (uint32_t i = 0; i < count; ++i)
    {
        Orb::ParamValue& entry = values.GetAt(static_cast<uint32_t>(startIndex) + i);
        entry.descriptor = Orb::ParamDescriptor(range.firstId + static_cast<int32_t>(i));
        entry.value.Clear();
        // Before Initialize each entry keeps its descriptor with a cleared value.
        if (initialised)
            mRoot->GetParamValueViaInterface(entry.descriptor, entry.value);
    }
    return Orb::S_OK;
}

int32_t LRootModuleEngine::GetRootFirstParamID() const
{
    return mInitialised.load(std::memory_order_acquire) ? mRoot->GetFirstParamID() : 0;
}

void LRootModuleEngine::OnRootValuesChanged(void* engine, const Orb::IArray<Orb::ParamValue>& values)
{
    // The user data is the engine pointer handed to mRoot->Initialize, cast back.
    static_cast<LRootModuleEngine*>(engine)->OnValuesChanged(values);
}

void LRootModuleEngine::OnValuesChanged(const Orb::IArray<Orb::ParamValue>& values)
{
    const uint32_t count = values.GetCount();
    if (count == 0)
        return;
    // Three or more changes go out as one compound notification, one or two as a pair each: a full
    // program posts once, and so does a single edit.
    if (count > 2)
    {
        Orb::ParamValues compound;
        compound.Set(values.GetData(), count);
        PostToApplication(NID_PARAM_MODULE_STATE_CHANGE, ParamValuesWrapper::Create(std::move(compound)));
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const Orb::ParamValue& change = values.GetAt(i);
        PostToApplication(NID_PARAM_MODULE_STATE_CHANGE,
                          ParamValuePair::Create(change.descriptor, change.value));
    }
}

void LRootModuleEngine::PostToApplication(const char16_t* name,
                                          const Orb::ConstRCPtr<Orb::LRefCountedObject>& parameter) const
{
    // A centre that has shut down (the application's end) refuses the post; nobody is left to tell.
    if (const Orb::RCPtr<Orb::LNotificationCenter> center = Orb::GetApplicationNotificationCenter())
        center->Post(name, parameter);
}

int32_t LRootModuleEngine::OnParamModuleChangeRequest(const Orb::RCPtr<Orb::LNotificationDistributor>&,
                                                      const Orb::RCPtr<Orb::LNotification>& notification)
{
    const Orb::ConstRCPtr<ParamValuePair> request = Orb::DynamicCast<ParamValuePair>(
        Orb::ConstRCPtr<Orb::LRefCountedObject>(notification->GetParameter()));
    // Acted on only while connected and when the parameter is a ParamValuePair; any other
    // parameter is ignored.
    if (request && mState.load() == Connected)
        SetParamValue(request->first, request->second);
    return 1;
}

int32_t LRootModuleEngine::ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>& sender,
                                               const Orb::RCPtr<Orb::LNotification>& notification)
{
    // Before Initialize, or with no handler, notifications are not dispatched and answer 0.
    if (!mInitialised.load(std::memory_order_acquire) || !mHandler)
        return 0;
    return mHandler->HandleNotification(sender, notification);
}

int32_t LRootModuleEngine::Unsubscribe(const Orb::RCPtr<Orb::LNotificationDistributor>& distributor,
                                       const char16_t* name)
{
    // The engine's own handler entries for the distributor are removed before the base class drops
    // the subscription.
    if (mHandler)
        mHandler->RemoveHandler(distributor, name);
    return Orb::LNotificationClient::Unsubscribe(distributor, name);
}

int32_t LRootModuleEngine::ReleaseInternalReferences()
{
    // The worker is waited for first, so the subscriptions are dropped only once its loop no
    // longer runs.
    WaitWorkerStopped();
    return Orb::LNotificationClient::ReleaseInternalReferences();
}
