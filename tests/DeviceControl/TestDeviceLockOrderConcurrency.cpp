// The locks of the device path under load from every thread that uses them, run under ThreadSanitizer:
// the delivery lock before the store lock (received sets), the store lock before the interface's main
// lock (edits, reads and connection events), and an engine's lock before the main lock (connecting).
// Any other order shows up as a lock-order inversion; a deadlock would hang the test.
#include "DeviceControl/Cache/LParamCache.h"
#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include "OrbFramework/Utilities/Threads/Mutex.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace
{

using DeviceControlTest::Bytes;
using DeviceControlTest::ChangeRecorder;
using DeviceControlTest::kPatienceMilliseconds;
using SimulatedDevices::DeviceHandle;
using SimulatedDevices::Library;

constexpr int kRounds = 150;

class DeviceLockOrderTest : public SimulatedDevices::LibraryTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryTest::SetUp());
        ASSERT_EQ(mLibrary->AddDevice(&mDevice), 0);
        mLink = LDeviceCommunicationInterface::Create();
        ASSERT_EQ(mLink->Open(), 0);
        mCache = LParamCache::Create(27);
        mRoot = LRootModule::Create(true);
        ASSERT_EQ(mRoot->Initialize(&ChangeRecorder::Callback, &mChanges, mCache, mLink, 0), 0);
        ASSERT_EQ(mRoot->ConnectDevice(mDevice), 0);
    }

    void TearDown() override
    {
        if (mRoot)
            mRoot->StopDelivery();
        mRoot = nullptr;
        mLink = nullptr;
        LibraryTest::TearDown();
    }

    const Orb::Variant mDevice = DeviceHandle("pad-1");
    ChangeRecorder mChanges;
    Orb::RCPtr<LDeviceCommunicationInterface> mLink;
    Orb::RCPtr<LParamCache> mCache;
    Orb::RCPtr<LRootModule> mRoot;
};

TEST_F(DeviceLockOrderTest, EveryThreadOfTheDevicePathAtOnce)
{
    Orb::Mutex engineLock;
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;

    // The user interface: edits, connection events and reads, each under the store lock.
    threads.emplace_back(
        [&]
        {
            for (int i = 0; i < kRounds; ++i)
            {
                const uint8_t b = static_cast<uint8_t>(i);
                // While the engine reconnects, the device may refuse an edit: only the locks are at stake.
                mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(3 + i % 16), Bytes({b, b, b, 0}));
                Orb::Variant event;
                event.SetInt64(i);
                mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(-4), event);
                Orb::Variant value;
                mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(i % 27), value);
                mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(-2), value);
            }
        });
    // The device: sets sent on the library's thread, delivered on the interface's.
    threads.emplace_back(
        [&]
        {
            Orb::Variant connected;
            connected.SetBool(true);
            for (int i = 0; i < kRounds; ++i)
            {
                const uint8_t b = static_cast<uint8_t>(i);
                const Orb::ParamValues set =
                    SimulatedDevices::MakeSet({{Orb::ParamDescriptor(19 + i % 8), Bytes({b, 0, 0x7F})},
                                               {Orb::ParamDescriptor(-2), connected}});
                mLibrary->SendParamValues(&mDevice, &set);
            }
        });
    // An engine: reconnecting the device under its own lock, asking for device information.
    threads.emplace_back(
        [&]
        {
            for (int i = 0; i < kRounds / 5; ++i)
            {
                Orb::MutexLock lock(engineLock);
                if (mRoot->ConnectDevice(mDevice) < 0)
                    failed.store(true);
                std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
                mLink->GetDeviceInfo(mDevice, block.data());
                Orb::Variant selected;
                mLink->GetDevice(selected);
                mLink->WaitForCall();
            }
        });
    // Delivery switched off and on, as the engine does around shut-down.
    threads.emplace_back(
        [&]
        {
            for (int i = 0; i < kRounds / 5; ++i)
            {
                mLink->EnableDelivery(false);
                mLink->EnableDelivery(true);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(failed.load());

    // Afterwards the path still carries a set from the device to the cache.
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    const Orb::ParamValues last =
        SimulatedDevices::MakeSet({{Orb::ParamDescriptor(26), Bytes({0x11, 0x22, 0x33})}});
    ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &last), 0);
    ASSERT_TRUE(mChanges.WaitForValue(26, Bytes({0x11, 0x22, 0x33})));
    Orb::Variant value;
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(26), value), 0);
    EXPECT_EQ(value, Bytes({0x11, 0x22, 0x33}));
}

TEST_F(DeviceLockOrderTest, ShuttingDownWhileTheDeviceSends)
{
    std::atomic<bool> sending{true};
    std::thread device(
        [&]
        {
            for (int i = 0; i < kRounds && sending.load(); ++i)
            {
                const Orb::ParamValues set = SimulatedDevices::MakeSet(
                    {{Orb::ParamDescriptor(i % 27), Bytes({static_cast<uint8_t>(i)})}});
                mLibrary->SendParamValues(&mDevice, &set);
            }
        });
    for (int i = 0; i < 20; ++i)
        mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(i), Bytes({1}));
    // The engine's order: stop delivery, release the root (which disconnects), release the interface.
    mRoot->StopDelivery();
    mRoot = nullptr;
    mLink = nullptr;
    sending.store(false);
    device.join();
    const size_t reported = mChanges.Count();
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    EXPECT_EQ(mChanges.Count(), reported);
}

} // namespace
