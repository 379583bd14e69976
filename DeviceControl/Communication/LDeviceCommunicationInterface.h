// The system's only door to the device-control client library. It owns the library binding and the
// handle of the selected device, answers a few special parameter ids itself, and turns the library's
// data callbacks (which arrive on the library's threads) into calls of the receiver's OnParamValues on
// a delivery thread of its own.
//
// Locks, always taken in this order when nested: the delivery lock (held by the delivery thread for a
// whole drain; the receiver then takes the root module's store lock), the store lock, the main lock
// (guards the device handle and the delivery of connection events). The queue lock guards the ring of
// received sets only. Calls into the library run with none of these held.
#pragma once

#include "DeviceControl/Client/DeviceControlClientInterface.h"
#include "DeviceControl/Communication/DeviceCommunicationReceiver.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptors.h"
#include "OrbFramework/Utilities/Storage/ParamRanges.h"
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/Utilities/Threads/LThreadWorker.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <array>
#include <cstdint>
#include <memory>

// A 16-byte device class identifier; lists of them filter device searches.
struct DeviceClassId
{
    std::array<uint8_t, 16> bytes{};
};

class LDeviceCommunicationInterface : public virtual Orb::LRefCountedObject
{
public:
    using DeviceFilter = Orb::Array<DeviceClassId>;
    using DeviceList = Orb::Array<Orb::Variant>;

    // The interface with its delivery thread started, waiting; the library is looked for by Open in the
    // executable's folder, or at libraryPath when one is given.
    static Orb::RCPtr<LDeviceCommunicationInterface> Create();
    static Orb::RCPtr<LDeviceCommunicationInterface> Create(const Orb::WString& libraryPath);

    // Binds the client library (once): 1 when already done, 0 also when the library did not load (every
    // library call then answers -1), E_FAIL only when the binding could not be made.
    virtual int32_t Open();
    virtual bool IsConnected() const;
    // Posts the one-entry set {-4: {value as int64, IsConnected}} to the receiver under the main lock;
    // false without a receiver, else IsConnected. The receiver takes its store lock inside: callers hold
    // that lock already (the root module's write path does), so that the store lock stays first.
    virtual bool NotifyConnectionEvent(int64_t value);
    // Returns once no call holds the main lock.
    virtual void WaitForCall();
    virtual void Activate();
    // Always the one placeholder device (an empty handle); 0. The library is not consulted.
    virtual int32_t GetDeviceList(const DeviceFilter& filter, DeviceList& list);
    // Queries the remote devices every 250 ms until the list differs from the one passed in (0, list
    // updated) or the time-out in ms has passed (1); -1 without a client, E_FAIL when a query fails.
    virtual int32_t WaitForRemoteDeviceListChange(const DeviceFilter& filter, DeviceList& list,
                                                  uint32_t timeoutMilliseconds);
    // A full search; the list is set on a result of 0 or more, which is returned.
    virtual int32_t GetRemoteDevices(const DeviceFilter& filter, DeviceList& list);
    // Keeps a copy of the handle as the device (also when the connect fails) and connects it with the
    // data callback; -1 without a client.
    virtual int32_t ConnectDevice(const Orb::Variant& device);
    // Library calls with the selected device; -1 without a client.
    virtual int32_t RequestParamRanges(const Orb::ParamRanges& ranges);
    virtual int32_t RequestParamValues(const Orb::ParamDescriptors& descriptors);
    virtual int32_t RequestParamValue(const Orb::ParamDescriptor& descriptor);
    virtual int32_t GetParamRanges(int32_t first, int32_t second);
    virtual int32_t GetParamValues(int32_t first, int32_t second);
    // With a client, the library answers every id. Without one: -2 true, -9 the vendor name, -10 the
    // application name (8-bit texts), -8 -1, any other id E_FAIL.
    virtual int32_t GetParamValue(const Orb::ParamDescriptor& descriptor, Orb::Variant& value);
    // E_FAIL without a receiver. -4: 0 when NotifyConnectionEvent answers true, else 1. -242 to -240:
    // E_FAIL. With a client the library takes the value; without one -8 gives -1, any other id E_FAIL.
    virtual int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value);
    virtual int32_t SetParamValues(const Orb::ParamValues& values);
    virtual bool IsLinkActive() const;
    // A copy of the selected device's handle: 0 (or -3 when the link is down); -1 without a client.
    virtual int32_t GetDevice(Orb::Variant& device);
    // Library disconnect of the selected device, whose handle stays stored; -1 without a client.
    virtual int32_t DisconnectDevice();
    // block: VLX_DEVICE_INFO_SIZE bytes; -1 without a client.
    virtual int32_t GetDeviceInfo(const Orb::Variant& device, uint8_t* block);
    // The device parameter {-8, no qualifier} of the selected device; -1 without a client.
    virtual int32_t GetReservedParam(Orb::Variant& value);
    virtual int32_t SetReservedParam(const Orb::Variant& value);
    virtual int32_t GetVendorIndex(int32_t& index) const;

    // Not owned. Clearing it waits until no delivery and no connection event uses the old receiver; do
    // not clear it while holding the store lock.
    void SetReceiver(DeviceCommunicationReceiver* receiver);
    // Clears the receiver, as SetReceiver(null), only while it is still the given one: a receiver that
    // goes away calls it, so that nothing reaches it afterwards.
    void ReleaseReceiver(DeviceCommunicationReceiver* receiver);
    // Clearing waits for a delivery in progress; sets dequeued while delivery is off are dropped.
    void EnableDelivery(bool enable);

    // The data callback the library is given, with the interface as context.
    static void OnDataReceived(void* context, int32_t reserved, const Orb::ParamValues* values);

protected:
    explicit LDeviceCommunicationInterface(const Orb::WString& libraryPath);
    ~LDeviceCommunicationInterface() override;

    // The delivery thread holds the interface as its work's owner; when only that hold is left, it is
    // let go here, which stops and joins the thread.
    int32_t ReleaseInternalReferences() override;

private:
    friend class LDeviceCommunicationThreadWorker;
    struct SharedState;

    Orb::DeviceControlClientInterface* GetClient() const;
    Orb::Variant CopyDevice() const;
    // Hands every queued set to the receiver, oldest first, under the delivery lock.
    void DeliverReceivedSets();

    const Orb::WString mLibraryPath;
    std::unique_ptr<SharedState> mShared;
};

// The delivery thread's work: drains the received sets of the interface it is given as owner.
class LDeviceCommunicationThreadWorker : public Orb::LThreadWorker
{
public:
    static Orb::RCPtr<LDeviceCommunicationThreadWorker> Create();

    int32_t DoWork(const Orb::ConstRCPtr<Orb::LRefCountedObject>& owner) override;
};
