// The device path end to end, with the real stand-in library loaded from the test programs' folder
// as the editor loads it: connect a simulated device, receive parameter sets on the library's thread,
// see them reach the root module and the cache through the interface's delivery thread, and send edits
// back to the device.
#include "DeviceControl/Cache/LParamCache.h"
#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using DeviceControlTest::Bytes;
using DeviceControlTest::ChangeRecorder;
using DeviceControlTest::DefaultValue;
using DeviceControlTest::kPatienceMilliseconds;
using SimulatedDevices::DeviceHandle;
using SimulatedDevices::Library;

class DevicePathTest : public SimulatedDevices::LibraryTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryTest::SetUp());
        ASSERT_EQ(mLibrary->AddDevice(&mDevice), 0);
        // Assembled as the engine does: the interface opened from the executable's folder, a cache of 27
        // entries, the root over both, offline until a device connects.
        mLink = LDeviceCommunicationInterface::Create();
        ASSERT_EQ(mLink->Open(), 0);
        mCache = LParamCache::Create(27);
        mRoot = LRootModule::Create(true);
        ASSERT_EQ(mRoot->Initialize(&ChangeRecorder::Callback, &mChanges, mCache, mLink, 0), 0);
    }

    void TearDown() override
    {
        // The engine's order at shut-down.
        if (mRoot)
            mRoot->StopDelivery();
        mRoot = nullptr;
        mCache = nullptr;
        const int32_t releasesBefore = mLibrary != nullptr ? mLibrary->GetCallCount("VLX_ReleaseAll") : 0;
        mLink = nullptr;
        if (mLibrary != nullptr)
        {
            EXPECT_EQ(mLibrary->GetCallCount("VLX_ReleaseAll"), releasesBefore + 1);
        }
        LibraryTest::TearDown();
    }

    Orb::Variant Cached(int32_t offset)
    {
        Orb::Variant value;
        mCache->GetValue(Orb::ParamDescriptor(offset), value);
        return value;
    }

    const Orb::Variant mDevice = DeviceHandle("Tavik Rededaze 1");
    ChangeRecorder mChanges;
    Orb::RCPtr<LDeviceCommunicationInterface> mLink;
    Orb::RCPtr<LParamCache> mCache;
    Orb::RCPtr<LRootModule> mRoot;
};

TEST_F(DevicePathTest, TheDevicesProgramArrivesAfterConnecting)
{
    // What the controller holds before the editor connects.
    const Orb::Variant pad = Bytes({0x3C, 0x01, 0x02, 0x00});
    const Orb::Variant knob = Bytes({0x00, 0x10, 0x60});
    const Orb::ParamDescriptor padId(3);
    const Orb::ParamDescriptor knobId(19);
    ASSERT_EQ(mLibrary->StoreDeviceValue(&mDevice, &padId, &pad), 0);
    ASSERT_EQ(mLibrary->StoreDeviceValue(&mDevice, &knobId, &knob), 0);

    ASSERT_EQ(mRoot->ConnectDevice(mDevice), 0);
    EXPECT_FALSE(mRoot->IsOffline());
    ASSERT_TRUE(mChanges.WaitFor(19));
    EXPECT_EQ(Cached(3), pad);
    EXPECT_EQ(Cached(19), knob);
    EXPECT_EQ(Cached(4), DefaultValue(4));
    // Reported on the interface's delivery thread, never the caller's.
    for (const std::thread::id& thread : mChanges.Threads())
        EXPECT_NE(thread, std::this_thread::get_id());
    // Received values are not sent back.
    Orb::Variant written;
    EXPECT_EQ(mLibrary->GetWrittenValues(&mDevice, &written), 0);
}

TEST_F(DevicePathTest, ASetTheDeviceSendsReachesTheRootAndTheCache)
{
    ASSERT_EQ(mRoot->ConnectDevice(mDevice), 0);
    Orb::Variant connected;
    connected.SetBool(true);
    const Orb::ParamValues set = SimulatedDevices::MakeSet(
        {{Orb::ParamDescriptor(5), Bytes({0x26, 0x09, 0x09, 0x00})}, {Orb::ParamDescriptor(-2), connected}});
    std::thread library([&] { EXPECT_EQ(mLibrary->SendParamValues(&mDevice, &set), 0); });
    library.join();
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    ASSERT_TRUE(mChanges.WaitFor(-2));
    EXPECT_EQ(Cached(5), Bytes({0x26, 0x09, 0x09, 0x00}));
    const auto changes = mChanges.Changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].descriptor.id, 5);
    EXPECT_EQ(changes[1].descriptor.id, -2);
    EXPECT_TRUE(changes[1].value.GetBool());
}

TEST_F(DevicePathTest, EditsGoToTheDeviceAndComeBackAsItsValues)
{
    ASSERT_EQ(mRoot->ConnectDevice(mDevice), 0);
    const Orb::Variant edit = Bytes({0x00, 0x05});
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(1), edit), 0);
    Orb::Variant onDevice;
    const Orb::ParamDescriptor channel(1);
    ASSERT_EQ(mLibrary->GetParamValue(&mDevice, &channel, &onDevice), 0);
    EXPECT_EQ(onDevice, edit);
    EXPECT_EQ(Cached(1), edit);
    EXPECT_EQ(mChanges.Count(), 1u);

    // The device echoes the value: stored already, so nothing more is reported.
    const Orb::ParamValues echo =
        SimulatedDevices::MakeSet({{channel, edit}, {Orb::ParamDescriptor(2), DefaultValue(2)}});
    ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &echo), 0);
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    // A marker behind the echo shows the echo was delivered.
    const Orb::ParamValues marker = SimulatedDevices::MakeSet({{Orb::ParamDescriptor(26), Bytes({7, 7, 7})}});
    ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &marker), 0);
    ASSERT_TRUE(mChanges.WaitFor(26));
    EXPECT_EQ(mChanges.Count(), 2u);
}

TEST_F(DevicePathTest, AfterTheDeviceIsDisconnectedNothingMoreArrives)
{
    ASSERT_EQ(mRoot->ConnectDevice(mDevice), 0);
    EXPECT_LT(mRoot->ConnectDevice(DeviceHandle("gone")), 0);
    EXPECT_TRUE(mRoot->IsOffline());
    EXPECT_EQ(mLibrary->GetConnectionCount(&mDevice), 0);
    const Orb::ParamValues set = SimulatedDevices::MakeSet({{Orb::ParamDescriptor(7), Bytes({1, 1, 1, 1})}});
    EXPECT_EQ(mLibrary->SendParamValues(&mDevice, &set), 1);
    // Offline, edits stay local.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(7), Bytes({2, 2, 2, 2})), 0);
    Orb::Variant written;
    EXPECT_EQ(mLibrary->GetWrittenValues(&mDevice, &written), 0);
    EXPECT_EQ(Cached(7), Bytes({2, 2, 2, 2}));
}

TEST_F(DevicePathTest, SetsArrivingAfterDeliveryStoppedNeverReachTheRoot)
{
    ASSERT_EQ(mRoot->ConnectDevice(mDevice), 0);
    mRoot->StopDelivery();
    for (int32_t id = 3; id < 19; ++id)
    {
        const Orb::ParamValues set =
            SimulatedDevices::MakeSet({{Orb::ParamDescriptor(id), Bytes({9, 9, 9, 9})}});
        ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &set), 0);
    }
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    // The root is released at once: a set still queued in the interface must not reach it.
    mRoot = nullptr;
    EXPECT_EQ(mChanges.Count(), 0u);
    EXPECT_EQ(Cached(3), DefaultValue(3));
}

} // namespace
