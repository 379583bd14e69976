/*
 * Sits between the root module and the device-control client binding. Device and parameter
 * operations go to the binding with a copy of the current device handle. Values the library pushes
 * back go into a queue, which a worker thread drains to the receiver under the delivery lock. The
 * main lock guards the device handle, Open and connection events. SetReceiver(null) and
 * EnableDelivery(false) take these locks after publishing their change, so once they return no
 * call into the old receiver is still running. Open must succeed first; until then the forwarded
 * operations answer -1.
 */
#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "OrbFramework/Utilities/Storage/CompoundCursor.h"

#include "DeviceControl/GeneratedCode/Engine/Inc/ParameterIds.h"
#include "OrbFramework/Utilities/Storage/RCPtrQueue.h"
#include "OrbFramework/Utilities/Threads/LEvent.h"
#include "OrbFramework/Utilities/Threads/LEventGatedThreader.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/Utilities/Threads/ThreadConstants.h"
#include "OrbFramework/objectbase/LWrapper.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Platform/Kernel/Clock.h"

#include <atomic>
#include <new>

namespace
{

// The answer of every device and parameter operation while Open has not yet bound a client.
constexpr int32_t kNoClient = -1;
constexpr int32_t kLinkDown = -3;
// The pause between cached searches in WaitForRemoteDeviceListChange. Elapsed time is counted in
// these steps, not measured.
constexpr uint32_t kDevicePollMilliseconds = 250;
constexpr uint32_t kReceivedSetSlots = 256;

// The vendor and application names, answered without the library; GetVendorIndex picks the pair.
const char16_t* const kVendorTexts[] = {u"Corvane", u"Vantrel Rededaze Editor"};

using ReceivedSet = Orb::LWrapper<Orb::ParamValues>;

void SetText(Orb::Variant& value, const char16_t* text)
{
    const Orb::NString converted{Orb::WString(text)};
    value.SetString(converted.GetData());
}

// The device handles of a search result: one per item; none when it is no compound.
void ReadDeviceList(const Orb::Variant& found, LDeviceCommunicationInterface::DeviceList& list)
{
    // Cleared first, so a result that is no compound leaves an empty list rather than the old one.
    list.Clear();
    if (found.GetType() != Orb::Variant::TypeCompound)
        return;
    Orb::CompoundCursor items(found);
    while (!items.AtEnd())
    {
        Orb::Variant device;
        items.Next(device);
        list.Append(device);
    }
}

} // namespace

// Everything the delivery thread and the library's callbacks touch, kept behind one pointer owned
// by the interface.
struct LDeviceCommunicationInterface::SharedState
{
    // Guards device, Open and connection events. SetReceiver and WaitForCall take it only to wait
    // out whoever holds it.
    Orb::Mutex mainLock;
    Orb::RCPtr<Orb::LEventGatedThreader> threader;
    Orb::ConstRCPtr<Orb::LEvent> event;
    Orb::Mutex queueLock;
    Orb::RCPtrQueue<ReceivedSet> queue{&queueLock, kReceivedSetSlots};
    // Held for a whole drain, receiver calls included; EnableDelivery(false) and SetReceiver(null)
    // wait on it.
    Orb::Mutex deliveryLock;
    Orb::RCPtr<LDeviceCommunicationThreadWorker> worker;
    // Made once by Open and kept to the end; read by every thread without a lock.
    std::unique_ptr<Orb::DeviceControlClientInterface> clientOwner;
    // The same binding as clientOwner, published only once it is fully built. Null means Open has
    // not succeeded.
    std::atomic<Orb::DeviceControlClientInterface*> client{nullptr};
    // Guarded by the main lock.
    Orb::Variant device;
    // When false, drained sets are dropped, not kept for later.
    std::atomic<bool> deliveryEnabled{false};
    std::atomic<DeviceCommunicationReceiver*> receiver{nullptr};
};

// ---- construction and destruction ---------------------------------------------------------------------

Orb::RCPtr<LDeviceCommunicationInterface> LDeviceCommunicationInterface::Create()
{
    return Create(Orb::WString());
}

Orb::RCPtr<LDeviceCommunicationInterface>
LDeviceCommunicationInterface::Create(const Orb::WString& libraryPath)
{
    return Orb::RCPtr<LDeviceCommunicationInterface>(new LDeviceCommunicationInterface(libraryPath));
}

LDeviceCommunicationInterface::LDeviceCommunicationInterface(const Orb::WString& libraryPath)
    : mLibraryPath(libraryPath), mShared(std::make_unique<SharedState>())
{
    mShared->worker = LDeviceCommunicationThreadWorker::Create();
    mShared->event = Orb::LEvent::Create();
    // Last: nothing after it may fail, since the thread holds this object from here on. Its hold is an
    // internal reference, so that it does not keep the interface alive.
    mShared->threader = Orb::LEventGatedThreader::Create(mShared->event, mShared->worker,
                                                         Orb::ConstRCPtr<Orb::LRefCountedObject>(this),
                                                         Orb::ThreadPriorityNormal);
    // Counts the threader's hold on this object as internal so that ReleaseInternalReferences can
    // drop it; otherwise the thread's reference would keep the interface alive.
    AddInternalReferences(+1);
}

LDeviceCommunicationInterface::~LDeviceCommunicationInterface()
{
    // The order is: stop delivery and wait out a running drain, disconnect the stored device,
    // release and unload the library, then forget the receiver.
    EnableDelivery(false);
    if (Orb::DeviceControlClientInterface* client = GetClient())
    {
        const Orb::Variant device = CopyDevice();
        client->DisconnectDevice(&device);
        // Releases the library, which stops its callbacks, and unloads it.
        mShared->client.store(nullptr);
        mShared->clientOwner.reset();
    }
    mShared->receiver.store(nullptr);
    // The threader normally went with the internal reference; should it still be here, it stops before
    // the state its thread reads is freed.
    mShared->threader = nullptr;
}

int32_t LDeviceCommunicationInterface::ReleaseInternalReferences()
{
    // Moving the threader out empties the member, so a second call finds nothing and subtracts the
    // internal reference only once.
    Orb::RCPtr<Orb::LEventGatedThreader> threader = std::move(mShared->threader);
    if (threader)
    {
        AddInternalReferences(-1);
        threader = nullptr;
    }
    return Orb::LRefCountedObject::ReleaseInternalReferences();
}

// ---- the client and the device --------------------------------------------------------------------------

int32_t LDeviceCommunicationInterface::Open()
{
    Orb::MutexLock lock(mShared->mainLock);
    // A second Open changes nothing and answers 1, even when the first library failed to load.
    if (mShared->clientOwner)
        return 1;
    // Only an allocation failure makes Open fail. A library that cannot be loaded still yields a
    // bound client whose operations answer -1.
    try
    {
        mShared->clientOwner = mLibraryPath.IsEmpty()
                                   ? std::make_unique<Orb::DeviceControlClientInterface>()
                                   : std::make_unique<Orb::DeviceControlClientInterface>(mLibraryPath);
    }
    catch (const std::bad_alloc&)
    {
        return Orb::E_FAIL;
    }
    // Published after construction, so GetClient, which reads without a lock, never sees a
    // half-built binding; it then stays set until the destructor.
    mShared->client.store(mShared->clientOwner.get());
    return 0;
}

Orb::DeviceControlClientInterface* LDeviceCommunicationInterface::GetClient() const
{
    return mShared->client.load();
}

Orb::Variant LDeviceCommunicationInterface::CopyDevice() const
{
    Orb::MutexLock lock(mShared->mainLock);
    return mShared->device;
}

bool LDeviceCommunicationInterface::IsConnected() const
{
    // Answers true in every case, so NotifyConnectionEvent reports connected whenever it delivers.
    return true;
}

bool LDeviceCommunicationInterface::IsLinkActive() const
{
    return true;
}

void LDeviceCommunicationInterface::WaitForCall()
{
    // Takes the main lock and drops it at once, returning only after any call then holding it has
    // finished.
    Orb::MutexLock lock(mShared->mainLock);
}

void LDeviceCommunicationInterface::Activate() {}

int32_t LDeviceCommunicationInterface::GetDeviceList(const DeviceFilter&, DeviceList& list)
{
    // The filter is ignored: the answer is always a single entry holding an empty device handle.
    list.SetCount(1);
    list.GetAt(0).Clear();
    return 0;
}

int32_t LDeviceCommunicationInterface::WaitForRemoteDeviceListChange(const DeviceFilter& filter,
                                                                     DeviceList& list,
                                                                     uint32_t timeoutMilliseconds)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    // Changes are judged against the list as passed in. With a timeout of 600, searches run at
    // elapsed 0, 250, 500 and 750; the fourth sees 750 ≥ 600 and answers 1. A timeout of 0 makes
    // exactly one search.
    const DeviceList before(list);
    uint64_t elapsed = 0;
    for (;;)
    {
        Orb::Variant found;
        if (client->FindRemoteDevices(filter.GetData(), static_cast<int32_t>(filter.GetCount()), &found,
                                      VLX_FIND_CACHED) < 0)
            return Orb::E_FAIL;
        // Each search overwrites the caller's list, so it holds the latest result however this
        // returns, except after a failed search.
        ReadDeviceList(found, list);
        if (!list.IsEqual(before))
            return 0;
        if (elapsed >= timeoutMilliseconds)
            return 1;
        Platform::Sleep(kDevicePollMilliseconds);
        elapsed += kDevicePollMilliseconds;
    }
}

int32_t LDeviceCommunicationInterface::GetRemoteDevices(const DeviceFilter& filter, DeviceList& list)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    Orb::Variant found;
    // Unlike the wait, this asks for a full search, and the list is replaced only when the result
    // is not negative.
    const int32_t result = client->FindRemoteDevices(
        filter.GetData(), static_cast<int32_t>(filter.GetCount()), &found, VLX_FIND_FULL);
    if (result >= 0)
        ReadDeviceList(found, list);
    return result;
}

int32_t LDeviceCommunicationInterface::ConnectDevice(const Orb::Variant& device)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    {
        // The handle is stored before connecting and stays stored even when the library refuses,
        // so later calls and the destructor's disconnect use it.
        Orb::MutexLock lock(mShared->mainLock);
        mShared->device = device;
    }
    return client->ConnectDevice(&device, &LDeviceCommunicationInterface::OnDataReceived, this);
}

int32_t LDeviceCommunicationInterface::DisconnectDevice()
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::Variant device = CopyDevice();
    return client->DisconnectDevice(&device);
}

int32_t LDeviceCommunicationInterface::GetDevice(Orb::Variant& device)
{
    if (GetClient() == nullptr)
        return kNoClient;
    device = CopyDevice();
    return IsLinkActive() ? 0 : kLinkDown;
}

int32_t LDeviceCommunicationInterface::GetDeviceInfo(const Orb::Variant& device, uint8_t* block)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    return client != nullptr ? client->GetDeviceInfo(&device, block) : kNoClient;
}

// ---- parameter values ----------------------------------------------------------------------------------

int32_t LDeviceCommunicationInterface::RequestParamRanges(const Orb::ParamRanges& ranges)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::Variant device = CopyDevice();
    return client->RequestParamRanges(&device, &ranges);
}

int32_t LDeviceCommunicationInterface::RequestParamValues(const Orb::ParamDescriptors& descriptors)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::Variant device = CopyDevice();
    return client->RequestParamValues(&device, &descriptors);
}

int32_t LDeviceCommunicationInterface::RequestParamValue(const Orb::ParamDescriptor& descriptor)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::Variant device = CopyDevice();
    return client->RequestParamValue(&device, &descriptor);
}

int32_t LDeviceCommunicationInterface::GetParamRanges(int32_t first, int32_t second)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::Variant device = CopyDevice();
    return client->GetParamRanges(&device, first, second);
}

int32_t LDeviceCommunicationInterface::GetParamValues(int32_t first, int32_t second)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::Variant device = CopyDevice();
    return client->GetParamValues(&device, first, second);
}

int32_t LDeviceCommunicationInterface::GetParamValue(const Orb::ParamDescriptor& descriptor,
                                                     Orb::Variant& value)
{
    // With a client bound, every id goes to the device; the fixed answers below apply only before
    // Open.
    if (Orb::DeviceControlClientInterface* client = GetClient())
    {
        const Orb::Variant device = CopyDevice();
        return client->GetParamValue(&device, &descriptor, &value);
    }
    int32_t vendor = 0;
    GetVendorIndex(vendor);
    switch (descriptor.id)
    {
    case ParameterIds::ConnectionState:
        value.SetBool(true);
        return 0;
    case ParameterIds::VendorName:
        SetText(value, kVendorTexts[vendor]);
        return 0;
    case ParameterIds::ApplicationName:
        // The vendor index picks the pair: with index 0 the vendor name is the first text and the
        // application name the second.
        SetText(value, kVendorTexts[vendor + 1]);
        return 0;
    case ParameterIds::DeviceParameter:
        // Reached only without a client, so GetReservedParam answers kNoClient here.
        return GetReservedParam(value);
    default:
        return Orb::E_FAIL;
    }
}

int32_t LDeviceCommunicationInterface::SetParamValue(const Orb::ParamDescriptor& descriptor,
                                                     const Orb::Variant& value)
{
    if (mShared->receiver.load() == nullptr)
        return Orb::E_FAIL;
    if (descriptor.id == ParameterIds::ConnectionEvent)
        return NotifyConnectionEvent(value.GetInt64()) ? 0 : 1;
    // Ids named by IsRefusedOnWrite fail before the client is consulted.
    if (ParameterIds::IsRefusedOnWrite(descriptor.id))
        return Orb::E_FAIL;
    if (Orb::DeviceControlClientInterface* client = GetClient())
    {
        const Orb::Variant device = CopyDevice();
        return client->SetParamValue(&device, &descriptor, &value);
    }
    // Reached only without a client, so SetReservedParam answers kNoClient.
    if (descriptor.id == ParameterIds::DeviceParameter)
        return SetReservedParam(value);
    return Orb::E_FAIL;
}

int32_t LDeviceCommunicationInterface::SetParamValues(const Orb::ParamValues& values)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::Variant device = CopyDevice();
    return client->SetParamValues(&device, &values);
}

int32_t LDeviceCommunicationInterface::GetReservedParam(Orb::Variant& value)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::ParamDescriptor descriptor(ParameterIds::DeviceParameter);
    const Orb::Variant device = CopyDevice();
    return client->GetParamValue(&device, &descriptor, &value);
}

int32_t LDeviceCommunicationInterface::SetReservedParam(const Orb::Variant& value)
{
    Orb::DeviceControlClientInterface* client = GetClient();
    if (client == nullptr)
        return kNoClient;
    const Orb::ParamDescriptor descriptor(ParameterIds::DeviceParameter);
    const Orb::Variant device = CopyDevice();
    return client->SetParamValue(&device, &descriptor, &value);
}

int32_t LDeviceCommunicationInterface::GetVendorIndex(int32_t& index) const
{
    index = 0;
    return 0;
}

// ---- delivery -------------------------------------------------------------------------------------------

bool LDeviceCommunicationInterface::NotifyConnectionEvent(int64_t value)
{
    if (mShared->receiver.load() == nullptr)
        return false;
    // The receiver is called with the main lock held, so SetReceiver(null) cannot return while
    // this delivery runs.
    Orb::MutexLock lock(mShared->mainLock);
    // Read again under the lock: SetReceiver(null) waits for this lock before its caller goes away.
    DeviceCommunicationReceiver* receiver = mShared->receiver.load();
    if (receiver == nullptr)
        return false;
    // The delivered value is a two-item compound under ConnectionEvent: the written value, then
    // the connection state. A value of 7 arrives as {7, true}.
    Orb::Variant event[2];
    event[0].SetInt64(value);
    event[1].SetBool(IsConnected());
    Orb::Variant compound;
    compound.SetCompound(event, 2);
    const Orb::ParamValues set(Orb::ParamDescriptor(ParameterIds::ConnectionEvent), compound);
    receiver->OnParamValues(set);
    return IsConnected();
}

void LDeviceCommunicationInterface::SetReceiver(DeviceCommunicationReceiver* receiver)
{
    // The new receiver is published before the waits, so any drain or event that starts afterwards
    // reads it; only clearing waits.
    mShared->receiver.store(receiver);
    if (receiver != nullptr)
        return;
    // A connection event or a drain that read the old receiver has finished when these are free.
    {
        Orb::MutexLock lock(mShared->mainLock);
    }
    Orb::MutexLock lock(mShared->deliveryLock);
}

void LDeviceCommunicationInterface::ReleaseReceiver(DeviceCommunicationReceiver* receiver)
{
    DeviceCommunicationReceiver* expected = receiver;
    // Clears only when the given receiver is still the current one, so a receiver set since then
    // stays in place; then waits like SetReceiver(null).
    if (receiver != nullptr && mShared->receiver.compare_exchange_strong(expected, nullptr))
        SetReceiver(nullptr);
}

void LDeviceCommunicationInterface::EnableDelivery(bool enable)
{
    mShared->deliveryEnabled.store(enable);
    // The lock is taken and dropped at once to wait for a drain already under way. While delivery
    // stays disabled, sets dequeued afterwards are discarded.
    if (!enable)
        Orb::MutexLock lock(mShared->deliveryLock);
}

void LDeviceCommunicationInterface::OnDataReceived(void* context, int32_t, const Orb::ParamValues* values)
{
    // Runs on the library's thread with the context given at ConnectDevice. The set is copied into
    // a wrapper, so no reference to the library's buffer is kept.
    auto* self = static_cast<LDeviceCommunicationInterface*>(context);
    if (self == nullptr || values == nullptr)
        return;
    self->mShared->queue.Enqueue(ReceivedSet::Create(*values));
    self->mShared->event->Set();
}

void LDeviceCommunicationInterface::DeliverReceivedSets()
{
    Orb::MutexLock lock(mShared->deliveryLock);
    while (mShared->queue.GetCount() != 0)
    {
        const Orb::RCPtr<ReceivedSet> set = mShared->queue.Dequeue();
        // Read anew for each set, so a receiver change during a drain takes effect from the next
        // set. A set that is not delivered is dropped.
        DeviceCommunicationReceiver* receiver = mShared->receiver.load();
        if (mShared->deliveryEnabled.load() && receiver != nullptr && set)
            receiver->OnParamValues(set->GetValue());
    }
}

// ---- LDeviceCommunicationThreadWorker --------------------------------------------------------------------

Orb::RCPtr<LDeviceCommunicationThreadWorker> LDeviceCommunicationThreadWorker::Create()
{
    return Orb::RCPtr<LDeviceCommunicationThreadWorker>(new LDeviceCommunicationThreadWorker());
}

int32_t LDeviceCommunicationThreadWorker::DoWork(const Orb::ConstRCPtr<Orb::LRefCountedObject>& owner)
{
    // The threader holds the owner for as long as this runs, and it is stopped and joined before its hold
    // goes. No reference of its own is taken here: releasing one at the end of a drain could be the
    // interface's last outside reference, and the interface would then be destroyed on this thread, after
    // its owner believed it gone, unloading the client library late and from the wrong thread.
    auto* link =
        dynamic_cast<LDeviceCommunicationInterface*>(const_cast<Orb::LRefCountedObject*>(owner.Get()));
    if (link != nullptr)
        link->DeliverReceivedSets();
    return 0;
}
