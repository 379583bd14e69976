// The stand-in library's own thread: received sets are called back on it in order, and no callback runs
// once VLX_DisconnectDevice or VLX_ReleaseAll has returned, also when a callback was under way.
#include "Libraries/DeviceControlClient/Support/SimulatedDevices.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using SimulatedDevices::Bytes;
using SimulatedDevices::DeviceHandle;
using SimulatedDevices::Library;
using SimulatedDevices::MakeSet;

// The same 20-second bound in two forms. The chrono one is for the Recorder's condition-variable
// waits, and the millisecond one is for the library's WaitUntilDelivered. Keep them equal.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr uint32_t kPatienceMilliseconds = 20000;

// The callback's context: records every set, optionally holds the first call until released, and can
// act on the library from inside a call.
struct Recorder
{
    // The library passes back the context given to ConnectDevice, so the cast needs that context
    // to be a live Recorder for as long as the connection can call back.
    static void Callback(void* context, int32_t reserved, const Orb::ParamValues* values)
    {
        static_cast<Recorder*>(context)->Receive(reserved, *values);
    }

    void Receive(int32_t reserved, const Orb::ParamValues& values)
    {
        std::unique_lock<std::mutex> guard(lock);
        // Only the first call is held, because calls is still 0 then. It signals entered, blocks
        // until Release, and then samples disconnectReturned. A false sample proves the disconnect
        // or release was still blocked when the callback resumed.
        if (holdFirst && calls == 0)
        {
            entered = true;
            changed.notify_all();
            changed.wait(guard, [&] { return released; });
            disconnectHadReturned = disconnectReturned.load();
        }
        // All four records are made under one lock, so index i of calls, reservedValues, threads
        // and sets always describes the same delivery.
        ++calls;
        reservedValues.push_back(reserved);
        threads.push_back(std::this_thread::get_id());
        sets.push_back(SimulatedDevices::Entries(values));
        // The action runs without the lock, so it can call back into the library (for example
        // DisconnectDevice) and other threads can read Calls meanwhile without deadlocking.
        if (actionInside)
        {
            guard.unlock();
            actionInside();
            guard.lock();
        }
        // The waiters are notified after the count has gone up, so WaitForCalls sees the new
        // value.
        changed.notify_all();
    }

    bool WaitForCalls(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        // wait_for with a predicate returns the predicate's value, which is false on timeout. A
        // caller's ASSERT_TRUE then fails instead of hanging.
        return changed.wait_for(guard, kPatience, [&] { return calls >= count; });
    }

    bool WaitUntilEntered()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, kPatience, [&] { return entered; });
    }

    void Release()
    {
        std::lock_guard<std::mutex> guard(lock);
        released = true;
        changed.notify_all();
    }

    size_t Calls()
    {
        std::lock_guard<std::mutex> guard(lock);
        return calls;
    }

    std::mutex lock;
    std::condition_variable changed;
    size_t calls = 0;
    std::vector<int32_t> reservedValues;
    std::vector<std::thread::id> threads;
    std::vector<std::vector<Orb::ParamValue>> sets;
    bool holdFirst = false;
    bool entered = false;
    bool released = false;
    // This is atomic because the disconnecting thread sets it without the lock, while Receive and
    // the test's polling loop read it.
    std::atomic<bool> disconnectReturned{false};
    // It starts true, so the EXPECT_FALSE checks can only pass if the held branch really ran and
    // took its sample.
    bool disconnectHadReturned = true;
    std::function<void()> actionInside;
};

Orb::ParamValues OneValue(int32_t id, uint8_t byte)
{
    // A one-entry set: descriptor id with the value {byte, byte}.
    return MakeSet({{Orb::ParamDescriptor(id), Bytes({byte, byte})}});
}

class DeviceControlClientLibraryConcurrencyTest : public SimulatedDevices::LibraryTest
{
protected:
    void SetUp() override
    {
        // If the base SetUp fails, this stops here instead of calling AddDevice through an
        // unusable mLibrary. Every test therefore starts with mDevice known to the library.
        ASSERT_NO_FATAL_FAILURE(LibraryTest::SetUp());
        ASSERT_EQ(mLibrary->AddDevice(&mDevice), 0);
    }

    void Connect(Recorder& recorder)
    {
        ASSERT_EQ(mLibrary->ConnectDevice(&mDevice, &Recorder::Callback, &recorder), 0);
    }

    const Orb::Variant mDevice = DeviceHandle("pad-1");
};

TEST_F(DeviceControlClientLibraryConcurrencyTest, SetsAreCalledBackOnTheLibrarysThreadInOrder)
{
    Recorder recorder;
    Connect(recorder);
    for (uint8_t i = 0; i < 3; ++i)
    {
        const Orb::ParamValues set = OneValue(i, i);
        // SendParamValues plays the device sending a set. 0 means a connection will deliver it.
        ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &set), 0);
    }
    // The queue is drained first. The recorder is then awaited, because the count may still be
    // rising in the callback's last steps.
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    ASSERT_TRUE(recorder.WaitForCalls(3));
    // The vectors are read under the recorder's lock, because the library's thread writes them.
    std::lock_guard<std::mutex> guard(recorder.lock);
    ASSERT_EQ(recorder.sets.size(), 3u);
    for (uint8_t i = 0; i < 3; ++i)
    {
        ASSERT_EQ(recorder.sets[i].size(), 1u);
        EXPECT_EQ(recorder.sets[i][0].descriptor.id, i);
        EXPECT_EQ(recorder.sets[i][0].value, Bytes({i, i}));
        EXPECT_EQ(recorder.reservedValues[i], 0);
        // Every delivery ran on one thread, and that thread is not the test's.
        EXPECT_NE(recorder.threads[i], std::this_thread::get_id());
        EXPECT_EQ(recorder.threads[i], recorder.threads[0]);
    }
}

TEST_F(DeviceControlClientLibraryConcurrencyTest, ASetSentWhileNobodyIsConnectedIsNotDelivered)
{
    Recorder recorder;
    const Orb::ParamValues set = OneValue(4, 1);
    // A send with no connection returns 1, and connecting later does not replay it.
    EXPECT_EQ(mLibrary->SendParamValues(&mDevice, &set), 1);
    Connect(recorder);
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    EXPECT_EQ(recorder.Calls(), 0u);
    // The device still remembers what it sent.
    Orb::Variant out;
    const Orb::ParamDescriptor descriptor(4);
    // The device memory still holds the sent value, readable with GetParamValue once connected.
    EXPECT_EQ(mLibrary->GetParamValue(&mDevice, &descriptor, &out), 0);
    EXPECT_EQ(out, Bytes({1, 1}));
}

TEST_F(DeviceControlClientLibraryConcurrencyTest, NoCallbackRunsOnceDisconnectHasReturned)
{
    Recorder recorder;
    Connect(recorder);
    for (int i = 0; i < 200; ++i)
    {
        const Orb::ParamValues set = OneValue(i % 27, static_cast<uint8_t>(i));
        ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &set), 0);
    }
    // The disconnect comes straight after the sends. Anywhere from 0 to 200 sets may already have
    // been delivered, but the count must not move after it returns.
    EXPECT_EQ(mLibrary->DisconnectDevice(&mDevice), 0);
    const size_t callsAtReturn = recorder.Calls();
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    EXPECT_EQ(recorder.Calls(), callsAtReturn);
    EXPECT_LE(callsAtReturn, 200u);
    const Orb::ParamValues late = OneValue(1, 1);
    // Once disconnected, a send is no longer delivered and returns 1.
    EXPECT_EQ(mLibrary->SendParamValues(&mDevice, &late), 1);
}

TEST_F(DeviceControlClientLibraryConcurrencyTest, DisconnectWaitsForTheCallbackUnderWay)
{
    Recorder recorder;
    recorder.holdFirst = true;
    Connect(recorder);
    const Orb::ParamValues set = OneValue(2, 2);
    ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &set), 0);
    ASSERT_TRUE(recorder.WaitUntilEntered());

    // This runs on its own thread because DisconnectDevice is expected to block until the held
    // callback returns. Calling it on the test's thread would block before Release.
    std::thread disconnecting(
        [&]
        {
            mLibrary->DisconnectDevice(&mDevice);
            recorder.disconnectReturned.store(true);
        });
    // Give a disconnect that did not wait the chance to return while the callback is held.
    for (int i = 0; i < 50 && !recorder.disconnectReturned.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(recorder.disconnectReturned.load());
    recorder.Release();
    disconnecting.join();
    EXPECT_TRUE(recorder.disconnectReturned.load());
    std::lock_guard<std::mutex> guard(recorder.lock);
    // When the held callback resumed, the disconnect had not yet returned.
    EXPECT_FALSE(recorder.disconnectHadReturned);
}

TEST_F(DeviceControlClientLibraryConcurrencyTest, ReleaseAllEndsEveryConnectionAndTheThread)
{
    Recorder recorder;
    recorder.holdFirst = true;
    Connect(recorder);
    for (int i = 0; i < 10; ++i)
    {
        const Orb::ParamValues set = OneValue(i, static_cast<uint8_t>(i));
        ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &set), 0);
    }
    ASSERT_TRUE(recorder.WaitUntilEntered());
    EXPECT_EQ(mLibrary->IsDeliveryThreadRunning(), 1);

    std::thread releasing(
        [&]
        {
            mLibrary->ReleaseAll();
            recorder.disconnectReturned.store(true);
        });
    // Release comes right after the release thread starts, so ReleaseAll must wait for the held
    // callback before it returns.
    recorder.Release();
    releasing.join();
    // Sets queued behind the held one may have been called back before the release began, never after.
    const size_t callsAtReturn = recorder.Calls();
    // At least the held set was delivered, and at most all ten.
    EXPECT_GE(callsAtReturn, 1u);
    EXPECT_LE(callsAtReturn, 10u);
    EXPECT_EQ(mLibrary->IsDeliveryThreadRunning(), 0);
    EXPECT_EQ(mLibrary->GetConnectionCount(&mDevice), 0);
    EXPECT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    EXPECT_EQ(recorder.Calls(), callsAtReturn);
    {
        std::lock_guard<std::mutex> guard(recorder.lock);
        EXPECT_FALSE(recorder.disconnectHadReturned);
    }

    // The library works again afterwards, with a new thread.
    Recorder again;
    Connect(again);
    const Orb::ParamValues set = OneValue(5, 5);
    ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &set), 0);
    EXPECT_TRUE(again.WaitForCalls(1));
}

// DisconnectDevice called on the library's own thread from inside a callback must return 0 rather
// than wait for that same callback.
TEST_F(DeviceControlClientLibraryConcurrencyTest, ACallbackMayDisconnectItsOwnDevice)
{
    Recorder recorder;
    std::atomic<int32_t> disconnectResult{99};
    // The callback disconnects only once the second set is queued, so that set is sure to be waiting
    // for the connection that the callback ends.
    std::promise<void> secondQueued;
    std::shared_future<void> secondQueuedSeen = secondQueued.get_future().share();
    // The shared_future is captured by value. Its wait keeps the disconnect from running before
    // the second send has returned.
    recorder.actionInside = [&, secondQueuedSeen] {
        secondQueuedSeen.wait_for(std::chrono::milliseconds(kPatienceMilliseconds));
        disconnectResult.store(mLibrary->DisconnectDevice(&mDevice));
    };
    Connect(recorder);
    const Orb::ParamValues first = OneValue(1, 1);
    const Orb::ParamValues second = OneValue(2, 2);
    ASSERT_EQ(mLibrary->SendParamValues(&mDevice, &first), 0);
    const int32_t secondResult = mLibrary->SendParamValues(&mDevice, &second);
    // The signal is given before the ASSERT below, so a failed send does not leave the callback
    // waiting out the full patience.
    secondQueued.set_value();
    ASSERT_EQ(secondResult, 0);
    ASSERT_TRUE(recorder.WaitForCalls(1));
    ASSERT_EQ(mLibrary->WaitUntilDelivered(kPatienceMilliseconds), 0);
    EXPECT_EQ(disconnectResult.load(), 0);
    // The second set was queued for the connection that ended: it is never delivered.
    EXPECT_EQ(recorder.Calls(), 1u);
    EXPECT_NE(mLibrary->IsDeviceConnected(&mDevice), 0);
}

TEST_F(DeviceControlClientLibraryConcurrencyTest, ARangeRequestIsAnsweredWithTheValuesTheDeviceHolds)
{
    const std::vector<std::pair<int32_t, Orb::Variant>> memory = {
        {3, Bytes({0x30, 1, 1, 0})}, {20, Bytes({1, 2, 3})}, {40, Bytes({4})}};
    // The values are stored before connecting, which puts ids 3, 20 and 40 in device memory.
    for (const auto& [id, value] : memory)
    {
        const Orb::ParamDescriptor descriptor(id);
        ASSERT_EQ(mLibrary->StoreDeviceValue(&mDevice, &descriptor, &value), 0);
    }
    Recorder recorder;
    Connect(recorder);
    Orb::ParamRanges ranges;
    const Orb::ParamRange program{0, 27};
    ranges.Set(&program, 1);
    // The answer comes through the callback as one set. Ids 3 and 20 come in ascending order, and
    // 40 falls outside the range, so there are two entries.
    ASSERT_EQ(mLibrary->RequestParamRanges(&mDevice, &ranges), 0);
    ASSERT_TRUE(recorder.WaitForCalls(1));
    std::lock_guard<std::mutex> guard(recorder.lock);
    ASSERT_EQ(recorder.sets[0].size(), 2u);
    EXPECT_EQ(recorder.sets[0][0].descriptor.id, 3);
    EXPECT_EQ(recorder.sets[0][0].value, memory[0].second);
    EXPECT_EQ(recorder.sets[0][1].descriptor.id, 20);
}

TEST_F(DeviceControlClientLibraryConcurrencyTest, UnpluggingTheDeviceEndsItsConnection)
{
    Recorder recorder;
    Connect(recorder);
    // Removing a connected device ends its connection. Sends then return 1, and connecting fails
    // until the device is added again.
    EXPECT_EQ(mLibrary->RemoveDevice(&mDevice), 0);
    EXPECT_EQ(mLibrary->GetConnectionCount(&mDevice), 0);
    const Orb::ParamValues set = OneValue(1, 1);
    EXPECT_EQ(mLibrary->SendParamValues(&mDevice, &set), 1);
    EXPECT_LT(mLibrary->ConnectDevice(&mDevice, &Recorder::Callback, &recorder), 0);
    EXPECT_EQ(mLibrary->AddDevice(&mDevice), 0);
    EXPECT_EQ(mLibrary->ConnectDevice(&mDevice, &Recorder::Callback, &recorder), 0);
}

} // namespace
