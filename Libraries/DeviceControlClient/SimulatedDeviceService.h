// The state behind the library's exports: the simulated devices, the open connections and the thread
// that delivers what the devices send. There is no device-control service on this platform, so without
// a test configuring devices nothing is ever found, and the editor works through MIDI alone.
#pragma once

#include "Libraries/DeviceControlClient/DeviceControlClientApi.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace DeviceControlClient
{

// The fourteen exports, in the order the editor binds them; used to count calls.
enum class Export
{
    FindDevices,
    FindRemoteDevices,
    ConnectDevice,
    RequestParamRanges,
    RequestParamValues,
    GetParamRanges,
    GetParamValues,
    GetParamValue,
    SetParamValue,
    SetParamValues,
    DisconnectDevice,
    IsDeviceConnected,
    GetDeviceInfo,
    ReleaseAll,
    Count
};

// Index of the export with that name, or -1.
int32_t FindExport(std::string_view name);

class SimulatedDeviceService
{
public:
    SimulatedDeviceService();
    ~SimulatedDeviceService();

    SimulatedDeviceService(const SimulatedDeviceService&) = delete;
    SimulatedDeviceService& operator=(const SimulatedDeviceService&) = delete;

    // The one service of the loaded library.
    static SimulatedDeviceService& Get();

    void CountCall(Export which);
    int32_t GetCallCount(Export which) const;

    // The exports.
    int32_t FindDevices() const;
    int32_t FindRemoteDevices(int32_t filterCount, const void* filter, Orb::Variant& found, int32_t mode);
    int32_t Connect(const Orb::Variant& device, VLX_DataCallback callback, void* context);
    int32_t Disconnect(const Orb::Variant& device);
    int32_t IsConnected(const Orb::Variant& device) const;
    int32_t RequestRanges(const Orb::Variant& device, const Orb::ParamRanges& ranges);
    int32_t RequestValues(const Orb::Variant& device, const Orb::ParamDescriptors& descriptors);
    int32_t AnswerConnected(const Orb::Variant& device) const;
    int32_t GetValue(const Orb::Variant& device, const Orb::ParamDescriptor& descriptor,
                     Orb::Variant& value) const;
    int32_t SetValue(const Orb::Variant& device, const Orb::ParamDescriptor& descriptor,
                     const Orb::Variant& value);
    int32_t SetValues(const Orb::Variant& device, const Orb::ParamValues& values);
    int32_t GetDeviceInfo(const Orb::Variant& device, uint8_t* block) const;
    int32_t ReleaseAll();

    // The test controls (DeviceControlClientTestApi.h).
    int32_t Reset();
    int32_t AddDevice(const Orb::Variant& device);
    int32_t RemoveDevice(const Orb::Variant& device);
    int32_t SetFindResult(int32_t mode, int32_t result);
    int32_t SetConnectResult(const Orb::Variant& device, int32_t result);
    int32_t SetDeviceInfo(const Orb::Variant& device, const uint8_t* block, int32_t result);
    int32_t SetWriteResult(const Orb::Variant& device, int32_t result);
    int32_t StoreDeviceValue(const Orb::Variant& device, const Orb::ParamDescriptor& descriptor,
                             const Orb::Variant& value);
    int32_t SendParamValues(const Orb::Variant& device, const Orb::ParamValues& values);
    int32_t WaitUntilDelivered(uint32_t timeoutMilliseconds);
    int32_t GetWrittenValues(const Orb::Variant& device, Orb::Variant& values) const;
    int32_t GetRequests(const Orb::Variant& device, Orb::Variant& ranges, Orb::Variant& descriptors) const;
    int32_t GetConnectionCount(const Orb::Variant& device) const;
    bool IsDeliveryThreadRunning() const;

private:
    struct StoredValue
    {
        Orb::ParamDescriptor descriptor;
        Orb::Variant value;
    };

    struct Device
    {
        explicit Device(const Orb::Variant& deviceHandle);

        Orb::Variant handle;
        bool listed = true;
        int32_t connectResult = 0;
        int32_t infoResult = 0;
        int32_t writeResult = 0;
        std::array<uint8_t, VLX_DEVICE_INFO_SIZE> info{};
        std::vector<StoredValue> memory;
        std::vector<Orb::ParamValue> written;
        std::vector<Orb::Variant> rangeRequests;
        std::vector<Orb::Variant> descriptorRequests;
    };

    struct Connection
    {
        uint64_t serial;
        Orb::Variant device;
        VLX_DataCallback callback;
        void* context;
    };

    struct Delivery
    {
        uint64_t connectionSerial;
        Orb::ParamValues values;
    };

    using Lock = std::unique_lock<std::mutex>;

    // The test rig's changes to one device, made under the lock; E_FAIL for a device it does not know.
    int32_t ConfigureDevice(const Orb::Variant& device, const std::function<void(Device&)>& configure);
    Device* FindDeviceLocked(const Orb::Variant& handle);
    const Device* FindDeviceLocked(const Orb::Variant& handle) const;
    bool IsConnectedLocked(const Orb::Variant& handle) const;
    void StoreValueLocked(Device& device, const Orb::ParamDescriptor& descriptor, const Orb::Variant& value);
    // Queues a set for every connection to the device; false when there is none.
    bool QueueForConnectionsLocked(const Orb::Variant& handle, const Orb::ParamValues& values);
    // Ends the connections that match, drops what was queued for them and, unless called from a
    // callback, waits until none of them is being called back.
    template <class Matches> void CloseConnectionsLocked(Lock& lock, Matches matches);
    // Ends every connection and the delivery thread.
    void ShutDownLocked(Lock& lock);
    void DeliveryLoop(uint64_t generation);

    mutable std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::unique_ptr<Device>> mDevices;
    std::vector<Connection> mConnections;
    std::deque<Delivery> mQueue;
    std::array<int32_t, 2> mFindResults{};
    uint64_t mNextSerial = 1;
    // The connection whose callback runs right now (0: none), and the thread that runs it.
    uint64_t mCallingSerial = 0;
    std::thread::id mCallingThread;
    // A delivery thread ends when the generation it was started for is over.
    uint64_t mGeneration = 0;
    std::thread mDeliveryThread;
    std::array<std::atomic<int32_t>, static_cast<size_t>(Export::Count)> mCallCounts{};
};

} // namespace DeviceControlClient
