// The root module and its store: the defaults loaded at initialisation, the write path offline and
// online, the read path, received sets, connecting, and the end of the root's receiver role.
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using DeviceControlTest::Bytes;
using DeviceControlTest::ChangeRecorder;
using DeviceControlTest::DefaultValue;
using SimulatedDevices::DeviceHandle;
using SimulatedDevices::Library;

// A root that counts the NotifyConnected broadcasts it sends down the tree.
class ObservedRoot : public LRootModule
{
public:
    // The root is fully constructed before CreateChildren runs, so the returned root already has
    // its module tree when the fixture calls Initialize on it.
    static Orb::RCPtr<ObservedRoot> Create(bool offline)
    {
        Orb::RCPtr<ObservedRoot> root(new ObservedRoot(offline));
        root->CreateChildren();
        return root;
    }
    // Counts each broadcast and then forwards it to the base, so the children still see the
    // connection; the count lets tests check that exactly one received true connection state
    // produced one broadcast.
    void NotifyConnected() override
    {
        ++connectedBroadcasts;
        LRootModule::NotifyConnected();
    }
    // Starts at zero for every root built, and is read with load() after a received set has been
    // handled.
    std::atomic<int> connectedBroadcasts{0};

private:
    // Private, so a root of this type can only come from Create and never lacks its children.
    explicit ObservedRoot(bool offline) : LRootModule(offline) {}
};

// Builds a variant holding a 64-bit integer, the kind of value the connection-event id -4 is
// written with in these tests.
Orb::Variant Int64(int64_t value)
{
    Orb::Variant variant;
    variant.SetInt64(value);
    return variant;
}

// Registers the single device "pad-1" with the library before each test; each test then builds its
// own root with Build or BuildOnline.
class RootModuleTest : public SimulatedDevices::LibraryTest
{
protected:
    void SetUp() override
    {
        // If the base setup failed, this stops SetUp before AddDevice touches a library that is
        // not ready.
        ASSERT_NO_FATAL_FAILURE(LibraryTest::SetUp());
        ASSERT_EQ(mLibrary->AddDevice(&mDevice), 0);
    }
    void TearDown() override
    {
        // Root and interface are released before the base teardown, so the root's disconnect on
        // release (see NoConnectionEventReachesARootThatIsGone) reaches a library that still
        // exists.
        mRoot = nullptr;
        mLink = nullptr;
        LibraryTest::TearDown();
    }

    // A root over a cache of 27 and an interface bound to the stand-in library (opened or not).
    void Build(bool offline, bool openLibrary, int32_t firstId = 0)
    {
        mFirst = firstId;
        // Twenty-seven slots, one per program parameter, addressed by offset 0 to 26 whatever
        // first id the tree uses.
        mCache = LParamCache::Create(27);
        mLink = LDeviceCommunicationInterface::Create(Orb::WString(SimulatedDevices::LibraryPath().c_str()));
        // Without Open the interface cannot reach the library, and every ConnectDevice then fails
        // with -1.
        if (openLibrary)
        {
            ASSERT_EQ(mLink->Open(), 0);
        }
        mRoot = ObservedRoot::Create(offline);
        // The recorder gets every reported change through its callback, with mChanges as user
        // data; InitialisationLoadsThe27DefaultsWithoutReportingThem shows that initialising fills
        // the cache without any report.
        ASSERT_EQ(mRoot->Initialize(&ChangeRecorder::Callback, &mChanges, mCache, mLink, firstId), 0);
    }

    // The root is created offline and connected at once; only a successful ConnectDevice clears
    // the offline flag, and every online test starts from here.
    void BuildOnline()
    {
        Build(true, true);
        ASSERT_EQ(mRoot->ConnectDevice(mDevice), 0);
        ASSERT_FALSE(mRoot->IsOffline());
    }

    // Reads by cache offset, not by id: with first id 100, Cached(0) holds parameter 100. EXPECT
    // rather than ASSERT lets a failed read be reported while still returning the
    // default-constructed variant.
    Orb::Variant Cached(int32_t offset)
    {
        Orb::Variant value;
        EXPECT_EQ(mCache->GetValue(Orb::ParamDescriptor(offset), value), 0);
        return value;
    }

    // Returns the number of values the library has recorded as written to this device so far; the
    // values themselves are discarded here.
    int32_t Written()
    {
        Orb::Variant written;
        return mLibrary->GetWrittenValues(&mDevice, &written);
    }

    const Orb::Variant mDevice = DeviceHandle("pad-1");
    int32_t mFirst = 0;
    ChangeRecorder mChanges;
    Orb::RCPtr<LParamCache> mCache;
    Orb::RCPtr<LDeviceCommunicationInterface> mLink;
    Orb::RCPtr<ObservedRoot> mRoot;
};

// Run twice, with first ids 0 and 500, rebuilding the root each time: the defaults sit at the same
// offsets either way, nothing is reported, and the accessors hand back the very cache and
// interface passed in.
TEST_F(RootModuleTest, InitialisationLoadsThe27DefaultsWithoutReportingThem)
{
    for (const int32_t first : {0, 500})
    {
        Build(true, false, first);
        for (int32_t offset = 0; offset < 27; ++offset)
            EXPECT_EQ(Cached(offset), DefaultValue(offset)) << offset;
        EXPECT_EQ(mChanges.Count(), 0u);
        EXPECT_EQ(mRoot->GetFirstParamID(), first);
        EXPECT_EQ(mRoot->GetDevice()->GetFirstParamID(), first);
        EXPECT_EQ(mRoot->GetParamCache().Get(), mCache.Get());
        EXPECT_EQ(mRoot->GetDeviceCommunicationInterface().Get(), mLink.Get());
    }
}

// Each missing piece makes Initialize return E_INVALIDARG, and a root whose initialisation failed
// then answers writes, reads and connects with E_FAIL.
TEST_F(RootModuleTest, InitialisationNeedsACacheAndAnInterface)
{
    const Orb::RCPtr<LRootModule> root = LRootModule::Create(true);
    EXPECT_EQ(root->Initialize(nullptr, nullptr, nullptr, LDeviceCommunicationInterface::Create(), 0),
              Orb::E_INVALIDARG);
    EXPECT_EQ(root->Initialize(nullptr, nullptr, LParamCache::Create(27), nullptr, 0), Orb::E_INVALIDARG);
    EXPECT_EQ(root->SetParamValueViaInterface(Orb::ParamDescriptor(3), Bytes({1})), Orb::E_FAIL);
    Orb::Variant value;
    EXPECT_EQ(root->GetParamValueViaInterface(Orb::ParamDescriptor(3), value), Orb::E_FAIL);
    EXPECT_EQ(root->ConnectDevice(DeviceHandle("pad-1")), Orb::E_FAIL);
}

// The library is opened but the root stays offline, so the write goes only to the cache and the
// report, and VLX_SetParamValue is never called.
TEST_F(RootModuleTest, OfflineAWriteIsStoredAndReportedButNotSent)
{
    Build(true, true);
    const Orb::Variant value = Bytes({0x40, 1, 1, 0});
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(3), value), 0);
    EXPECT_EQ(Cached(3), value);
    const auto changes = mChanges.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].descriptor.id, 3);
    EXPECT_EQ(changes[0].value, value);
    EXPECT_EQ(mLibrary->GetCallCount("VLX_SetParamValue"), 0);

    // The same value again changes nothing.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(3), value), 0);
    // Still one report: the store reports a write only when it changes the stored value.
    EXPECT_EQ(mChanges.Count(), 1u);
    // Ids outside the program are refused by the store.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(27), value), -1);
    // Offline, the negative id -1 is refused as well, whereas online negative ids pass to the
    // device; neither refusal is reported.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(-1), value), -1);
    EXPECT_EQ(mChanges.Count(), 1u);
}

// Online, every write reaches the device even when it repeats the stored value, while the report
// still happens only on the first, changing write.
TEST_F(RootModuleTest, OnlineTheSameValueIsSentTwiceButReportedOnce)
{
    BuildOnline();
    const Orb::Variant value = Bytes({0x41, 2, 2, 0});
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(4), value), 0);
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(4), value), 0);
    EXPECT_EQ(Written(), 2);
    EXPECT_EQ(Cached(4), value);
    EXPECT_EQ(mChanges.Count(), 1u);

    // The device's refusal is the write's result; the value is stored all the same.
    ASSERT_EQ(mLibrary->SetWriteResult(&mDevice, -9), 0);
    const Orb::Variant other = Bytes({0x42, 2, 2, 0});
    // The library's -9 is returned unchanged, yet the cache has already taken the new value, so
    // after a refusal the cache can hold a value the device rejected.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(4), other), -9);
    EXPECT_EQ(Cached(4), other);
}

// An empty variant still counts as one write to the device, but the cache keeps parameter 5's
// default and nothing is reported.
TEST_F(RootModuleTest, AnEmptyValueIsSentButNeitherStoredNorReported)
{
    BuildOnline();
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(5), Orb::Variant()), 0);
    EXPECT_EQ(Written(), 1);
    EXPECT_EQ(Cached(5), DefaultValue(5));
    EXPECT_EQ(mChanges.Count(), 0u);
}

TEST_F(RootModuleTest, OnlineIdsWithoutAnOwnerStillGoToTheDevice)
{
    BuildOnline();
    const Orb::Variant value = Bytes({7});
    // Outside the program, a special id (no module owns one) and the device parameter.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(27), value), 0);
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(-200), value), 0);
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(-8), value), 0);
    EXPECT_EQ(Written(), 3);
    EXPECT_EQ(mChanges.Count(), 0u);
    // Refused by the interface before the library.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(-241), value), Orb::E_FAIL);
    // The count stays at three, showing -241 never reached the library.
    EXPECT_EQ(Written(), 3);
}

// With the tree numbered from 100, connecting records two requests: a range starting at 100
// covering 27 ids, and a single descriptor for id -8.
TEST_F(RootModuleTest, ConnectingAsksTheDeviceForTheProgramAndTheDeviceParameter)
{
    Build(true, true, 100);
    EXPECT_EQ(mRoot->ConnectDevice(mDevice), 0);
    EXPECT_FALSE(mRoot->IsOffline());
    Orb::Variant ranges;
    Orb::Variant descriptors;
    ASSERT_EQ(mLibrary->GetRequests(&mDevice, &ranges, &descriptors), 2);
    Orb::Variant request;
    ASSERT_EQ(ranges.GetCompoundItem(0, request), 0);
    Orb::ParamRange range;
    EXPECT_EQ(Orb::ParamRanges(request).GetAt(0, range), 0);
    EXPECT_EQ(range.firstId, 100);
    EXPECT_EQ(range.count, 27);
    ASSERT_EQ(descriptors.GetCompoundItem(0, request), 0);
    Orb::ParamDescriptor descriptor;
    EXPECT_EQ(Orb::ParamDescriptors(request).GetAt(0, descriptor), 0);
    EXPECT_EQ(descriptor.id, -8);
}

TEST_F(RootModuleTest, AFailedConnectLeavesTheRootOffline)
{
    // Created with offline false, the root counts as online before any connect; the failed connect
    // to an unknown handle turns it offline, and the later write then stays local.
    Build(false, true);
    EXPECT_FALSE(mRoot->IsOffline());
    EXPECT_LT(mRoot->ConnectDevice(DeviceHandle("unknown")), 0);
    EXPECT_TRUE(mRoot->IsOffline());
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(3), Bytes({1, 1, 1, 1})), 0);
    EXPECT_EQ(mLibrary->GetCallCount("VLX_SetParamValue"), 0);

    // Without the library every connect fails: the usual case on a machine without the service.
    Build(false, false);
    // Even an empty handle gets -1 here, the result of a connect over an unopened library.
    EXPECT_EQ(mRoot->ConnectDevice(Orb::Variant()), -1);
    EXPECT_TRUE(mRoot->IsOffline());
}

// Offline with an unopened library, the interface still answers id -9 with a string and fails -7,
// while ids 0 to 26 come from the cache.
TEST_F(RootModuleTest, ReadsAskTheInterfaceForNegativeIdsAndTheCacheForTheOthers)
{
    Build(true, false);
    Orb::Variant value;
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(-9), value), 0);
    EXPECT_STREQ(value.GetString(), "Corvane");
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(-7), value), Orb::E_FAIL);
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(19), value), 0);
    EXPECT_EQ(value, DefaultValue(19));
    // Offline an id outside the program reads as empty.
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(27), value), 0);
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(RootModuleTest, OnlineAnIdWithoutAnOwnerCannotBeRead)
{
    BuildOnline();
    Orb::Variant value = Bytes({1});
    // The failed read also empties the output, which held a byte before the call.
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(27), value), Orb::E_FAIL);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(26), value), 0);
    EXPECT_EQ(value, DefaultValue(26));
    // With a client the device answers the negative ids.
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(-2), value), 0);
    EXPECT_TRUE(value.GetBool());
}

// The three entries are reported in the order received, including id 30, which has no slot; the
// true value for -2 causes one NotifyConnected broadcast, and nothing is written back to the
// device.
TEST_F(RootModuleTest, AReceivedSetIsStoredAndReportedButNeverSentBack)
{
    BuildOnline();
    Orb::Variant connected;
    connected.SetBool(true);
    const Orb::ParamValues set = SimulatedDevices::MakeSet({{Orb::ParamDescriptor(5), Bytes({0x50, 5, 5, 0})},
                                                            {Orb::ParamDescriptor(30), Bytes({3})},
                                                            {Orb::ParamDescriptor(-2), connected}});
    mRoot->OnParamValues(set);
    const auto changes = mChanges.Changes();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].descriptor.id, 5);
    EXPECT_EQ(changes[0].value, Bytes({0x50, 5, 5, 0}));
    EXPECT_EQ(changes[1].descriptor.id, 30);
    EXPECT_EQ(changes[2].descriptor.id, -2);
    EXPECT_EQ(changes[2].value, connected);
    EXPECT_EQ(Cached(5), Bytes({0x50, 5, 5, 0}));
    EXPECT_EQ(mRoot->connectedBroadcasts.load(), 1);
    EXPECT_EQ(Written(), 0);

    // A false connection state is reported but broadcasts nothing.
    Orb::Variant disconnected;
    disconnected.SetBool(false);
    mRoot->OnParamValues(SimulatedDevices::MakeSet({{Orb::ParamDescriptor(-2), disconnected}}));
    EXPECT_EQ(mRoot->connectedBroadcasts.load(), 1);
    // Four reports in all: the false connection state is reported like any other entry.
    EXPECT_EQ(mChanges.Count(), 4u);
}

// The same root is tried with two numberings; each round sends the 27 program ids plus the two
// just outside, so 29 entries per round.
TEST_F(RootModuleTest, EveryIdOfAReceivedSetReachesItsOwnerHoweverTheTreeIsNumbered)
{
    Build(true, false, 100);
    for (const int32_t first : {100, 200})
    {
        SCOPED_TRACE(first);
        if (first != 100)
            mRoot->SetFirstParamID(nullptr, first, 0);
        // Reports accumulate across both rounds, so only those added in this round are compared.
        const size_t before = mChanges.Count();
        std::vector<Orb::ParamValue> entries;
        for (int32_t i = 0; i < 27; ++i)
            entries.emplace_back(Orb::ParamDescriptor(first + i), Bytes({uint8_t(i), uint8_t(first / 100)}));
        // Just outside the program: reported as they are, stored nowhere.
        entries.emplace_back(Orb::ParamDescriptor(first + 27), Bytes({0x7F}));
        entries.emplace_back(Orb::ParamDescriptor(first - 1), Bytes({0x7E}));
        mRoot->OnParamValues(SimulatedDevices::MakeSet(entries));
        const auto changes = mChanges.Changes();
        ASSERT_EQ(changes.size(), before + entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(changes[before + i], entries[i]) << i;
        for (int32_t i = 0; i < 27; ++i)
            EXPECT_EQ(Cached(i), entries[size_t(i)].value) << i;
    }
}

TEST_F(RootModuleTest, MalformedEntriesOfAReceivedSetAreReportedAsIdMinusOneWithoutAValue)
{
    Build(true, false);
    // Entries 0 to 2 are not {value, id, qualifier}: a lone int32, a compound of two items and one of
    // four (and a lone int32 again after the well-formed entry 3).
    Orb::Variant entries[5];
    // Entry 0 is a bare int32 with no value or qualifier parts.
    entries[0].SetInt32(4);
    Orb::Variant two[2];
    two[0] = Bytes({0x11});
    two[1].SetInt32(5);
    entries[1].SetCompound(two, 2);
    Orb::Variant four[4];
    four[0] = Bytes({0x22});
    four[1].SetInt32(5);
    // The third item of four is left empty; what makes the entry malformed is the count of four.
    four[3].SetInt32(9);
    entries[2].SetCompound(four, 4);
    Orb::Variant parts[3];
    parts[0] = Bytes({0x55, 1, 1, 0});
    parts[1].SetInt32(6);
    // The empty third part is the qualifier, so entry 3 is an unqualified write of id 6.
    entries[3].SetCompound(parts, 3);
    entries[4].SetInt32(8);
    Orb::Variant compound;
    compound.SetCompound(entries, 5);
    mRoot->OnParamValues(Orb::ParamValues(compound));
    const auto changes = mChanges.Changes();
    ASSERT_EQ(changes.size(), 5u);
    for (const size_t malformed : {0u, 1u, 2u, 4u})
    {
        SCOPED_TRACE(malformed);
        EXPECT_EQ(changes[malformed].descriptor, Orb::ParamDescriptor(-1));
        EXPECT_EQ(changes[malformed].value.GetType(), 0);
    }
    EXPECT_EQ(changes[3].descriptor.id, 6);
    EXPECT_EQ(Cached(6), Bytes({0x55, 1, 1, 0}));
    // Entries 1 and 2 carried id 5, yet its default stays: a malformed entry is reported as id -1
    // with an empty value and stored nowhere.
    EXPECT_EQ(Cached(5), DefaultValue(5));
    EXPECT_EQ(mRoot->connectedBroadcasts.load(), 0);
}

// A write to id -4 is reported not as the written value but as a compound whose first item is that
// int64 and whose second is true.
TEST_F(RootModuleTest, AConnectionEventIsReportedThroughTheReceiver)
{
    Build(true, false);
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(-4), Int64(7)), 0);
    const auto changes = mChanges.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].descriptor.id, -4);
    Orb::Variant item;
    ASSERT_EQ(changes[0].value.GetCompoundItem(0, item), 0);
    EXPECT_EQ(item.GetInt64(), 7);
    ASSERT_EQ(changes[0].value.GetCompoundItem(1, item), 0);
    EXPECT_TRUE(item.GetBool());
}

TEST_F(RootModuleTest, ALeafSendsItsSpecialIdsToTheDeviceUnlessLocalOnly)
{
    BuildOnline();
    // Module 20 is a leaf whose own id is 20 in this tree numbered from 0.
    const Orb::RCPtr<LParameterizedModule> knob = mRoot->GetModule(20);
    ASSERT_TRUE(knob);
    const Orb::Variant value = Bytes({2});
    // For the special id the leaf returns 1; with local-only true nothing is sent, and with false
    // exactly one value with id -200 is written, in neither case reported.
    EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(-200), value, true), 1);
    EXPECT_EQ(Written(), 0);
    EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(-200), value, false), 1);
    Orb::Variant written;
    ASSERT_EQ(mLibrary->GetWrittenValues(&mDevice, &written), 1);
    EXPECT_EQ(SimulatedDevices::Entries(written)[0].descriptor.id, -200);
    EXPECT_EQ(mChanges.Count(), 0u);
    // A leaf's own id is stored through the module chain.
    EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(20), Bytes({1, 0, 0x40}), true), 0);
    EXPECT_EQ(Cached(20), Bytes({1, 0, 0x40}));
    EXPECT_EQ(knob->GetParamValueLocal(Orb::ParamDescriptor(20)), Bytes({1, 0, 0x40}));
}

// The qualifier travels with the descriptor: a read with the same qualified descriptor returns the
// written bytes, and the single report carries the full descriptor, qualifier included.
TEST_F(RootModuleTest, QualifiedValuesAreStoredUnderTheirParameter)
{
    Build(true, false);
    Orb::Variant qualifier;
    qualifier.SetInt32(2);
    const Orb::ParamDescriptor descriptor(8, qualifier);
    EXPECT_EQ(mRoot->SetParamValueViaInterface(descriptor, Bytes({0xAA})), 0);
    Orb::Variant value;
    EXPECT_EQ(mRoot->GetParamValueViaInterface(descriptor, value), 0);
    EXPECT_EQ(value, Bytes({0xAA}));
    ASSERT_EQ(mChanges.Count(), 1u);
    EXPECT_EQ(mChanges.Changes()[0].descriptor, descriptor);
}

TEST_F(RootModuleTest, AQualifiedWriteTheCacheRefusesIsNeitherReportedNorSuccessful)
{
    Build(true, false);
    // The device sent a compound for parameter 6 that is no list of {value, id, qualifier} entries.
    Orb::Variant item;
    item.SetInt32(4);
    Orb::Variant malformed;
    malformed.SetCompound(&item, 1);
    mRoot->OnParamValues(SimulatedDevices::MakeSet({{Orb::ParamDescriptor(6), malformed}}));
    // The received set stores the malformed compound for id 6 exactly as sent.
    ASSERT_EQ(Cached(6), malformed);
    const size_t reported = mChanges.Count();

    Orb::Variant qualifier;
    qualifier.SetInt32(1);
    // With that compound in slot 6, a qualified write fails with -1, is not reported and leaves
    // the slot untouched.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(6, qualifier), Bytes({0x11})), -1);
    EXPECT_EQ(mChanges.Count(), reported);
    EXPECT_EQ(Cached(6), malformed);
}

TEST_F(RootModuleTest, NoConnectionEventReachesARootThatIsGone)
{
    Build(true, true);
    ASSERT_EQ(mRoot->ConnectDevice(mDevice), 0);
    // Releasing the last reference to the root is the only step between the connect and the checks
    // below.
    mRoot = nullptr;
    // The root disconnected the device and stopped being the interface's receiver.
    EXPECT_EQ(mLibrary->GetConnectionCount(&mDevice), 0);
    // Afterwards the interface refuses connection events and -4 writes, and nothing reaches the
    // recorder.
    EXPECT_FALSE(mLink->NotifyConnectionEvent(1));
    EXPECT_EQ(mLink->SetParamValue(Orb::ParamDescriptor(-4), Int64(1)), Orb::E_FAIL);
    EXPECT_EQ(mChanges.Count(), 0u);
}

TEST_F(RootModuleTest, StoppingDeliveryKeepsTheRootWorking)
{
    Build(true, false);
    // After StopDelivery the root still stores and reports writes, refuses receiver queries with
    // E_FAIL, and passes on values handed to NotifyParamValues: one write plus two values gives
    // three changes.
    EXPECT_EQ(mRoot->StopDelivery(), 0);
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(2), Bytes({1, 1, 1, 1, 1, 1})), 0);
    EXPECT_EQ(mRoot->OnReceiverQuery(1, 2, 3), Orb::E_FAIL);
    Orb::Array<Orb::ParamValue> several;
    several.Append(Orb::ParamValue(Orb::ParamDescriptor(1), Bytes({1})));
    several.Append(Orb::ParamValue(Orb::ParamDescriptor(2), Bytes({2})));
    mRoot->NotifyParamValues(several);
    EXPECT_EQ(mChanges.Count(), 3u);
}

// A change callback that, at the first report, hands parts of the reported change element straight back
// into the root, as a handler holding the report's references may; later reports are recorded.
class EchoingReporter
{
public:
    using Echo = void (*)(LRootModule& root, const Orb::ParamValue& change);

    // Only the first element of each report is recorded and echoed. The echo is cleared with
    // std::exchange before it runs, so the nested report that the echo itself causes is recorded
    // but not echoed again, which prevents endless recursion.
    static void Callback(void* userData, const Orb::IArray<Orb::ParamValue>& values)
    {
        auto& self = *static_cast<EchoingReporter*>(userData);
        const Orb::ParamValue& change = values.GetAt(0);
        self.reported.push_back(change);
        if (std::exchange(self.echo, nullptr) != nullptr)
            self.firstEcho(*self.root, change);
    }

    // Non-owning pointer to the root under test, set before Initialize so it is ready at the first
    // report.
    LRootModule* root = nullptr;
    // Keeps the echo to run, while echo acts as a one-shot trigger that Callback clears.
    Echo firstEcho = nullptr;
    Echo echo = nullptr;
    std::vector<Orb::ParamValue> reported;
};

struct EchoCase
{
    const char* name;
    EchoingReporter::Echo echo;
    // What the echo must be reported as, given the first change.
    Orb::ParamValue (*expected)(const Orb::ParamValue& first);
};

// gtest uses this overload to print a parameter in test output, so failures show only the case
// name.
void PrintTo(const EchoCase& echoCase, std::ostream* out)
{
    *out << echoCase.name;
}

class RootModuleEchoTest : public testing::TestWithParam<EchoCase>
{
};

// Offline root over an unopened interface: the qualified write of id 8 gives the first report, and
// the echo inside it must yield exactly one more report, equal to what the case expects.
TEST_P(RootModuleEchoTest, PartsOfTheReportedChangeHandedBackAreStoredAndReportedAsTheyWere)
{
    const Orb::RCPtr<LParamCache> cache = LParamCache::Create(27);
    const Orb::RCPtr<LRootModule> root = LRootModule::Create(true);
    EchoingReporter reporter;
    reporter.root = root.Get();
    // Both start equal; only echo is cleared after the first report.
    reporter.firstEcho = reporter.echo = GetParam().echo;
    ASSERT_EQ(root->Initialize(&EchoingReporter::Callback, &reporter, cache,
                               LDeviceCommunicationInterface::Create(), 0),
              0);
    Orb::Variant qualifier;
    qualifier.SetInt32(0x1234);
    const Orb::ParamValue first(Orb::ParamDescriptor(8, qualifier), Bytes({0xAA, 0xBB}));
    ASSERT_EQ(root->SetParamValueViaInterface(first.descriptor, first.value), 0);

    ASSERT_EQ(reporter.reported.size(), 2u);
    EXPECT_EQ(reporter.reported[0], first);
    const Orb::ParamValue expected = GetParam().expected(first);
    EXPECT_EQ(reporter.reported[1], expected);
    // Only an unqualified, non-negative id can be read back from the cache by descriptor, so of
    // the three cases only the one writing id 5 checks the stored value.
    if (expected.descriptor.id >= 0 && expected.descriptor.qualifier.IsEmpty())
    {
        Orb::Variant stored;
        ASSERT_EQ(cache->GetValue(expected.descriptor, stored), 0);
        EXPECT_EQ(stored, expected.value) << "the echo is stored as it was handed in";
    }
}

// Each case is named after its name field. TheWholeElement expects the same element reported a
// second time: a change passed to OnParamValueChanged is reported even when it repeats the first
// report exactly.
INSTANTIATE_TEST_SUITE_P(
    Echoes, RootModuleEchoTest,
    testing::Values(
        EchoCase{"TheWholeElement",
                 [](LRootModule& root, const Orb::ParamValue& change)
                 { root.OnParamValueChanged(change.descriptor, change.value); },
                 [](const Orb::ParamValue& first) { return first; }},
        EchoCase{"ItsQualifierAsTheValueOfAnotherId",
                 [](LRootModule& root, const Orb::ParamValue& change)
                 { root.OnParamValueChanged(Orb::ParamDescriptor(-30), change.descriptor.qualifier); },
                 [](const Orb::ParamValue& first)
                 { return Orb::ParamValue(Orb::ParamDescriptor(-30), first.descriptor.qualifier); }},
        EchoCase{"ItsValueWrittenThroughAnotherLeaf",
                 [](LRootModule& root, const Orb::ParamValue& change)
                 { root.FindModule(5)->SetParamValueLocal(Orb::ParamDescriptor(5), change.value, true); },
                 [](const Orb::ParamValue& first)
                 { return Orb::ParamValue(Orb::ParamDescriptor(5), first.value); }}),
    [](const testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

} // namespace
