// What the engine and program-file tests share: a device-communication interface whose device side a
// test scripts (devices, watch flags, link state, search results, write results), a recorder of what
// reaches the "application" centre, and a way to pump that centre until something has arrived.
#pragma once

#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "Libraries/DeviceControlClient/DeviceControlClientApi.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace EngineTest
{

inline constexpr auto kPatience = std::chrono::seconds(20);

inline Orb::Variant Bytes(std::initializer_list<uint8_t> bytes)
{
    Orb::Variant value;
    value.SetBytes(bytes.begin(), static_cast<uint32_t>(bytes.size()));
    return value;
}

inline Orb::Variant Handle(const char* name)
{
    Orb::Variant handle;
    handle.SetString(name);
    return handle;
}

inline std::vector<uint8_t> BytesOf(const Orb::Variant& value)
{
    uint32_t length = 0;
    const uint8_t* data = value.GetData(length);
    return data != nullptr ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>();
}

inline std::u16string Text(const Orb::WString& text)
{
    return std::u16string(text.GetData(), text.GetLength());
}

// Where no client library is: the interface opens without one and every library call fails.
inline Orb::WString MissingLibraryPath()
{
    return Orb::WString(u"/nonexistent/libDeviceControlClient.so");
}

// The device side of a ScriptedDeviceInterface; shared, so that a test can still read it after the
// engine has let the interface go.
struct DeviceScript
{
    std::mutex lock;
    std::condition_variable changed;

    int32_t openResult = 0;
    // What GetDeviceList gives: by default the one placeholder device.
    std::vector<Orb::Variant> localDevices{Orb::Variant()};
    int32_t connectResult = 0;
    // A connect that succeeds makes the link active, as a device that answers again does.
    bool connectActivatesLink = false;
    // Devices whose information block has the watch byte set.
    std::vector<Orb::Variant> watchedDevices;
    bool linkActive = true;
    int32_t writeResult = 0;
    // What searches find, and what they answer.
    std::vector<Orb::Variant> remoteDevices;
    int32_t searchResult = 0;
    // Below 0: what every list wait answers at once.
    int32_t waitFailure = 0;
    // One letter per list call: F the first query (time-out 0), W a wait pass, Q a full search.
    std::string listCalls;
    std::vector<Orb::Variant> connects;
    // Runs on the worker's thread after each full search, outside the script's lock.
    std::function<void()> afterSearch;
    bool interfaceDestroyed = false;

    template <class Change> void Update(Change change)
    {
        {
            std::lock_guard guard(lock);
            change(*this);
        }
        changed.notify_all();
    }
    std::string ListCalls()
    {
        std::lock_guard guard(lock);
        return listCalls;
    }
    // Waits until the list calls satisfy the predicate.
    bool WaitForListCalls(const std::function<bool(const std::string&)>& predicate)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, kPatience, [&] { return predicate(listCalls); });
    }
};

class ScriptedDeviceInterface : public LDeviceCommunicationInterface
{
public:
    static Orb::RCPtr<ScriptedDeviceInterface> Create(const std::shared_ptr<DeviceScript>& script)
    {
        return Orb::RCPtr<ScriptedDeviceInterface>(new ScriptedDeviceInterface(script));
    }

    int32_t Open() override
    {
        return Locked([](DeviceScript& s) { return s.openResult; });
    }
    bool IsLinkActive() const override
    {
        return Locked([](DeviceScript& s) { return s.linkActive; });
    }
    int32_t GetDeviceList(const DeviceFilter&, DeviceList& list) override
    {
        std::lock_guard guard(mScript->lock);
        list.SetCount(0);
        for (const Orb::Variant& device : mScript->localDevices)
            list.Append(device);
        return 0;
    }
    int32_t WaitForRemoteDeviceListChange(const DeviceFilter&, DeviceList& list, uint32_t timeout) override
    {
        std::unique_lock guard(mScript->lock);
        mScript->listCalls += timeout == 0 ? 'F' : 'W';
        mScript->changed.notify_all();
        if (mScript->waitFailure < 0)
            return mScript->waitFailure;
        const auto differs = [&] { return !SameList(mScript->remoteDevices, list); };
        if (timeout > 0)
            mScript->changed.wait_for(guard, std::chrono::milliseconds(timeout), differs);
        if (!differs())
            return 1;
        CopyList(mScript->remoteDevices, list);
        return 0;
    }
    int32_t GetRemoteDevices(const DeviceFilter&, DeviceList& list) override
    {
        int32_t result;
        std::function<void()> hook;
        {
            std::lock_guard guard(mScript->lock);
            mScript->listCalls += 'Q';
            result = mScript->searchResult;
            if (result >= 0)
                CopyList(mScript->remoteDevices, list);
            hook = mScript->afterSearch;
        }
        mScript->changed.notify_all();
        if (hook)
            hook();
        return result;
    }
    int32_t ConnectDevice(const Orb::Variant& device) override
    {
        std::lock_guard guard(mScript->lock);
        mScript->connects.push_back(device);
        if (mScript->connectResult >= 0 && mScript->connectActivatesLink)
            mScript->linkActive = true;
        return mScript->connectResult;
    }
    int32_t DisconnectDevice() override { return 0; }
    int32_t GetDeviceInfo(const Orb::Variant& device, uint8_t* block) override
    {
        std::lock_guard guard(mScript->lock);
        std::memset(block, 0, VLX_DEVICE_INFO_SIZE);
        for (const Orb::Variant& watched : mScript->watchedDevices)
        {
            if (watched == device)
                block[VLX_DEVICE_INFO_WATCH_OFFSET] = 1;
        }
        return 0;
    }
    int32_t RequestParamRanges(const Orb::ParamRanges&) override { return 0; }
    int32_t RequestParamValue(const Orb::ParamDescriptor&) override { return 0; }
    int32_t SetParamValue(const Orb::ParamDescriptor&, const Orb::Variant&) override
    {
        return Locked([](DeviceScript& s) { return s.writeResult; });
    }

protected:
    explicit ScriptedDeviceInterface(const std::shared_ptr<DeviceScript>& script)
        : LDeviceCommunicationInterface(MissingLibraryPath()), mScript(script)
    {
    }
    ~ScriptedDeviceInterface() override
    {
        mScript->Update([](DeviceScript& s) { s.interfaceDestroyed = true; });
    }

private:
    template <class Read> auto Locked(Read read) const -> decltype(read(std::declval<DeviceScript&>()))
    {
        std::lock_guard guard(mScript->lock);
        return read(*mScript);
    }
    static bool SameList(const std::vector<Orb::Variant>& a, const DeviceList& b)
    {
        if (a.size() != b.GetCount())
            return false;
        for (uint32_t i = 0; i < b.GetCount(); ++i)
        {
            if (a[i] != b.GetAt(i))
                return false;
        }
        return true;
    }
    static void CopyList(const std::vector<Orb::Variant>& from, DeviceList& to)
    {
        to.SetCount(0);
        for (const Orb::Variant& device : from)
            to.Append(device);
    }

    std::shared_ptr<DeviceScript> mScript;
};

inline LRootModuleEngine::InterfaceFactory ScriptedFactory(const std::shared_ptr<DeviceScript>& script)
{
    return [script]
    { return Orb::RCPtr<LDeviceCommunicationInterface>(ScriptedDeviceInterface::Create(script)); };
}

inline LRootModuleEngine::InterfaceFactory MissingLibraryFactory()
{
    return [] { return LDeviceCommunicationInterface::Create(MissingLibraryPath()); };
}

// One notification as it reached a recorder.
struct Received
{
    std::u16string name;
    Orb::RCPtr<Orb::LRefCountedObject> parameter;

    template <class T> Orb::RCPtr<T> As() const { return Orb::DynamicCast<T>(parameter); }
};

// Records what the "application" centre distributes for the ids it listens to.
class NotificationRecorder : public Orb::LNotificationClient
{
public:
    static Orb::RCPtr<NotificationRecorder> Create()
    {
        return Orb::RCPtr<NotificationRecorder>(new NotificationRecorder());
    }

    void Listen(const Orb::RCPtr<Orb::LNotificationDistributor>& distributor, const char16_t* name)
    {
        ASSERT_NE(Subscribe(distributor, name), nullptr);
    }
    void ListenToEngine()
    {
        const Orb::RCPtr<Orb::LNotificationCenter> center = Orb::GetApplicationNotificationCenter();
        Listen(center, NID_PARAM_MODULE_STATE_CHANGE);
        Listen(center, NID_DEVICE_CONNECTION_STATE_CHANGE);
        Listen(center, NID_REMOTE_DEVICE_LIST_CHANGE);
    }

    int32_t ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>&,
                                const Orb::RCPtr<Orb::LNotification>& notification) override
    {
        std::lock_guard guard(mLock);
        mReceived.push_back(
            Received{Text(Orb::GetNIDName(notification->GetId())), notification->GetParameter()});
        return 1;
    }

    std::vector<Received> All() const
    {
        std::lock_guard guard(mLock);
        return mReceived;
    }
    std::vector<Received> Named(const char16_t* name) const
    {
        std::vector<Received> named;
        for (const Received& received : All())
        {
            if (received.name == name)
                named.push_back(received);
        }
        return named;
    }
    void Clear()
    {
        std::lock_guard guard(mLock);
        mReceived.clear();
    }

private:
    mutable std::mutex mLock;
    std::vector<Received> mReceived;
};

// Delivers what the "application" centre holds, as the UI thread's idle processing does.
inline void PumpApplicationCentre()
{
    Orb::GetApplicationNotificationCenter()->Process(false);
}

// Pumps the centre until the condition holds; false when it did not within the patience.
inline bool PumpUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;)
    {
        PumpApplicationCentre();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Leaves the shared "application" centre empty before and after each test.
class ApplicationCentreTest : public ::testing::Test
{
protected:
    void SetUp() override { Orb::GetApplicationNotificationCenter()->Drain(); }
    void TearDown() override { Orb::GetApplicationNotificationCenter()->Drain(); }
};

// The application centre drained around each test, and a recorder of everything the engine posts.
class EngineNotificationTest : public ApplicationCentreTest
{
protected:
    void SetUp() override
    {
        ApplicationCentreTest::SetUp();
        mRecorder = NotificationRecorder::Create();
        mRecorder->ListenToEngine();
    }
    void TearDown() override
    {
        mRecorder = nullptr;
        ApplicationCentreTest::TearDown();
    }

    // An engine initialised with first id 0 (its worker passes spaced by passInterval when one is
    // given), its start-up reports delivered and forgotten.
    Orb::RCPtr<LRootModuleEngine> StartEngine(LRootModuleEngine::InterfaceFactory factory,
                                              std::optional<uint32_t> passInterval = std::nullopt)
    {
        Orb::RCPtr<LRootModuleEngine> engine = LRootModuleEngine::Create(std::move(factory));
        if (passInterval)
            engine->SetPassInterval(*passInterval);
        EXPECT_EQ(engine->Initialize(0), 0);
        PumpApplicationCentre();
        mRecorder->Clear();
        return engine;
    }

    Orb::RCPtr<NotificationRecorder> mRecorder;
};

// The (descriptor id, bytes) of each value a pair notification carried, in order.
inline std::vector<std::pair<int32_t, std::vector<uint8_t>>> PairValues(const std::vector<Received>& received)
{
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> values;
    for (const Received& notification : received)
    {
        if (const auto pair = notification.As<LRootModuleEngine::ParamValuePair>())
            values.emplace_back(pair->first.id, BytesOf(pair->second));
    }
    return values;
}

} // namespace EngineTest
