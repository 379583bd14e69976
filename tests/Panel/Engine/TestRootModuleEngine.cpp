// The engine on the UI thread alone: initialisation and what it reports, the write path and its
// reports, reading the values, the change requests of the "application" centre, the first device-list
// query. Tests that run the worker are in TestRootModuleEngineConcurrency.cpp.
#include "DeviceControl/Support/DeviceControlTestSupport.h"
#include "Panel/Engine/TestRootModuleEngineSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{

using Pair = LRootModuleEngine::ParamValuePair;
using Compound = LRootModuleEngine::ParamValuesWrapper;
using StateHolder = LRootModuleEngine::ConnectionStateHolder;

// Fixture for the single-threaded tests. Deliver pumps the application centre and then returns
// everything recorded so far; the recorder is not emptied by it, so tests call mRecorder->Clear()
// between phases when they want only what came later.
class RootModuleEngineTest : public EngineNotificationTest
{
protected:
    std::vector<Received> Deliver()
    {
        PumpApplicationCentre();
        return mRecorder->All();
    }
};

// A start index of -1 clears the array first, as the last test below checks, so entry 0 is the
// requested id.
std::vector<uint8_t> StoredBytes(LRootModuleEngine& engine, int32_t id)
{
    Orb::Array<Orb::ParamValue> values;
    engine.GetParamValues(Orb::ParamRange{id, 1}, values, -1);
    return BytesOf(values.GetAt(0).value);
}

TEST_F(RootModuleEngineTest, BeforeInitialiseNothingIsWrittenAndValuesReadEmpty)
{
    // Create alone does not initialise the engine; until Initialize runs, writes fail with E_FAIL,
    // the state is NoConnection and the first id is 0.
    const Orb::RCPtr<LRootModuleEngine> engine = LRootModuleEngine::Create(MissingLibraryFactory());
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(0), Bytes({0x01, 0x02})), Orb::E_FAIL);
    EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::NoConnection);
    EXPECT_EQ(engine->GetRootFirstParamID(), 0);

    Orb::Array<Orb::ParamValue> values;
    // Reading still returns 0 and fills all 27 entries with their ids, but every value is empty
    // because no defaults have been loaded yet.
    EXPECT_EQ(engine->GetParamValues(Orb::ParamRange{0, 27}, values, -1), 0);
    ASSERT_EQ(values.GetCount(), 27u);
    for (uint32_t i = 0; i < 27; ++i)
    {
        EXPECT_EQ(values.GetAt(i).descriptor.id, static_cast<int32_t>(i));
        EXPECT_TRUE(values.GetAt(i).value.IsEmpty());
    }

    // Neither answer is kept: after Initialize both work.
    Orb::Array<Orb::Variant> devices;
    EXPECT_LT(engine->GetRemoteDeviceList(devices), 0);
    EXPECT_LT(engine->SetDeviceListPolling(true), 0);
    EXPECT_FALSE(engine->IsDeviceListPolling());
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(RootModuleEngineTest, InitialiseWithoutLibraryReportsAllDefaultsInOneNotificationAndConnects)
{
    const Orb::RCPtr<LRootModuleEngine> engine = LRootModuleEngine::Create(MissingLibraryFactory());
    // Initialize answers 0 the first time and 1 on a repeat, as the end of this test expects.
    ASSERT_EQ(engine->Initialize(0), 0);
    EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::Connected);
    EXPECT_EQ(engine->GetRootFirstParamID(), 0);

    const std::vector<Received> received = Deliver();
    // Exactly two notifications: one compound carrying all 27 default values, then the connection
    // state.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].name, NID_PARAM_MODULE_STATE_CHANGE);
    const auto compound = received[0].As<Compound>();
    ASSERT_TRUE(compound);
    ASSERT_EQ(compound->GetCount(), 27u);
    for (uint32_t i = 0; i < 27; ++i)
    {
        Orb::ParamValue entry;
        ASSERT_EQ(compound->GetAt(i, entry), 0);
        EXPECT_EQ(entry.descriptor.id, static_cast<int32_t>(i));
        EXPECT_EQ(BytesOf(entry.value), DeviceControlTest::DefaultBytes()[i]) << "id " << i;
    }
    EXPECT_EQ(received[1].name, NID_DEVICE_CONNECTION_STATE_CHANGE);
    const auto state = received[1].As<StateHolder>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Value(), LRootModuleEngine::Connected);

    // Once is enough; a second call changes nothing and reports nothing.
    EXPECT_EQ(engine->Initialize(0), 1);
    // The recorder was not cleared, so these are still the two from the first Initialize; a count
    // of 2 means the repeated call added nothing.
    EXPECT_TRUE(Deliver().size() == 2u);
}

TEST_F(RootModuleEngineTest, FirstIdNumbersTheParametersReadBack)
{
    const Orb::RCPtr<LRootModuleEngine> engine = LRootModuleEngine::Create(MissingLibraryFactory());
    // The first id offsets every parameter: index 2 is read as id 102, and id 126 is index 26, the
    // last of the 27.
    ASSERT_EQ(engine->Initialize(100), 0);
    EXPECT_EQ(engine->GetRootFirstParamID(), 100);
    Orb::Array<Orb::ParamValue> values;
    engine->GetParamValues(Orb::ParamRange{100, 27}, values, -1);
    ASSERT_EQ(values.GetCount(), 27u);
    EXPECT_EQ(values.GetAt(2).descriptor.id, 102);
    EXPECT_EQ(BytesOf(values.GetAt(2).value), DeviceControlTest::DefaultBytes()[2]);
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(126), Bytes({0x01, 0x02, 0x03})), 0);
    EXPECT_EQ(StoredBytes(*engine, 126), (std::vector<uint8_t>{0x01, 0x02, 0x03}));
}

TEST_F(RootModuleEngineTest, AnEditIsStoredAndPostedOnceAsAPair)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(MissingLibraryFactory());
    // The write returns 0 at once, but the notification is only posted to the centre.
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(0), Bytes({0x05, 0x00})), 0);
    // Posted, not distributed: nothing arrives before the centre is pumped.
    EXPECT_TRUE(mRecorder->All().empty());

    const std::vector<Received> received = Deliver();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, NID_PARAM_MODULE_STATE_CHANGE);
    const auto pair = received[0].As<Pair>();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first.id, 0);
    EXPECT_TRUE(pair->first.qualifier.IsEmpty());
    EXPECT_EQ(BytesOf(pair->second), (std::vector<uint8_t>{0x05, 0x00}));
    // The pair's text is the decimal id, the same form ParamDescriptorToString gives.
    EXPECT_EQ(Text(pair->ToString()), u"0");
    EXPECT_EQ(StoredBytes(*engine, 0), (std::vector<uint8_t>{0x05, 0x00}));

    // The same value again is no change.
    mRecorder->Clear();
    // Rewriting an identical value still returns 0 but posts nothing.
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(0), Bytes({0x05, 0x00})), 0);
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(RootModuleEngineTest, ADumpOfTwentySevenWritesPostsOnePairPerValueInOrder)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(MissingLibraryFactory());
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> written;
    for (int32_t id = 0; id < 27; ++id)
    {
        std::vector<uint8_t> bytes = DeviceControlTest::DefaultBytes()[static_cast<size_t>(id)];
        // Setting the last byte to 0x40 + id makes each value differ from its default, so every
        // write is a change and is posted; ids 0 to 26 end in 0x40 to 0x5A.
        bytes.back() = static_cast<uint8_t>(0x40 + id);
        Orb::Variant value;
        value.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_EQ(engine->SetParamValue(Orb::ParamDescriptor(id), value), 0);
        written.emplace_back(id, bytes);
    }
    const std::vector<Received> received = Deliver();
    EXPECT_EQ(received.size(), 27u);
    // One pair per write, delivered in the order the writes were made.
    EXPECT_EQ(PairValues(received), written);
}

TEST_F(RootModuleEngineTest, AnInterfaceThatDoesNotOpenLeavesTheEngineOfflineAndRefusingEdits)
{
    const auto script = std::make_shared<DeviceScript>();
    // The interface fails to open, yet Initialize still returns 0 and the engine stays offline.
    script->openResult = Orb::E_FAIL;
    const Orb::RCPtr<LRootModuleEngine> engine = LRootModuleEngine::Create(ScriptedFactory(script));
    ASSERT_EQ(engine->Initialize(0), 0);
    EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::NoConnection);
    EXPECT_TRUE(script->connects.empty()) << "no device may be selected offline";

    // The defaults are still reported, but there is no state change to report.
    const std::vector<Received> received = Deliver();
    // Only the compound of defaults arrives; with the state still NoConnection no state change is
    // posted.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].As<Compound>());

    mRecorder->Clear();
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(3), Bytes({0x30, 0x00, 0x00, 0x00})), Orb::E_FAIL);
    // The refused write leaves the default value in place and posts nothing.
    EXPECT_EQ(StoredBytes(*engine, 3), DeviceControlTest::DefaultBytes()[3]);
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(RootModuleEngineTest, ARefusedWriteRecomputesTheStateAndPassesTheResultOn)
{
    const auto script = std::make_shared<DeviceScript>();
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    ASSERT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::Connected);
    ASSERT_EQ(script->connects.size(), 1u);
    EXPECT_TRUE(script->connects[0].IsEmpty()) << "the placeholder device is selected at start-up";

    script->Update(
        [](DeviceScript& s)
        {
            // The engine returns the interface's own code (-7) unchanged and, with the link
            // reported down, moves to NoConnection.
            s.writeResult = -7;
            s.linkActive = false;
        });
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(4), Bytes({0x31, 0x01, 0x01, 0x00})), -7);
    EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::NoConnection);
    // The comma operator pumps the centre first, then reads the state notifications.
    const std::vector<Received> states = (Deliver(), mRecorder->Named(NID_DEVICE_CONNECTION_STATE_CHANGE));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].As<StateHolder>()->Value(), LRootModuleEngine::NoConnection);

    // Disconnected, the engine takes nothing more.
    EXPECT_EQ(engine->SetParamValue(Orb::ParamDescriptor(4), Bytes({0x32, 0x01, 0x01, 0x00})), Orb::E_FAIL);
}

TEST_F(RootModuleEngineTest, GetParamValuesFillsFromTheStartIndexAndGrowsTheArray)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(MissingLibraryFactory());
    Orb::Array<Orb::ParamValue> values;
    // A caller-owned entry at index 0 that a start index of 3 must leave alone.
    values.Append(Orb::ParamValue(Orb::ParamDescriptor(77), Bytes({0x77})));

    // Starting at 3 with a count of 2 grows the array to 3 + 2 = 5 entries, the read values going
    // to indices 3 and 4.
    EXPECT_EQ(engine->GetParamValues(Orb::ParamRange{19, 2}, values, 3), 0);
    ASSERT_EQ(values.GetCount(), 5u);
    EXPECT_EQ(values.GetAt(0).descriptor.id, 77) << "entries before the start stay";
    EXPECT_EQ(BytesOf(values.GetAt(0).value), (std::vector<uint8_t>{0x77}));
    EXPECT_EQ(values.GetAt(3).descriptor.id, 19);
    EXPECT_EQ(BytesOf(values.GetAt(3).value), DeviceControlTest::DefaultBytes()[19]);
    EXPECT_EQ(values.GetAt(4).descriptor.id, 20);

    // A start inside the array overwrites in place without shrinking it.
    EXPECT_EQ(engine->GetParamValues(Orb::ParamRange{2, 1}, values, 0), 0);
    ASSERT_EQ(values.GetCount(), 5u);
    EXPECT_EQ(values.GetAt(0).descriptor.id, 2);

    // A negative start clears first.
    EXPECT_EQ(engine->GetParamValues(Orb::ParamRange{0, 1}, values, -1), 0);
    ASSERT_EQ(values.GetCount(), 1u);
    EXPECT_EQ(BytesOf(values.GetAt(0).value), DeviceControlTest::DefaultBytes()[0]);
}

TEST_F(RootModuleEngineTest, ChangeRequestsInTheApplicationCentreAreWrittenOnlyWhileConnected)
{
    const auto script = std::make_shared<DeviceScript>();
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    const Orb::RCPtr<Orb::LNotificationCenter> center = Orb::GetApplicationNotificationCenter();

    // The engine listens for change requests on the application centre, the subscription that the
    // release test below sees dropped.
    center->Post(NID_PARAM_MODULE_CHANGE_REQ,
                 Pair::Create(Orb::ParamDescriptor(5), Bytes({0x40, 0x02, 0x02, 0x00})));
    PumpApplicationCentre(); // delivers the request
    EXPECT_EQ(StoredBytes(*engine, 5), (std::vector<uint8_t>{0x40, 0x02, 0x02, 0x00}));
    // A parameter of another kind is passed over.
    center->Post(NID_PARAM_MODULE_CHANGE_REQ, Orb::LHolder<int>::Create());
    PumpApplicationCentre();

    script->Update(
        [](DeviceScript& s)
        {
            s.linkActive = false;
            s.writeResult = -1;
        });
    // Stored, but the device refuses it: the engine notices the link is down.
    engine->SetParamValue(Orb::ParamDescriptor(5), Bytes({0x41, 0x02, 0x02, 0x00}));
    // From here on the engine is disconnected, so the next change request must not be stored.
    ASSERT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::NoConnection);
    center->Post(NID_PARAM_MODULE_CHANGE_REQ,
                 Pair::Create(Orb::ParamDescriptor(5), Bytes({0x42, 0x02, 0x02, 0x00})));
    PumpApplicationCentre();
    // The value is still the 0x41 stored before the link went down; the posted 0x42 was ignored.
    EXPECT_EQ(StoredBytes(*engine, 5), (std::vector<uint8_t>{0x41, 0x02, 0x02, 0x00}));
}

TEST_F(RootModuleEngineTest, ReleasingTheEngineDropsItsSubscriptionAndItsInterface)
{
    const auto script = std::make_shared<DeviceScript>();
    Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    const Orb::RCPtr<Orb::LNotificationCenter> center = Orb::GetApplicationNotificationCenter();
    // The count is taken while the engine is alive so that its release can be seen as exactly one
    // fewer registration.
    const int32_t registrations = center->GetRegistrationCount();
    // Dropping the last reference destroys the engine, which must unsubscribe and release its
    // interface.
    engine = nullptr;
    EXPECT_EQ(center->GetRegistrationCount(), registrations - 1);
    // interfaceDestroyed is read under the script's lock, like the script's other shared fields.
    std::lock_guard guard(script->lock);
    EXPECT_TRUE(script->interfaceDestroyed);
}

TEST_F(RootModuleEngineTest, AFailedFirstDeviceListQueryKeepsPollingOffAndIsAnsweredAgainWithoutAsking)
{
    const auto script = std::make_shared<DeviceScript>();
    // The first list query fails, so polling reports -1 and no worker is started.
    script->waitFailure = -1;
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    EXPECT_EQ(engine->SetDeviceListPolling(true), -1);
    EXPECT_FALSE(engine->IsDeviceListPolling());
    EXPECT_FALSE(engine->IsWorkerRunning());
    // The repeated call returns the same failure without querying again: the call log still holds
    // one 'F'.
    EXPECT_EQ(engine->SetDeviceListPolling(true), -1);
    EXPECT_EQ(script->ListCalls(), "F");
    // Turning polling off succeeds even though it was never on.
    EXPECT_EQ(engine->SetDeviceListPolling(false), 0);
}

TEST_F(RootModuleEngineTest, WithPollingOffTheRemoteListIsRefreshedOnRequest)
{
    const auto script = std::make_shared<DeviceScript>();
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    // The remote list is changed after start-up; with polling off only an explicit request sees
    // it.
    script->Update([](DeviceScript& s) { s.remoteDevices = {Handle("pad-a"), Handle("pad-b")}; });

    Orb::Array<Orb::Variant> devices;
    ASSERT_EQ(engine->GetRemoteDeviceList(devices), 0);
    ASSERT_EQ(devices.GetCount(), 2u);
    EXPECT_EQ(devices.GetAt(0), Handle("pad-a"));
    EXPECT_EQ(devices.GetAt(1), Handle("pad-b"));

    // A failing query answers its failure and leaves the caller's list alone.
    script->Update([](DeviceScript& s) { s.waitFailure = Orb::E_FAIL; });
    // With polling off each explicit request makes its own query, hence the second 'F' in the log,
    // and a failure leaves the caller's two entries untouched.
    EXPECT_EQ(engine->GetRemoteDeviceList(devices), Orb::E_FAIL);
    EXPECT_EQ(devices.GetCount(), 2u);
    EXPECT_EQ(script->ListCalls(), "FF");
    EXPECT_FALSE(engine->IsWorkerRunning());
}

TEST_F(RootModuleEngineTest, AnUnwatchedDeviceStartsNoWorker)
{
    const auto script = std::make_shared<DeviceScript>();
    // A local device found at start-up is connected in place of the placeholder; since it is not
    // watched, no worker is needed.
    script->localDevices = {Handle("pad-a")};
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine(ScriptedFactory(script));
    ASSERT_EQ(script->connects.size(), 1u);
    EXPECT_EQ(script->connects[0], Handle("pad-a"));
    EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::Connected);
    EXPECT_FALSE(engine->IsWorkerRunning());
}

TEST(ParamDescriptorText, IsTheDecimalId)
{
    // A negative id keeps its sign and the qualifier does not appear in the text.
    EXPECT_EQ(Text(ParamDescriptorToString(Orb::ParamDescriptor(26))), u"26");
    EXPECT_EQ(Text(ParamDescriptorToString(Orb::ParamDescriptor(-8))), u"-8");
    EXPECT_EQ(Text(ParamDescriptorToString(Orb::ParamDescriptor(0, Handle("q")))), u"0");
}

} // namespace
