// The single entry point of the editing engine: it owns the device-communication interface, the
// parameter cache and the root module, follows the connection state, watches the list of remote devices
// on a worker thread, and posts every value change into the "application" notification centre, from
// where the user interface picks it up at its next pump. The edit panels, the MIDI program transfer and
// the program files all write through SetParamValue and read through GetParamValues.
//
// Threads: the public operations run on the UI thread (SetParamValue and GetParamValues also on the MIDI
// pool thread); the worker loop runs on the threader's thread; received values arrive through the root's
// change callback on the interface's delivery thread. The engine lock guards the selected device, the
// remote devices, the reconnection flag and the calls that connect the root; the flags are atomics. The
// write path takes no engine lock, so a connect in progress never holds up an edit.
#pragma once

#include "DeviceControl/Cache/LParamCache.h"
#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Notification/NotificationHandler.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/LPair.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/Utilities/Threads/LThreadWorker.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/Utilities/Threads/RetriggerableThreader.h"
#include "OrbFramework/objectbase/LHolder.h"
#include "OrbFramework/objectbase/LWrapper.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Posted, never distributed synchronously, to the "application" centre.
// One changed value (ParamValuePair), or three and more changed together (ParamValuesWrapper).
inline constexpr char16_t NID_PARAM_MODULE_STATE_CHANGE[] = u"NID_PARAM_MODULE_STATE_CHANGE";
// The connection state changed (ConnectionStateHolder).
inline constexpr char16_t NID_DEVICE_CONNECTION_STATE_CHANGE[] = u"NID_DEVICE_CONNECTION_STATE_CHANGE";
// The remote device list changed (DeviceCountHolder: the number of remote devices).
inline constexpr char16_t NID_REMOTE_DEVICE_LIST_CHANGE[] = u"NID_REMOTE_DEVICE_LIST_CHANGE";
// Subscribed in the "application" centre: a request to write one value (ParamValuePair).
inline constexpr char16_t NID_PARAM_MODULE_CHANGE_REQ[] = u"NID_PARAM_MODULE_CHANGE_REQ";

// The text of a changed value's pair: the descriptor's id in decimal.
Orb::WString ParamDescriptorToString(const Orb::ParamDescriptor& descriptor);

class LRootModuleEngine : public Orb::LNotificationClient, public Orb::LThreadWorker
{
public:
    enum DeviceConnectionState : int32_t
    {
        NoConnection = 0,
        ReconnectionPending = 1,
        KnownDeviceAwaited = 2,
        Connected = 3
    };

    // Notification parameters.
    using ParamValuePair = Orb::LPair<Orb::ParamDescriptor, Orb::Variant, &ParamDescriptorToString>;
    using ParamValuesWrapper = Orb::LWrapper<Orb::ParamValues>;
    using ConnectionStateHolder = Orb::LHolder<DeviceConnectionState>;
    using DeviceCountHolder = Orb::LHolder<unsigned int>;

    using DeviceList = Orb::Array<Orb::Variant>;
    // Makes the device-communication interface that Initialize opens.
    using InterfaceFactory = std::function<Orb::RCPtr<LDeviceCommunicationInterface>()>;

    // Time between two passes of the worker, and the longest wait for a device-list change in a pass.
    static constexpr uint32_t DefaultPassIntervalMilliseconds = 1500;
    // WaitWorkerStopped polls this often, 1 ms apart.
    static constexpr uint32_t WorkerStopPolls = 10000;
    // Wait passes between two full device searches.
    static constexpr uint32_t WaitPassesPerQuery = 8;

    // An engine whose interface looks for the client library in the executable's folder.
    static Orb::RCPtr<LRootModuleEngine> Create();
    // An engine whose interface the factory makes (another library path, or a scripted interface).
    static Orb::RCPtr<LRootModuleEngine> Create(InterfaceFactory factory);

    // Builds interface, cache (27 entries) and root numbered from firstParamId, reports the 27 values in
    // one notification and selects the first device (the placeholder). 0; E_FAIL without a notification
    // handler; 1 when already initialised. Throws the failed result when the handler cannot be
    // registered in the "application" centre.
    int32_t Initialize(int32_t firstParamId);

    // The one write path for edits, program dumps and file loads. E_FAIL (nothing changes) unless the
    // state is Connected; otherwise the root's write result (0 also when the value was already there).
    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value);
    // Entries startIndex + i get {range.firstId + i, no qualifier} and the root's value, for i below
    // range.count; a negative startIndex clears values and starts at 0; values grows as needed. 0.
    int32_t GetParamValues(const Orb::ParamRange& range, Orb::IArray<Orb::ParamValue>& values,
                           int32_t startIndex);
    // The root's first parameter id (0 before Initialize).
    int32_t GetRootFirstParamID() const;
    // Turns watching the remote device list on or off. 0 when unchanged or turned off; turned on, the
    // result of the first device-list query (kept: a failure is answered again on every later call).
    int32_t SetDeviceListPolling(bool on);
    // The remote devices: the worker's list while polling, otherwise refreshed once now. 0, or the
    // interface's failure.
    int32_t GetRemoteDeviceList(DeviceList& list);

    DeviceConnectionState GetDeviceConnectionState() const { return mState.load(); }
    bool IsDeviceListPolling() const { return mPolling.load(); }
    // True while the worker has a run pending or under way.
    bool IsWorkerRunning() const { return mThreader.IsBusy(); }

    // Before Initialize, for tests and slow machines: the worker's pass interval (default 1500 ms).
    void SetPassInterval(uint32_t milliseconds) { mPassInterval.store(milliseconds); }

    // Notification receiver: dispatches through the handler table while initialised.
    int32_t ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>& sender,
                                const Orb::RCPtr<Orb::LNotification>& notification) override;
    int32_t Unsubscribe(const Orb::RCPtr<Orb::LNotificationDistributor>& distributor,
                        const char16_t* name) override;
    // The worker loop, on the threader's thread.
    int32_t DoWork(const Orb::ConstRCPtr<Orb::LRefCountedObject>& parameters) override;
    // When only the worker's and the subscriptions' references are left: waits for the worker, then
    // drops every subscription.
    int32_t ReleaseInternalReferences() override;

protected:
    explicit LRootModuleEngine(InterfaceFactory factory);
    ~LRootModuleEngine() override;

    // Disconnects, then connects the device. keepOnFailure: a watched device that does not connect
    // stays selected, reconnection pending, and the worker connects it once it can. The connect's
    // result.
    int32_t SelectDevice(const Orb::Variant& device, bool keepOnFailure);
    // Forgets the selected device and disconnects it; the interface's result.
    int32_t DisconnectDevice();

private:
    using Handler = Orb::LNotificationHandler<LRootModuleEngine>;

    // Root module change callback (user data: the engine), with the root's store lock held.
    static void OnRootValuesChanged(void* engine, const Orb::IArray<Orb::ParamValue>& values);
    void OnValuesChanged(const Orb::IArray<Orb::ParamValue>& values);
    int32_t OnParamModuleChangeRequest(const Orb::RCPtr<Orb::LNotificationDistributor>& sender,
                                       const Orb::RCPtr<Orb::LNotification>& notification);

    void UpdateConnectionState();
    int32_t StartWorker();
    void StopWorkerWhenIdle();
    bool WaitWorkerStopped();
    int32_t GetDeviceList(DeviceList& list);

    // Byte 252 of the device's information block: the device is watched while connected. False for an
    // empty handle and when the block cannot be read.
    bool IsWatchedDevice(const Orb::Variant& device) const;
    void SetState(DeviceConnectionState state);
    void PostToApplication(const char16_t* name,
                           const Orb::ConstRCPtr<Orb::LRefCountedObject>& parameter) const;
    void PostRemoteDeviceCount(uint32_t count) const;
    // Sleeps the pass interval or until stop is asked for.
    void SleepUnlessStopped(uint32_t milliseconds);
    void RequestWorkerStop();
    bool IsWorkerThread() const { return mWorkerThread.load() == std::this_thread::get_id(); }

    // One pass of the worker loop.
    void RunWorkerPass(uint32_t& waitPasses, bool& lastQueryAnsweredOne);

    const InterfaceFactory mInterfaceFactory;
    Orb::RCPtr<Handler> mHandler;

    // Published once by Initialize (release); readers check mInitialised (acquire) before using them.
    std::atomic<bool> mInitialised{false};
    Orb::RCPtr<LDeviceCommunicationInterface> mInterface;
    Orb::RCPtr<LParamCache> mCache;
    Orb::RCPtr<LRootModule> mRoot;

    std::atomic<bool> mOffline{false};
    std::atomic<bool> mStop{true};
    std::atomic<bool> mPolling{false};
    std::atomic<bool> mQueried{false};
    std::atomic<bool> mBusy{false};
    std::atomic<int32_t> mFirstQueryResult{0};
    // Written under the engine lock, read anywhere.
    std::atomic<DeviceConnectionState> mState{NoConnection};
    std::atomic<uint32_t> mPassInterval{DefaultPassIntervalMilliseconds};

    // Guarded by mEngineLock.
    bool mReconnectionPending = false;
    DeviceList mRemoteDevices;
    Orb::Variant mSelectedDevice;
    mutable Orb::Mutex mEngineLock;

    // Wakes the worker's sleeps when stop is asked for.
    std::mutex mSleepLock;
    std::condition_variable mSleepWake;
    std::atomic<std::thread::id> mWorkerThread{};

    Orb::RetriggerableThreader mThreader;
};
