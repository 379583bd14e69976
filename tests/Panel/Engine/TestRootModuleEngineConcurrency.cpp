// The engine with its worker running: device-list polling and its rhythm of waits and searches,
// watching a selected device, values arriving on the delivery thread, writes from several threads, and
// shutting down while the worker runs.
#include "DeviceControl/Support/DeviceControlTestSupport.h"
#include "Libraries/DeviceControlClient/Support/SimulatedDevices.h"
#include "Panel/Engine/TestRootModuleEngineSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace EngineTest;

namespace
{

using CountHolder = LRootModuleEngine::DeviceCountHolder;
using StateHolder = LRootModuleEngine::ConnectionStateHolder;

// Short passes, so a test sees many of them.
constexpr uint32_t kQuickPassMilliseconds = 10;

// Fixture for tests with the worker running; every wait for a notification goes through PumpUntil
// because values and list changes arrive from other threads.
class RootModuleEngineWorkerTest : public EngineNotificationTest
{
protected:
    // Hides the base StartEngine so that each test gets 10 ms passes unless it asks for another
    // interval.
    Orb::RCPtr<LRootModuleEngine> StartEngine(LRootModuleEngine::InterfaceFactory factory,
                                              uint32_t passInterval = kQuickPassMilliseconds)
    {
        return EngineNotificationTest::StartEngine(std::move(factory), passInterval);
    }

    // The device counts of the list-change notifications delivered so far.
    std::vector<unsigned int> DeviceCounts() const
    {
        std::vector<unsigned int> counts;
        for (const Received& received : mRecorder->Named(NID_REMOTE_DEVICE_LIST_CHANGE))
            counts.push_back(received.As<CountHolder>()->Value());
        return counts;
    }
    // Checks the last reported count, since earlier notifications stay in the recorder as the list
    // changes.
    bool PumpUntilDeviceCount(unsigned int count)
    {
        return PumpUntil(
            [&]
            {
                const std::vector<unsigned int> counts = DeviceCounts();
                return !counts.empty() && counts.back() == count;
            });
    }
    std::vector<LRootModuleEngine::DeviceConnectionState> States() const
    {
        std::vector<LRootModuleEngine::DeviceConnectionState> states;
        for (const Received& received : mRecorder->Named(NID_DEVICE_CONNECTION_STATE_CHANGE))
            states.push_back(received.As<StateHolder>()->Value());
        return states;
    }
};

// The flag is set from another thread as the engine is torn down, so it is read under the script's
// lock.
bool IsInterfaceDestroyed(DeviceScript& script)
{
    std::lock_guard guard(script.lock);
    return script.interfaceDestroyed;
}

TEST_F(RootModuleEngineWorkerTest, PollingReportsTheRemoteDevicesAndEachChangeOfTheList)
{
    const auto script = std::make_shared<DeviceScript>();
    script->remoteDevices = {Handle("pad-a"), Handle("pad-b")};
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));

    // The first query finds a list that differs from none: 0.
    EXPECT_EQ(engine->SetDeviceListPolling(true), 0);
    EXPECT_TRUE(engine->IsDeviceListPolling());
    ASSERT_TRUE(PumpUntilDeviceCount(2));
    Orb::Array<Orb::Variant> devices;
    ASSERT_EQ(engine->GetRemoteDeviceList(devices), 0);
    ASSERT_EQ(devices.GetCount(), 2u);
    EXPECT_EQ(devices.GetAt(1), Handle("pad-b"));

    script->Update([](DeviceScript& s) { s.remoteDevices.push_back(Handle("pad-c")); });
    ASSERT_TRUE(PumpUntilDeviceCount(3));
    // Removing the first device leaves pad-b and pad-c, which the next read checks in that order.
    script->Update([](DeviceScript& s) { s.remoteDevices.erase(s.remoteDevices.begin()); });
    ASSERT_TRUE(PumpUntilDeviceCount(2));
    ASSERT_EQ(engine->GetRemoteDeviceList(devices), 0);
    ASSERT_EQ(devices.GetCount(), 2u);
    EXPECT_EQ(devices.GetAt(0), Handle("pad-b"));
    EXPECT_EQ(devices.GetAt(1), Handle("pad-c"));

    // Turned off and on again: answered at once with the first query's answer, without another one.
    ASSERT_EQ(engine->SetDeviceListPolling(false), 0);
    ASSERT_FALSE(engine->IsDeviceListPolling());
    EXPECT_EQ(engine->SetDeviceListPolling(true), 0);
    EXPECT_TRUE(engine->IsDeviceListPolling());
    const std::string calls = script->ListCalls();
    // All other list calls came from the worker; re-enabling polling reused the stored first
    // answer, so only one 'F' appears in the whole log.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 'F'), 1);
}

TEST_F(RootModuleEngineWorkerTest, EightWaitPassesAreFollowedByAFullSearch)
{
    const auto script = std::make_shared<DeviceScript>();
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    ASSERT_EQ(engine->SetDeviceListPolling(true), 1) << "an unchanged empty list: the query timed out";
    // The log the script records: the first query, a search, eight waits, a search, eight more
    // waits and another search, 20 calls in all.
    const std::string expected = "FQWWWWWWWWQWWWWWWWWQ";
    ASSERT_TRUE(
        script->WaitForListCalls([&](const std::string& calls) { return calls.size() >= expected.size(); }));
    EXPECT_EQ(script->ListCalls().substr(0, expected.size()), expected);
}

TEST_F(RootModuleEngineWorkerTest, ASearchAnsweringOneIsRepeatedOnTheNextPass)
{
    const auto script = std::make_shared<DeviceScript>();
    // A search that answers 1 is followed by another search on the next pass instead of by waits,
    // giving "FQQQQ".
    script->searchResult = 1;
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    ASSERT_GE(engine->SetDeviceListPolling(true), 0);
    ASSERT_TRUE(script->WaitForListCalls([](const std::string& calls) { return calls.size() >= 5; }));
    EXPECT_EQ(script->ListCalls().substr(0, 5), "FQQQQ");
}

TEST_F(RootModuleEngineWorkerTest, TurningPollingOffStopsTheWorkerWhenNoDeviceIsWatched)
{
    const auto script = std::make_shared<DeviceScript>();
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    ASSERT_GE(engine->SetDeviceListPolling(true), 0);
    EXPECT_TRUE(engine->IsWorkerRunning());
    EXPECT_EQ(engine->SetDeviceListPolling(false), 0);
    EXPECT_FALSE(engine->IsDeviceListPolling());
    // Stopping is not immediate, so the test pumps until the worker has gone.
    EXPECT_TRUE(PumpUntil([&] { return !engine->IsWorkerRunning(); }));

    // And it starts again.
    ASSERT_GE(engine->SetDeviceListPolling(true), 0);
    EXPECT_TRUE(engine->IsWorkerRunning());
}

TEST_F(RootModuleEngineWorkerTest, AWatchedDeviceKeepsTheWorkerFollowingItsLink)
{
    const auto script = std::make_shared<DeviceScript>();
    // The device is both connected at start-up and watched, so the worker runs even though polling
    // is off.
    script->localDevices = {Handle("pad-a")};
    script->watchedDevices = {Handle("pad-a")};
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::Connected);
    EXPECT_TRUE(engine->IsWorkerRunning()) << "a watched device is followed without polling";
    EXPECT_FALSE(engine->IsDeviceListPolling());

    script->Update([](DeviceScript& s) { s.linkActive = false; });
    ASSERT_TRUE(PumpUntil([&] { return !States().empty(); }));
    // The worker notices the dropped link and posts NoConnection; writes are refused while it
    // lasts.
    EXPECT_EQ(States().back(), LRootModuleEngine::NoConnection);
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(0), Bytes({0x01, 0x02})), Orb::E_FAIL);

    script->Update([](DeviceScript& s) { s.linkActive = true; });
    // The second state posted is Connected again, once the worker sees the link come back.
    ASSERT_TRUE(PumpUntil([&] { return States().size() == 2; }));
    EXPECT_EQ(States().back(), LRootModuleEngine::Connected);
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(0), Bytes({0x01, 0x02})), 0);
    // Polling was never asked for: the worker made no list call.
    EXPECT_EQ(script->ListCalls(), "");
}

// An engine whose device selection a test drives directly.
class SelectingEngine : public LRootModuleEngine
{
public:
    static Orb::RCPtr<SelectingEngine> Create(InterfaceFactory factory)
    {
        return Orb::RCPtr<SelectingEngine>(new SelectingEngine(std::move(factory)));
    }
    using LRootModuleEngine::DisconnectDevice;
    using LRootModuleEngine::SelectDevice;

private:
    explicit SelectingEngine(InterfaceFactory factory) : LRootModuleEngine(std::move(factory)) {}
};

TEST_F(RootModuleEngineWorkerTest, AWatchedDeviceThatFailsToConnectIsReconnectedByTheWorker)
{
    const auto script = std::make_shared<DeviceScript>();
    const Orb::RCPtr<SelectingEngine> engine = SelectingEngine::Create(ScriptedFactory(script));
    engine->SetPassInterval(kQuickPassMilliseconds);
    ASSERT_EQ(engine->Initialize(0), 0);
    PumpApplicationCentre();
    mRecorder->Clear();

    script->Update(
        [](DeviceScript& s)
        {
            s.watchedDevices = {Handle("pad-a")};
            s.connectResult = -5;
            s.linkActive = false;
            s.connectActivatesLink = true;
        });
    // With keep set, the failed connect returns its -5, the state becomes ReconnectionPending and
    // the worker starts to retry.
    EXPECT_EQ(engine->SelectDevice(Handle("pad-a"), true), -5);
    EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::ReconnectionPending);
    EXPECT_TRUE(engine->IsWorkerRunning());
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(0), Bytes({0x01, 0x02})), Orb::E_FAIL);

    // The device comes back: the worker connects it and the engine takes values again.
    script->Update([](DeviceScript& s) { s.connectResult = 0; });
    ASSERT_TRUE(
        PumpUntil([&] { return !States().empty() && States().back() == LRootModuleEngine::Connected; }));
    // The first state posted after the recorder was cleared is the pending one, the last is
    // Connected.
    EXPECT_EQ(States().front(), LRootModuleEngine::ReconnectionPending);
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(0), Bytes({0x01, 0x02})), 0);
    {
        std::lock_guard guard(script->lock);
        // At least three connects: the placeholder at start-up, the failed select, and the
        // worker's reconnect to pad-a.
        ASSERT_GE(script->connects.size(), 3u);
        EXPECT_EQ(script->connects.back(), Handle("pad-a"));
    }

    // Without keeping, a failed device is forgotten and nothing is pending.
    mRecorder->Clear();
    script->Update(
        [](DeviceScript& s)
        {
            s.connectResult = -5;
            s.linkActive = false;
        });
    // With keep false the same failure leaves NoConnection, and with nothing watched or polled the
    // worker winds down.
    EXPECT_EQ(engine->SelectDevice(Handle("pad-a"), false), -5);
    EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::NoConnection);
    EXPECT_TRUE(PumpUntil([&] { return !engine->IsWorkerRunning(); })) << "nothing left to watch";
}

TEST_F(RootModuleEngineWorkerTest, FailingListWaitsPauseAWholePassInsteadOfSpinning)
{
    const auto script = std::make_shared<DeviceScript>();
    Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    // Raw pointers go into the hook: an RCPtr capture would keep the engine alive after it is
    // released below, and a shared_ptr to the script inside the script's own hook would keep both
    // alive for ever.
    LRootModuleEngine* const worked = engine.Get();
    // From the first full search on, every list wait fails at once and passes are long.
    DeviceScript* const scripted = script.get();
    script->afterSearch = [scripted, worked]
    {
        // A minute-long pass, so a worker that retried a failing wait without pausing would show
        // up as extra 'W's, and a stop that did not wake the pause would hang the test.
        worked->SetPassInterval(60000);
        scripted->Update([](DeviceScript& s) { s.waitFailure = -1; });
    };
    ASSERT_GE(engine->SetDeviceListPolling(true), 0);
    ASSERT_TRUE(script->WaitForListCalls([](const std::string& calls)
                                         { return calls.find('W') != std::string::npos; }));
    // Stopping wakes the pause; the worker must not have asked again meanwhile.
    engine = nullptr;
    EXPECT_TRUE(IsInterfaceDestroyed(*script));
    EXPECT_EQ(script->ListCalls(), "FQW");
}

TEST_F(RootModuleEngineWorkerTest, ReleasingTheEngineWhileTheWorkerPausesOrWaitsEndsTheWorkerAndTheEngine)
{
    // In the pause after the first search, and inside a list wait of a whole pass.
    for (const std::string point : {"FQ", "FQW"})
    {
        const auto script = std::make_shared<DeviceScript>();
        // The default, longer interval keeps the worker sitting at the chosen point when the
        // engine is released.
        Orb::RCPtr<LRootModuleEngine> engine =
            StartEngine(ScriptedFactory(script), LRootModuleEngine::DefaultPassIntervalMilliseconds);
        ASSERT_GE(engine->SetDeviceListPolling(true), 0);
        // An exact match ensures the worker is at the chosen point and has made no further call.
        ASSERT_TRUE(script->WaitForListCalls([&](const std::string& calls) { return calls == point; }));
        engine = nullptr;
        EXPECT_TRUE(IsInterfaceDestroyed(*script))
            << "the engine is gone with its last reference, at " << point;
    }
}

TEST_F(RootModuleEngineWorkerTest, ReleasingRightAfterStartingTheWorkerNeverLeavesItBehind)
{
    // Twenty rounds give any race between starting the worker and releasing the engine a chance to
    // show.
    for (int round = 0; round < 20; ++round)
    {
        const auto script = std::make_shared<DeviceScript>();
        Orb::RCPtr<LRootModuleEngine> engine =
            StartEngine(ScriptedFactory(script), LRootModuleEngine::DefaultPassIntervalMilliseconds);
        ASSERT_GE(engine->SetDeviceListPolling(true), 0);
        engine = nullptr;
        // The interface must already be gone when the release returns, so the worker cannot
        // outlive the engine.
        ASSERT_TRUE(IsInterfaceDestroyed(*script)) << "round " << round;
    }
}

TEST_F(RootModuleEngineWorkerTest, ValuesTheDeviceSendsArePostedFromTheDeliveryThread)
{
    const auto script = std::make_shared<DeviceScript>();
    Orb::RCPtr<ScriptedDeviceInterface> link;
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(
        [&]
        {
            // The factory keeps the interface it creates so the test can feed data through it as
            // the device would.
            link = ScriptedDeviceInterface::Create(script);
            return Orb::RCPtr<LDeviceCommunicationInterface>(link);
        });
    ASSERT_TRUE(link);

    const std::vector<Orb::ParamValue> sent = {
        Orb::ParamValue(Orb::ParamDescriptor(3), Bytes({0x30, 0x01, 0x02, 0x01})),
        Orb::ParamValue(Orb::ParamDescriptor(19), Bytes({0x10, 0x05, 0x70}))};
    const Orb::ParamValues set = SimulatedDevices::MakeSet(sent);
    // Data is fed through the interface's receive entry point; the engine posts what it gets, so
    // the test must pump before it can see anything.
    LDeviceCommunicationInterface::OnDataReceived(link.Get(), 0, &set);

    ASSERT_TRUE(PumpUntil([&] { return mRecorder->Named(NID_PARAM_MODULE_STATE_CHANGE).size() == 2; }));
    const auto values = PairValues(mRecorder->Named(NID_PARAM_MODULE_STATE_CHANGE));
    EXPECT_EQ(values[0], std::make_pair(3, std::vector<uint8_t>{0x30, 0x01, 0x02, 0x01}));
    EXPECT_EQ(values[1], std::make_pair(19, std::vector<uint8_t>{0x10, 0x05, 0x70}));
    Orb::Array<Orb::ParamValue> stored;
    engine->GetParamValues(Orb::ParamRange{19, 1}, stored, -1);
    EXPECT_EQ(BytesOf(stored.GetAt(0).value), (std::vector<uint8_t>{0x10, 0x05, 0x70}));
}

TEST_F(RootModuleEngineWorkerTest, WritesFromTwoThreadsWhileTheWorkerPollsAreAllStoredAndReported)
{
    const auto script = std::make_shared<DeviceScript>();
    script->remoteDevices = {Handle("pad-a")};
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    ASSERT_GE(engine->SetDeviceListPolling(true), 0);

    constexpr int kWrites = 200;
    const auto writer = [&](int32_t id, std::vector<uint8_t> bytes)
    {
        for (int i = 0; i < kWrites; ++i)
        {
            // Values alternate between 0x11 and 0x22, so every write is a change and is posted;
            // the last write, i = 199, is odd, leaving 0x22.
            bytes[0] = static_cast<uint8_t>(i % 2 == 0 ? 0x11 : 0x22);
            Orb::Variant value;
            value.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
            EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(id), value), 0);
        }
    };
    // Two writer threads on different ids: 2 × 200 = 400 posted pairs are expected.
    std::thread pads(writer, 3, DeviceControlTest::DefaultBytes()[3]);
    std::thread knobs(writer, 19, DeviceControlTest::DefaultBytes()[19]);
    // Meanwhile the device list changes under the worker.
    script->Update([](DeviceScript& s) { s.remoteDevices.push_back(Handle("pad-b")); });
    pads.join();
    knobs.join();

    ASSERT_TRUE(PumpUntil(
        [&] { return PairValues(mRecorder->Named(NID_PARAM_MODULE_STATE_CHANGE)).size() == 2 * kWrites; }));
    const auto values = PairValues(mRecorder->Named(NID_PARAM_MODULE_STATE_CHANGE));
    EXPECT_EQ(std::count_if(values.begin(), values.end(), [](const auto& v) { return v.first == 3; }),
              kWrites);
    Orb::Array<Orb::ParamValue> stored;
    engine->GetParamValues(Orb::ParamRange{3, 1}, stored, -1);
    // Both ids end with 0x22, the last value each writer stored.
    EXPECT_EQ(BytesOf(stored.GetAt(0).value)[0], 0x22);
    engine->GetParamValues(Orb::ParamRange{19, 1}, stored, -1);
    EXPECT_EQ(BytesOf(stored.GetAt(0).value)[0], 0x22);
    // The worker also reported the list change made during the writes: two devices.
    EXPECT_TRUE(PumpUntilDeviceCount(2));
}

// Through our client library stand-in, as the editor runs it: no device is connected at start-up, and
// the devices a search finds come through the worker.
TEST_F(RootModuleEngineWorkerTest, WithTheClientLibraryTheWorkerReportsTheDevicesItFinds)
{
    SimulatedDevices::Library* library = SimulatedDevices::Library::Complete();
    ASSERT_NE(library, nullptr);
    library->Reset();
    const Orb::Variant padA = SimulatedDevices::DeviceHandle("pad-a");
    const Orb::Variant padB = SimulatedDevices::DeviceHandle("pad-b");
    ASSERT_EQ(library->AddDevice(&padA), 0);

    {
        const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(
            [] {
                return LDeviceCommunicationInterface::Create(
                    Orb::WString(SimulatedDevices::LibraryPath().c_str()));
            },
            100);
        EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::Connected);
        EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(1), Bytes({0x03, 0x00})), 0);
        // The placeholder, not pad-a, is what start-up connects to.
        EXPECT_EQ(library->GetConnectionCount(&padA), 0) << "only the placeholder is selected at start-up";

        // Returns 0 because the found list differs from the empty one the engine started with.
        EXPECT_EQ(engine->SetDeviceListPolling(true), 0);
        ASSERT_TRUE(PumpUntilDeviceCount(1));
        Orb::Array<Orb::Variant> devices;
        ASSERT_EQ(engine->GetRemoteDeviceList(devices), 0);
        ASSERT_EQ(devices.GetCount(), 1u);
        EXPECT_EQ(devices.GetAt(0), padA);

        // A device added while polling runs is found by the worker's searches and reported as a
        // count of two.
        ASSERT_EQ(library->AddDevice(&padB), 0);
        ASSERT_TRUE(PumpUntilDeviceCount(2));
    }
    // The engine is released at the end of the block above, before the library is reset for later
    // tests.
    library->Reset();
}

} // namespace
