/*
 * Implements the simulated service behind the client library's exports and test controls. Devices
 * live in mDevices, each with its configured results and a memory of descriptor/value pairs.
 * Connections tie a device handle to a callback and context under a serial number. All shared
 * state is guarded by mLock, and mChanged is notified whenever the queue, the connections or the
 * callback in progress change. Requests and SendParamValues queue one Delivery per connection,
 * which DeliveryLoop hands to callbacks on a lazily started thread with the lock released;
 * ShutDownLocked ends that thread by bumping mGeneration.
 */
#include "Libraries/DeviceControlClient/SimulatedDeviceService.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace DeviceControlClient
{

namespace
{

// Position i holds the name of Export value i, so FindExport's index can be used directly as an
// Export and call counts can be reported by name.
constexpr std::array<std::string_view, static_cast<size_t>(Export::Count)> kExportNames = {
    "VLX_FindDevices",        "VLX_FindRemoteDevices", "VLX_ConnectDevice",    "VLX_RequestParamRanges",
    "VLX_RequestParamValues", "VLX_GetParamRanges",    "VLX_GetParamValues",   "VLX_GetParamValue",
    "VLX_SetParamValue",      "VLX_SetParamValues",    "VLX_DisconnectDevice", "VLX_IsDeviceConnected",
    "VLX_GetDeviceInfo",      "VLX_ReleaseAll"};

// Answered by WaitUntilDelivered when the wait ends by time-out rather than by the queue draining.
constexpr int32_t kWaitTimedOut = 258;

Orb::Variant MakeText(const char* text)
{
    Orb::Variant value;
    value.SetString(text);
    return value;
}

// True when id lies in any range; a range with firstId 10 and count 5 holds ids 10 to 14, so id 15
// gives offset 5, which is not below 5. Entries that GetAt cannot read are skipped.
bool RangeHolds(const Orb::ParamRanges& ranges, int32_t id)
{
    const uint32_t count = ranges.GetCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        Orb::ParamRange range;
        if (ranges.GetAt(i, range) != 0)
            continue;
        // The id is widened to 64 bits before subtracting, so a large gap between id and firstId
        // cannot wrap around in 32-bit arithmetic.
        const int64_t offset = static_cast<int64_t>(id) - range.firstId;
        if (offset >= 0 && offset < range.count)
            return true;
    }
    return false;
}

// An empty vector still yields a compound with zero items, so callers always receive a compound
// rather than an empty variant.
Orb::Variant MakeCompound(const std::vector<Orb::Variant>& items)
{
    Orb::Variant compound;
    compound.SetCompound(items.data(), static_cast<uint32_t>(items.size()));
    return compound;
}

} // namespace

// Linear search over kExportNames; the comparison is exact and case-sensitive, and any other name
// gives -1.
int32_t FindExport(std::string_view name)
{
    for (size_t i = 0; i < kExportNames.size(); ++i)
    {
        if (kExportNames[i] == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

SimulatedDeviceService::Device::Device(const Orb::Variant& deviceHandle) : handle(deviceHandle)
{
    // Every new device starts with these two stored values, in this order, so they come first in
    // memory and therefore first in a range answer that covers them.
    memory.push_back({Orb::ParamDescriptor(-9), MakeText("Corvane")});
    memory.push_back({Orb::ParamDescriptor(-10), MakeText("Vantrel Rededaze Editor")});
}

SimulatedDeviceService::SimulatedDeviceService() = default;

// Runs when the static instance from Get is destroyed, so connections are closed and the delivery
// thread is joined or detached before the members go away.
SimulatedDeviceService::~SimulatedDeviceService()
{
    Lock lock(mLock);
    ShutDownLocked(lock);
}

SimulatedDeviceService& SimulatedDeviceService::Get()
{
    // Function-local static: created on first use, and shared by the exports and the test
    // controls.
    static SimulatedDeviceService service;
    return service;
}

void SimulatedDeviceService::CountCall(Export which)
{
    // Atomic, so counting needs no lock and cannot block behind a callback in progress.
    mCallCounts[static_cast<size_t>(which)].fetch_add(1);
}

int32_t SimulatedDeviceService::GetCallCount(Export which) const
{
    return mCallCounts[static_cast<size_t>(which)].load();
}

// ---- exports ---------------------------------------------------------------------------------------

int32_t SimulatedDeviceService::FindDevices() const
{
    Lock lock(mLock);
    // Unlisted devices still exist with their configuration, but searches do not count them.
    return static_cast<int32_t>(
        std::count_if(mDevices.begin(), mDevices.end(), [](const auto& device) { return device->listed; }));
}

int32_t SimulatedDeviceService::FindRemoteDevices(int32_t filterCount, const void* filter,
                                                  Orb::Variant& found, int32_t mode)
{
    // Rejected arguments give E_INVALIDARG without touching found.
    if (filterCount < 0 || (filterCount > 0 && filter == nullptr) ||
        (mode != VLX_FIND_CACHED && mode != VLX_FIND_FULL))
        return Orb::E_INVALIDARG;
    Lock lock(mLock);
    // Indexed by mode, which the check above limits to the two find modes; Reset sets both entries
    // back to 0.
    const int32_t result = mFindResults[static_cast<size_t>(mode)];
    std::vector<Orb::Variant> handles;
    // A negative configured result skips the listing, so found becomes a compound with no items.
    if (result >= 0)
    {
        for (const auto& device : mDevices)
        {
            if (device->listed)
                handles.push_back(device->handle);
        }
    }
    found = MakeCompound(handles);
    return result;
}

int32_t SimulatedDeviceService::Connect(const Orb::Variant& device, VLX_DataCallback callback, void* context)
{
    if (callback == nullptr)
        return Orb::E_INVALIDARG;
    Lock lock(mLock);
    const Device* known = FindDeviceLocked(device);
    // A removed device keeps its Device entry but is unlisted, so it refuses connections the same
    // way an unknown one does.
    if (known == nullptr || !known->listed)
        return Orb::E_FAIL;
    const int32_t result = known->connectResult;
    if (result < 0)
        return result;
    // Connecting the same device for the same receiver again replaces the earlier connection.
    const Orb::Variant handle = known->handle;
    std::vector<uint64_t> replaced;
    for (const Connection& connection : mConnections)
    {
        if (connection.device == handle && connection.context == context)
            replaced.push_back(connection.serial);
    }
    if (!replaced.empty())
    {
        CloseConnectionsLocked(
            lock, [&](const Connection& c)
            { return std::find(replaced.begin(), replaced.end(), c.serial) != replaced.end(); });
        // The wait for a callback in progress let other calls in: the device may be gone by now.
        known = FindDeviceLocked(handle);
        if (known == nullptr || !known->listed)
            return Orb::E_FAIL;
    }
    // Serials start at 1, so 0 can mark "no callback running" in mCallingSerial.
    mConnections.push_back({mNextSerial++, handle, callback, context});
    return result;
}

int32_t SimulatedDeviceService::Disconnect(const Orb::Variant& device)
{
    Lock lock(mLock);
    // Answers S_FALSE without closing anything when the device has no connection.
    if (!IsConnectedLocked(device))
        return Orb::S_FALSE;
    // Closes every connection to the device, whatever its context, and waits out a callback in
    // progress unless called from that callback.
    CloseConnectionsLocked(lock, [&](const Connection& c) { return c.device == device; });
    return Orb::S_OK;
}

int32_t SimulatedDeviceService::IsConnected(const Orb::Variant& device) const
{
    Lock lock(mLock);
    return IsConnectedLocked(device) ? Orb::S_OK : Orb::S_FALSE;
}

int32_t SimulatedDeviceService::RequestRanges(const Orb::Variant& device, const Orb::ParamRanges& ranges)
{
    Lock lock(mLock);
    Device* known = FindDeviceLocked(device);
    if (known == nullptr || !IsConnectedLocked(device))
        return Orb::E_FAIL;
    // The request is recorded before the answer is built, so GetRequests shows it even when the
    // device holds nothing in the ranges.
    known->rangeRequests.push_back(ranges);
    // The device answers with the values it holds in the ranges, as one set.
    std::vector<Orb::ParamValue> answer;
    // The answer follows memory order, not range order.
    for (const StoredValue& stored : known->memory)
    {
        if (RangeHolds(ranges, stored.descriptor.id))
            answer.emplace_back(stored.descriptor, stored.value);
    }
    // No set is queued when nothing matches, so the callback only runs for non-empty answers.
    if (!answer.empty())
    {
        Orb::ParamValues values;
        values.Set(answer.data(), static_cast<uint32_t>(answer.size()));
        QueueForConnectionsLocked(device, values);
    }
    return Orb::S_OK;
}

int32_t SimulatedDeviceService::RequestValues(const Orb::Variant& device,
                                              const Orb::ParamDescriptors& descriptors)
{
    Lock lock(mLock);
    Device* known = FindDeviceLocked(device);
    if (known == nullptr || !IsConnectedLocked(device))
        return Orb::E_FAIL;
    known->descriptorRequests.push_back(descriptors);
    std::vector<Orb::ParamValue> answer;
    const uint32_t count = descriptors.GetCount();
    // Answers follow the order of the descriptors; a descriptor asked twice is answered twice, and
    // an unreadable one is skipped.
    for (uint32_t i = 0; i < count; ++i)
    {
        Orb::ParamDescriptor wanted;
        if (descriptors.GetAt(i, wanted) != 0)
            continue;
        for (const StoredValue& stored : known->memory)
        {
            if (stored.descriptor == wanted)
                answer.emplace_back(stored.descriptor, stored.value);
        }
    }
    if (!answer.empty())
    {
        Orb::ParamValues values;
        values.Set(answer.data(), static_cast<uint32_t>(answer.size()));
        QueueForConnectionsLocked(device, values);
    }
    return Orb::S_OK;
}

int32_t SimulatedDeviceService::AnswerConnected(const Orb::Variant& device) const
{
    Lock lock(mLock);
    return IsConnectedLocked(device) ? Orb::S_OK : Orb::E_FAIL;
}

int32_t SimulatedDeviceService::GetValue(const Orb::Variant& device, const Orb::ParamDescriptor& descriptor,
                                         Orb::Variant& value) const
{
    // Cleared first so every failure leaves value empty.
    value.Clear();
    Lock lock(mLock);
    const Device* known = FindDeviceLocked(device);
    if (known == nullptr)
        return Orb::E_FAIL;
    // The connection state can be asked of any known device.
    if (descriptor.id == -2)
    {
        value.SetBool(IsConnectedLocked(device));
        return Orb::S_OK;
    }
    // Any other descriptor needs a connection; a connected device that does not hold it answers
    // S_FALSE.
    if (!IsConnectedLocked(device))
        return Orb::E_FAIL;
    for (const StoredValue& stored : known->memory)
    {
        if (stored.descriptor == descriptor)
        {
            value = stored.value;
            return Orb::S_OK;
        }
    }
    return Orb::S_FALSE;
}

int32_t SimulatedDeviceService::SetValue(const Orb::Variant& device, const Orb::ParamDescriptor& descriptor,
                                         const Orb::Variant& value)
{
    Lock lock(mLock);
    Device* known = FindDeviceLocked(device);
    if (known == nullptr || !IsConnectedLocked(device))
        return Orb::E_FAIL;
    // A negative write result refuses the value: it is neither stored nor recorded.
    if (known->writeResult < 0)
        return known->writeResult;
    // Stored and recorded; a non-negative writeResult, including a positive one, is returned after
    // that.
    StoreValueLocked(*known, descriptor, value);
    known->written.emplace_back(descriptor, value);
    return known->writeResult;
}

int32_t SimulatedDeviceService::SetValues(const Orb::Variant& device, const Orb::ParamValues& values)
{
    // Checked before taking the lock because it needs no shared state.
    if (values.GetType() != Orb::Variant::TypeCompound)
        return Orb::E_INVALIDARG;
    Lock lock(mLock);
    Device* known = FindDeviceLocked(device);
    if (known == nullptr || !IsConnectedLocked(device))
        return Orb::E_FAIL;
    if (known->writeResult < 0)
        return known->writeResult;
    const uint32_t count = values.GetCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        Orb::ParamValue item;
        if (values.GetAt(i, item) != 0)
            return Orb::E_INVALIDARG;
        StoreValueLocked(*known, item.descriptor, item.value);
        known->written.push_back(item);
    }
    return known->writeResult;
}

int32_t SimulatedDeviceService::GetDeviceInfo(const Orb::Variant& device, uint8_t* block) const
{
    if (block == nullptr)
        return Orb::E_INVALIDARG;
    Lock lock(mLock);
    const Device* known = FindDeviceLocked(device);
    if (known == nullptr)
        return Orb::E_FAIL;
    if (known->infoResult < 0)
        return known->infoResult;
    // Copies info.size() bytes, so block must hold VLX_DEVICE_INFO_SIZE bytes; the copy happens
    // only for a non-negative infoResult.
    std::memcpy(block, known->info.data(), known->info.size());
    return known->infoResult;
}

int32_t SimulatedDeviceService::ReleaseAll()
{
    Lock lock(mLock);
    // Devices and their configuration survive; only connections, queued sets and the delivery
    // thread end.
    ShutDownLocked(lock);
    return Orb::S_OK;
}

// ---- test controls ---------------------------------------------------------------------------------

int32_t SimulatedDeviceService::Reset()
{
    Lock lock(mLock);
    // Shutting down first makes sure no callback is running while the devices are destroyed.
    ShutDownLocked(lock);
    mDevices.clear();
    mFindResults = {};
    for (auto& count : mCallCounts)
        count.store(0);
    return Orb::S_OK;
}

int32_t SimulatedDeviceService::AddDevice(const Orb::Variant& device)
{
    Lock lock(mLock);
    if (Device* known = FindDeviceLocked(device))
    {
        // Re-adding a removed device lists it again with its configuration, memory and records
        // intact, answering S_OK; only an already listed device gives S_FALSE.
        const bool wasListed = known->listed;
        known->listed = true;
        return wasListed ? Orb::S_FALSE : Orb::S_OK;
    }
    mDevices.push_back(std::make_unique<Device>(device));
    return Orb::S_OK;
}

int32_t SimulatedDeviceService::RemoveDevice(const Orb::Variant& device)
{
    Lock lock(mLock);
    Device* known = FindDeviceLocked(device);
    if (known == nullptr || !known->listed)
        return Orb::S_FALSE;
    // The device keeps its configuration, so a test can plug it in again.
    known->listed = false;
    // Closing waits out a callback in progress, so no callback for this device starts after
    // RemoveDevice returns, unless it was called from that callback.
    CloseConnectionsLocked(lock, [&](const Connection& c) { return c.device == device; });
    return Orb::S_OK;
}

int32_t SimulatedDeviceService::SetFindResult(int32_t mode, int32_t result)
{
    if (mode != VLX_FIND_CACHED && mode != VLX_FIND_FULL)
        return Orb::E_INVALIDARG;
    Lock lock(mLock);
    mFindResults[static_cast<size_t>(mode)] = result;
    return Orb::S_OK;
}

int32_t SimulatedDeviceService::SetConnectResult(const Orb::Variant& device, int32_t result)
{
    // Works on removed devices too, since ConfigureDevice does not look at listed.
    return ConfigureDevice(device, [&](Device& known) { known.connectResult = result; });
}

int32_t SimulatedDeviceService::SetDeviceInfo(const Orb::Variant& device, const uint8_t* block,
                                              int32_t result)
{
    return ConfigureDevice(device,
                           [&](Device& known)
                           {
                               // A null block means zeros; otherwise block must hold
                               // VLX_DEVICE_INFO_SIZE bytes.
                               if (block != nullptr)
                                   std::memcpy(known.info.data(), block, known.info.size());
                               else
                                   known.info.fill(0);
                               known.infoResult = result;
                           });
}

int32_t SimulatedDeviceService::SetWriteResult(const Orb::Variant& device, int32_t result)
{
    return ConfigureDevice(device, [&](Device& known) { known.writeResult = result; });
}

int32_t SimulatedDeviceService::StoreDeviceValue(const Orb::Variant& device,
                                                 const Orb::ParamDescriptor& descriptor,
                                                 const Orb::Variant& value)
{
    return ConfigureDevice(device, [&](Device& known) { StoreValueLocked(known, descriptor, value); });
}

int32_t SimulatedDeviceService::SendParamValues(const Orb::Variant& device, const Orb::ParamValues& values)
{
    if (values.GetType() != Orb::Variant::TypeCompound)
        return -1;
    Lock lock(mLock);
    Device* known = FindDeviceLocked(device);
    if (known == nullptr)
        return -1;
    const uint32_t count = values.GetCount();
    // Unreadable items are not stored, but the set is still queued as given.
    for (uint32_t i = 0; i < count; ++i)
    {
        Orb::ParamValue item;
        if (values.GetAt(i, item) == 0)
            StoreValueLocked(*known, item.descriptor, item.value);
    }
    return QueueForConnectionsLocked(device, values) ? Orb::S_OK : Orb::S_FALSE;
}

int32_t SimulatedDeviceService::WaitUntilDelivered(uint32_t timeoutMilliseconds)
{
    Lock lock(mLock);
    // The predicate is checked first, so an already empty queue with no callback running answers 0
    // at once, even with no delivery thread.
    const bool delivered = mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                                             [&] { return mQueue.empty() && mCallingSerial == 0; });
    return delivered ? Orb::S_OK : kWaitTimedOut;
}

int32_t SimulatedDeviceService::GetWrittenValues(const Orb::Variant& device, Orb::Variant& values) const
{
    Lock lock(mLock);
    const Device* known = FindDeviceLocked(device);
    if (known == nullptr)
    {
        values.Clear();
        return -1;
    }
    Orb::ParamValues list;
    // An empty record is still set to a zero-item compound, so the caller gets a compound with
    // count 0 rather than an empty variant.
    if (!known->written.empty())
        list.Set(known->written.data(), static_cast<uint32_t>(known->written.size()));
    else
        list.SetCompound(static_cast<const Orb::Variant*>(nullptr), 0);
    values = list;
    return static_cast<int32_t>(known->written.size());
}

int32_t SimulatedDeviceService::GetRequests(const Orb::Variant& device, Orb::Variant& ranges,
                                            Orb::Variant& descriptors) const
{
    Lock lock(mLock);
    const Device* known = FindDeviceLocked(device);
    if (known == nullptr)
    {
        ranges.Clear();
        descriptors.Clear();
        return -1;
    }
    ranges = MakeCompound(known->rangeRequests);
    descriptors = MakeCompound(known->descriptorRequests);
    // For example, two range requests and one descriptor request answer 3.
    return static_cast<int32_t>(known->rangeRequests.size() + known->descriptorRequests.size());
}

int32_t SimulatedDeviceService::GetConnectionCount(const Orb::Variant& device) const
{
    Lock lock(mLock);
    if (FindDeviceLocked(device) == nullptr)
        return -1;
    // A removed device is still known and answers 0, because RemoveDevice closed its connections.
    return static_cast<int32_t>(std::count_if(mConnections.begin(), mConnections.end(),
                                              [&](const Connection& c) { return c.device == device; }));
}

bool SimulatedDeviceService::IsDeliveryThreadRunning() const
{
    Lock lock(mLock);
    // Becomes true only when QueueForConnectionsLocked first queues a set, and false again once
    // ShutDownLocked has joined or detached the thread.
    return mDeliveryThread.joinable();
}

// ---- internals -------------------------------------------------------------------------------------

int32_t SimulatedDeviceService::ConfigureDevice(const Orb::Variant& device,
                                                const std::function<void(Device&)>& configure)
{
    Lock lock(mLock);
    Device* known = FindDeviceLocked(device);
    if (known == nullptr)
        return Orb::E_FAIL;
    // The callback runs under mLock, so it may only touch the Device it is given.
    configure(*known);
    return Orb::S_OK;
}

// Caller must hold mLock; the pointer stays valid only until mDevices is cleared by Reset.
SimulatedDeviceService::Device* SimulatedDeviceService::FindDeviceLocked(const Orb::Variant& handle)
{
    for (const auto& device : mDevices)
    {
        if (device->handle == handle)
            return device.get();
    }
    return nullptr;
}

const SimulatedDeviceService::Device*
SimulatedDeviceService::FindDeviceLocked(const Orb::Variant& handle) const
{
    return const_cast<SimulatedDeviceService*>(this)->FindDeviceLocked(handle);
}

bool SimulatedDeviceService::IsConnectedLocked(const Orb::Variant& handle) const
{
    // Compares with the handle in each Connection, which Connect takes from the Device, so any
    // handle equal to it matches.
    return std::any_of(mConnections.begin(), mConnections.end(),
                       [&](const Connection& c) { return c.device == handle; });
}

void SimulatedDeviceService::StoreValueLocked(Device& device, const Orb::ParamDescriptor& descriptor,
                                              const Orb::Variant& value)
{
    // Replaces the value of an equal descriptor in place, keeping its position; new descriptors
    // are appended.
    for (StoredValue& stored : device.memory)
    {
        if (stored.descriptor == descriptor)
        {
            stored.value = value;
            return;
        }
    }
    device.memory.push_back({descriptor, value});
}

bool SimulatedDeviceService::QueueForConnectionsLocked(const Orb::Variant& handle,
                                                       const Orb::ParamValues& values)
{
    bool queued = false;
    for (const Connection& connection : mConnections)
    {
        if (connection.device == handle)
        {
            // Each connection gets its own copy of the set under its serial, so closing one
            // connection drops only its items.
            mQueue.push_back({connection.serial, values});
            queued = true;
        }
    }
    if (!queued)
        return false;
    if (!mDeliveryThread.joinable())
    {
        // The new thread's generation is the current one, so the next ShutDownLocked, which bumps
        // mGeneration, ends it.
        const uint64_t generation = ++mGeneration;
        mDeliveryThread = std::thread([this, generation] { DeliveryLoop(generation); });
    }
    // Wakes the delivery loop and any WaitUntilDelivered whose predicate now depends on the queue.
    mChanged.notify_all();
    return true;
}

template <class Matches> void SimulatedDeviceService::CloseConnectionsLocked(Lock& lock, Matches matches)
{
    std::vector<uint64_t> closed;
    for (auto connection = mConnections.begin(); connection != mConnections.end();)
    {
        if (matches(*connection))
        {
            closed.push_back(connection->serial);
            connection = mConnections.erase(connection);
        }
        else
        {
            ++connection;
        }
    }
    if (closed.empty())
        return;
    const auto isClosed = [&](uint64_t serial)
    { return std::find(closed.begin(), closed.end(), serial) != closed.end(); };
    // Items queued for the closed connections are discarded and never delivered.
    std::erase_if(mQueue, [&](const Delivery& delivery) { return isClosed(delivery.connectionSerial); });
    // Waiters in WaitUntilDelivered may now find the queue empty.
    mChanged.notify_all();
    // From inside a callback the call in progress is the caller itself: it ends when the caller returns.
    if (mCallingThread == std::this_thread::get_id())
        return;
    // Because mCallingSerial is 0 when idle and serials start at 1, this returns at once when no
    // closed connection is being called back. The lock is released while waiting, so other calls
    // can run meanwhile.
    mChanged.wait(lock, [&] { return !isClosed(mCallingSerial); });
}

void SimulatedDeviceService::ShutDownLocked(Lock& lock)
{
    CloseConnectionsLocked(lock, [](const Connection&) { return true; });
    // The queue is already free of closed connections' items; clearing also drops anything left
    // for connections that no longer exist.
    mQueue.clear();
    // DeliveryLoop compares its generation with mGeneration, so this tells the running loop to
    // return on its next wake-up.
    ++mGeneration;
    mChanged.notify_all();
    if (!mDeliveryThread.joinable())
        return;
    // A thread cannot join itself, since std::thread::join would throw on a self-join.
    if (mDeliveryThread.get_id() == std::this_thread::get_id())
    {
        // Released from inside a callback: the loop ends when the callback returns.
        mDeliveryThread.detach();
        return;
    }
    std::thread ending = std::move(mDeliveryThread);
    // The lock is released for the join because the loop needs mLock to see the new generation and
    // return.
    lock.unlock();
    ending.join();
    lock.lock();
}

void SimulatedDeviceService::DeliveryLoop(uint64_t generation)
{
    Lock lock(mLock);
    for (;;)
    {
        // Wakes on a new generation or queued work; the generation is checked first, so shutdown
        // wins over remaining items.
        mChanged.wait(lock, [&] { return mGeneration != generation || !mQueue.empty(); });
        if (mGeneration != generation)
            return;
        Delivery delivery = std::move(mQueue.front());
        mQueue.pop_front();
        const auto connection =
            std::find_if(mConnections.begin(), mConnections.end(),
                         [&](const Connection& c) { return c.serial == delivery.connectionSerial; });
        // The connection closed after the item was queued; notifying lets WaitUntilDelivered see
        // the queue shrink.
        if (connection == mConnections.end())
        {
            mChanged.notify_all();
            continue;
        }
        const VLX_DataCallback callback = connection->callback;
        void* const context = connection->context;
        // Set before unlocking so CloseConnectionsLocked knows to wait for this callback to
        // finish.
        mCallingSerial = delivery.connectionSerial;
        mCallingThread = std::this_thread::get_id();
        // The callback runs without the lock so it can call the exports, including Disconnect and
        // ReleaseAll, without deadlocking.
        lock.unlock();
        callback(context, 0, &delivery.values);
        delivery.values.Clear();
        lock.lock();
        // Clearing these and notifying releases closers waiting in CloseConnectionsLocked and
        // waiters in WaitUntilDelivered.
        mCallingSerial = 0;
        mCallingThread = std::thread::id();
        mChanged.notify_all();
    }
}

} // namespace DeviceControlClient
