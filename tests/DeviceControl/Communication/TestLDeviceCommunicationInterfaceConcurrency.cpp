// The interface's delivery thread: received sets reach the receiver there, in arrival order; switching
// delivery off drops what is queued and waits for a delivery under way; the interface ends, with its
// thread, when the last outside reference goes.
#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using DeviceControlTest::Bytes;
using DeviceControlTest::RecordingReceiver;
using SimulatedDevices::MakeSet;

Orb::ParamValues OneValue(int32_t id)
{
    return MakeSet({{Orb::ParamDescriptor(id), Bytes({static_cast<uint8_t>(id)})}});
}

// What the library does when the device sends a set: calls the data callback with the interface as
// context, on a thread that is not the receiver's.
void Arrive(LDeviceCommunicationInterface& link, int32_t id)
{
    const Orb::ParamValues set = OneValue(id);
    LDeviceCommunicationInterface::OnDataReceived(&link, 0, &set);
}

std::vector<int32_t> DeliveredIds(RecordingReceiver& receiver)
{
    std::vector<int32_t> ids;
    for (const auto& set : receiver.Sets())
    {
        for (const Orb::ParamValue& entry : set)
            ids.push_back(entry.descriptor.id);
    }
    return ids;
}

class DeliveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLink->SetReceiver(&mReceiver);
        mLink->EnableDelivery(true);
    }
    void TearDown() override
    {
        mReceiver.Release();
        mLink->EnableDelivery(false);
        mLink->SetReceiver(nullptr);
    }

    RecordingReceiver mReceiver;
    Orb::RCPtr<LDeviceCommunicationInterface> mLink = LDeviceCommunicationInterface::Create();
};

TEST_F(DeliveryTest, AReceivedSetReachesTheReceiverOnTheDeliveryThread)
{
    std::thread library([&] { Arrive(*mLink, 4); });
    library.join();
    ASSERT_TRUE(mReceiver.WaitForSets(1));
    const auto threads = mReceiver.Threads();
    EXPECT_NE(threads[0], std::this_thread::get_id());
    const auto sets = mReceiver.Sets();
    ASSERT_EQ(sets[0].size(), 1u);
    EXPECT_EQ(sets[0][0].value, Bytes({4}));
}

TEST_F(DeliveryTest, SetsArrivingWhileTheThreadIsBusyAreDeliveredInArrivalOrder)
{
    mReceiver.holdFirst = true;
    Arrive(*mLink, 1);
    ASSERT_TRUE(mReceiver.WaitUntilEntered());
    Arrive(*mLink, 2);
    Arrive(*mLink, 3);
    Arrive(*mLink, 4);
    mReceiver.Release();
    ASSERT_TRUE(mReceiver.WaitForSets(4));
    EXPECT_EQ(DeliveredIds(mReceiver), (std::vector<int32_t>{1, 2, 3, 4}));
    const auto threads = mReceiver.Threads();
    for (const std::thread::id& thread : threads)
        EXPECT_EQ(thread, threads[0]);
}

TEST_F(DeliveryTest, SetsDequeuedWhileDeliveryIsOffAreDroppedNotDeliveredLater)
{
    mReceiver.holdFirst = true;
    // The receiver switches delivery off from inside the first delivery: the sets queued behind it are
    // dequeued in the same drain and dropped.
    mReceiver.actionInside = [&]
    {
        mReceiver.actionInside = nullptr;
        mLink->EnableDelivery(false);
    };
    Arrive(*mLink, 1);
    ASSERT_TRUE(mReceiver.WaitUntilEntered());
    Arrive(*mLink, 2);
    Arrive(*mLink, 3);
    Arrive(*mLink, 4);
    mReceiver.Release();
    // Waits for the drain under way: once it returns, the three sets are gone.
    mLink->EnableDelivery(false);
    mLink->EnableDelivery(true);
    Arrive(*mLink, 5);
    ASSERT_TRUE(mReceiver.WaitForSets(2));
    EXPECT_EQ(DeliveredIds(mReceiver), (std::vector<int32_t>{1, 5}));
}

TEST_F(DeliveryTest, SwitchingDeliveryOffWaitsForTheDeliveryUnderWay)
{
    mReceiver.holdFirst = true;
    std::atomic<bool> switchedOff{false};
    std::atomic<bool> switchedOffDuringDelivery{true};
    mReceiver.actionInside = [&] { switchedOffDuringDelivery.store(switchedOff.load()); };
    Arrive(*mLink, 1);
    ASSERT_TRUE(mReceiver.WaitUntilEntered());
    std::thread stopping(
        [&]
        {
            mLink->EnableDelivery(false);
            switchedOff.store(true);
        });
    // Give a switch that did not wait the chance to return while the delivery is held.
    for (int i = 0; i < 50 && !switchedOff.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(switchedOff.load());
    mReceiver.Release();
    stopping.join();
    EXPECT_FALSE(switchedOffDuringDelivery.load());
}

TEST_F(DeliveryTest, ClearingTheReceiverWaitsForTheDeliveryUnderWay)
{
    mReceiver.holdFirst = true;
    Arrive(*mLink, 1);
    ASSERT_TRUE(mReceiver.WaitUntilEntered());
    std::atomic<bool> cleared{false};
    std::thread clearing(
        [&]
        {
            mLink->SetReceiver(nullptr);
            cleared.store(true);
        });
    for (int i = 0; i < 50 && !cleared.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(cleared.load());
    mReceiver.Release();
    clearing.join();
    EXPECT_EQ(DeliveredIds(mReceiver), (std::vector<int32_t>{1}));
}

// An interface that tells when it is destroyed.
class ObservedInterface : public LDeviceCommunicationInterface
{
public:
    static Orb::RCPtr<ObservedInterface> Create(std::atomic<bool>& destroyed)
    {
        return Orb::RCPtr<ObservedInterface>(new ObservedInterface(destroyed));
    }
    ~ObservedInterface() override { mDestroyed.store(true); }

private:
    explicit ObservedInterface(std::atomic<bool>& destroyed)
        : LDeviceCommunicationInterface(Orb::WString()), mDestroyed(destroyed)
    {
    }
    std::atomic<bool>& mDestroyed;
};

TEST(DeliveryLifetimeTest, TheInterfaceEndsWithItsLastOutsideReference)
{
    std::atomic<bool> destroyed{false};
    Orb::RCPtr<ObservedInterface> link = ObservedInterface::Create(destroyed);
    // The delivery thread's hold is internal.
    EXPECT_EQ(link->GetReferenceCount(), 2);
    EXPECT_EQ(link->GetInternalReferenceCount(), 1);
    Orb::RCPtr<ObservedInterface> second = link;
    link = nullptr;
    EXPECT_FALSE(destroyed.load());
    second = nullptr;
    EXPECT_TRUE(destroyed.load());
}

TEST(DeliveryLifetimeTest, SetsStillQueuedAtTheEndAreReleased)
{
    RecordingReceiver receiver;
    receiver.holdFirst = true;
    Orb::RCPtr<LDeviceCommunicationInterface> link = LDeviceCommunicationInterface::Create();
    link->SetReceiver(&receiver);
    link->EnableDelivery(true);
    Arrive(*link, 1);
    ASSERT_TRUE(receiver.WaitUntilEntered());
    for (int32_t id = 2; id < 40; ++id)
        Arrive(*link, id);
    std::thread releasing([&] { receiver.Release(); });
    link->ReleaseReceiver(&receiver);
    link = nullptr;
    releasing.join();
    // The held delivery finished; whatever was queued behind it was dropped with the interface.
    EXPECT_GE(receiver.Sets().size(), 1u);
}

} // namespace
