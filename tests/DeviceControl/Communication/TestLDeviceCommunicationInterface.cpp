// The device-communication interface on the calling thread: the special ids it answers itself, what
// every operation answers without a client or without the library, and the calls it passes to the
// library for the selected device. Deliveries on its own thread are in the Concurrency file.
#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace
{

using DeviceControlTest::Bytes;
using DeviceControlTest::RecordingReceiver;
using SimulatedDevices::DeviceHandle;
using SimulatedDevices::Library;

// Converts a narrow path to the wide string type used by Create.
Orb::WString Wide(const std::string& path)
{
    return Orb::WString(path.c_str());
}

// A path inside a folder that does not exist, so the client cannot load it.
std::string MissingLibraryPath()
{
    return ::testing::TempDir() + "no-such-folder/libDeviceControlClient.so";
}

// One special id with its expected result code and a check of the value returned.
struct SpecialIdCase
{
    int32_t id;
    int32_t result;
    std::function<void(const Orb::Variant&)> check;
};

TEST(DeviceCommunicationInterfaceTest, WithoutAClientTheSpecialIdsAreAnsweredHere)
{
    // Without a path, the interface has no client and answers the special ids itself.
    const Orb::RCPtr<LDeviceCommunicationInterface> link = LDeviceCommunicationInterface::Create();
    // -2 gives Bool true. -9 gives a text whose length is one more than its seven visible
    // characters. -10 gives a text. -8 gives -1, and -3 and an ordinary index give E_FAIL.
    const std::vector<SpecialIdCase> cases = {
        {-2, 0,
         [](const Orb::Variant& v)
         {
             EXPECT_EQ(v.GetType(), Orb::Variant::TypeBool);
             EXPECT_TRUE(v.GetBool());
         }},
        {-9, 0,
         [](const Orb::Variant& v)
         {
             EXPECT_STREQ(v.GetString(), "Corvane");
             EXPECT_EQ(v.GetLength(), 8u);
         }},
        {-10, 0, [](const Orb::Variant& v) { EXPECT_STREQ(v.GetString(), "Vantrel Rededaze Editor"); }},
        {-8, -1, [](const Orb::Variant&) {}},
        {-3, Orb::E_FAIL, [](const Orb::Variant&) {}},
        {5, Orb::E_FAIL, [](const Orb::Variant&) {}}};
    for (const SpecialIdCase& entry : cases)
    {
        Orb::Variant value;
        EXPECT_EQ(link->GetParamValue(Orb::ParamDescriptor(entry.id), value), entry.result) << entry.id;
        // The check runs whatever the result was, so a failing read still shows what it left in
        // the value.
        entry.check(value);
    }
    // Preset to 7 to show that the call writes 0 over it.
    int32_t vendor = 7;
    EXPECT_EQ(link->GetVendorIndex(vendor), 0);
    EXPECT_EQ(vendor, 0);
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(link->IsLinkActive());
}

// Opening succeeds even when the library cannot be loaded; after that, every call that goes to the
// library answers -1.
TEST(DeviceCommunicationInterfaceTest, OpenedWithoutTheLibraryEveryLibraryCallAnswersMinusOne)
{
    const Orb::RCPtr<LDeviceCommunicationInterface> link =
        LDeviceCommunicationInterface::Create(Wide(MissingLibraryPath()));
    // The first Open answers 0 and a repeated Open answers 1.
    EXPECT_EQ(link->Open(), 0);
    EXPECT_EQ(link->Open(), 1);
    RecordingReceiver receiver;
    link->SetReceiver(&receiver);

    const Orb::Variant device = DeviceHandle("pad-1");
    Orb::Variant value;
    LDeviceCommunicationInterface::DeviceList list;
    const LDeviceCommunicationInterface::DeviceFilter filter;
    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
    const Orb::ParamRanges ranges;
    const Orb::ParamDescriptors descriptors;
    const Orb::ParamValues values;
    // -9 and -2 now answer -1, where the interface without a client answered them itself: once
    // opened, they go to the client.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> calls = {
        {"GetParamValue -9", [&] { return link->GetParamValue(Orb::ParamDescriptor(-9), value); }},
        {"GetParamValue -2", [&] { return link->GetParamValue(Orb::ParamDescriptor(-2), value); }},
        {"GetParamValue 3", [&] { return link->GetParamValue(Orb::ParamDescriptor(3), value); }},
        {"SetParamValue 3", [&] { return link->SetParamValue(Orb::ParamDescriptor(3), value); }},
        {"SetParamValue -8", [&] { return link->SetParamValue(Orb::ParamDescriptor(-8), value); }},
        {"SetParamValues", [&] { return link->SetParamValues(values); }},
        {"ConnectDevice", [&] { return link->ConnectDevice(device); }},
        {"DisconnectDevice", [&] { return link->DisconnectDevice(); }},
        {"RequestParamRanges", [&] { return link->RequestParamRanges(ranges); }},
        {"RequestParamValues", [&] { return link->RequestParamValues(descriptors); }},
        {"RequestParamValue", [&] { return link->RequestParamValue(Orb::ParamDescriptor(-8)); }},
        {"GetParamRanges", [&] { return link->GetParamRanges(0, 0); }},
        {"GetParamValues", [&] { return link->GetParamValues(0, 0); }},
        {"GetDeviceInfo", [&] { return link->GetDeviceInfo(device, block.data()); }},
        {"GetReservedParam", [&] { return link->GetReservedParam(value); }},
        {"SetReservedParam", [&] { return link->SetReservedParam(value); }},
        {"GetRemoteDevices", [&] { return link->GetRemoteDevices(filter, list); }}};
    for (const auto& [name, call] : calls)
        EXPECT_EQ(call(), -1) << name;
    // A failed query while waiting for the list is a failure of the wait.
    EXPECT_EQ(link->WaitForRemoteDeviceListChange(filter, list, 0), Orb::E_FAIL);
    // The device handle is kept even though nothing could be connected.
    Orb::Variant selected;
    // ConnectDevice failed but kept the handle, and GetDevice returns it.
    EXPECT_EQ(link->GetDevice(selected), 0);
    EXPECT_EQ(selected, device);
    // The receiver is declared after link and is destroyed first, so it is detached before it
    // goes.
    link->SetReceiver(nullptr);
}

// Without a client, GetDevice also answers -1 and leaves its argument unchanged, as the check at
// 814 shows.
TEST(DeviceCommunicationInterfaceTest, WithoutAClientTheDeviceCallsAnswerMinusOne)
{
    const Orb::RCPtr<LDeviceCommunicationInterface> link = LDeviceCommunicationInterface::Create();
    Orb::Variant device = DeviceHandle("kept");
    EXPECT_EQ(link->ConnectDevice(device), -1);
    EXPECT_EQ(link->DisconnectDevice(), -1);
    EXPECT_EQ(link->GetDevice(device), -1);
    EXPECT_EQ(device, DeviceHandle("kept"));
    EXPECT_EQ(link->RequestParamValue(Orb::ParamDescriptor(-8)), -1);
    LDeviceCommunicationInterface::DeviceList list;
    EXPECT_EQ(link->GetRemoteDevices(LDeviceCommunicationInterface::DeviceFilter(), list), -1);
}

TEST(DeviceCommunicationInterfaceTest, WritesNeedAReceiverAndRefuseTheReservedIds)
{
    const Orb::RCPtr<LDeviceCommunicationInterface> link = LDeviceCommunicationInterface::Create();
    Orb::Variant seven;
    seven.SetInt64(7);
    // Without a receiver, the connection-event id -4 fails and NotifyConnectionEvent reports no
    // delivery.
    EXPECT_EQ(link->SetParamValue(Orb::ParamDescriptor(-4), seven), Orb::E_FAIL);
    EXPECT_FALSE(link->NotifyConnectionEvent(7));

    RecordingReceiver receiver;
    link->SetReceiver(&receiver);
    // The ids -242 to -239 are refused with E_FAIL even with a receiver, and -8 answers -1 because
    // there is no client. None of these writes reaches the receiver.
    for (const int32_t id : {-242, -241, -240})
        EXPECT_EQ(link->SetParamValue(Orb::ParamDescriptor(id), seven), Orb::E_FAIL) << id;
    EXPECT_EQ(link->SetParamValue(Orb::ParamDescriptor(-239), seven), Orb::E_FAIL);
    EXPECT_EQ(link->SetParamValue(Orb::ParamDescriptor(-8), seven), -1);
    EXPECT_TRUE(receiver.Sets().empty());

    // The connection event is delivered to the receiver on the writing thread.
    EXPECT_EQ(link->SetParamValue(Orb::ParamDescriptor(-4), seven), 0);
    const auto sets = receiver.Sets();
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].size(), 1u);
    EXPECT_EQ(sets[0][0].descriptor.id, -4);
    EXPECT_TRUE(sets[0][0].descriptor.qualifier.IsEmpty());
    // The event is a two-item compound: the written Int64 7, then Bool true.
    const Orb::Variant& event = sets[0][0].value;
    ASSERT_EQ(event.GetCompoundCount(), 2u);
    Orb::Variant item;
    event.GetCompoundItem(0, item);
    EXPECT_EQ(item.GetType(), Orb::Variant::TypeInt64);
    EXPECT_EQ(item.GetInt64(), 7);
    event.GetCompoundItem(1, item);
    EXPECT_EQ(item.GetType(), Orb::Variant::TypeBool);
    EXPECT_TRUE(item.GetBool());
    EXPECT_EQ(receiver.Threads()[0], std::this_thread::get_id());

    link->SetReceiver(nullptr);
    // Once the receiver is cleared, -4 fails again.
    EXPECT_EQ(link->SetParamValue(Orb::ParamDescriptor(-4), seven), Orb::E_FAIL);
}

TEST(DeviceCommunicationInterfaceTest, ReleasingAReceiverClearsOnlyThatReceiver)
{
    const Orb::RCPtr<LDeviceCommunicationInterface> link = LDeviceCommunicationInterface::Create();
    RecordingReceiver first;
    RecordingReceiver second;
    link->SetReceiver(&second);
    // Releasing a receiver that is not the current one leaves the current one in place.
    link->ReleaseReceiver(&first);
    EXPECT_TRUE(link->NotifyConnectionEvent(1));
    EXPECT_EQ(second.Sets().size(), 1u);
    link->ReleaseReceiver(&second);
    // Releasing the current receiver stops deliveries: false, and still only one set.
    EXPECT_FALSE(link->NotifyConnectionEvent(1));
    EXPECT_EQ(second.Sets().size(), 1u);
}

TEST(DeviceCommunicationInterfaceTest, TheDeviceListIsAlwaysTheOnePlaceholder)
{
    const Orb::RCPtr<LDeviceCommunicationInterface> link = LDeviceCommunicationInterface::Create();
    LDeviceCommunicationInterface::DeviceList list;
    list.Append(DeviceHandle("a"));
    list.Append(DeviceHandle("b"));
    list.Append(DeviceHandle("c"));
    // The three entries already in the list are replaced by one empty entry.
    EXPECT_EQ(link->GetDeviceList(LDeviceCommunicationInterface::DeviceFilter(), list), 0);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_TRUE(list.GetAt(0).IsEmpty());
    // Both calls must simply return on the calling thread.
    link->WaitForCall();
    link->Activate();
}

class DeviceCommunicationWithLibraryTest : public SimulatedDevices::LibraryTest
{
protected:
    void SetUp() override
    {
        // Stops this SetUp if the base SetUp failed fatally.
        ASSERT_NO_FATAL_FAILURE(LibraryTest::SetUp());
        ASSERT_EQ(mLibrary->AddDevice(&mDevice), 0);
        mLink = LDeviceCommunicationInterface::Create(Wide(SimulatedDevices::LibraryPath()));
        // Opened with a loadable library, so calls go to the client and not to the local answers.
        ASSERT_EQ(mLink->Open(), 0);
        mLink->SetReceiver(&mReceiver);
    }
    // Detaches the receiver and drops the link, with its client, before the base fixture tears
    // down the library.
    void TearDown() override
    {
        if (mLink)
            mLink->SetReceiver(nullptr);
        mLink = nullptr;
        LibraryTest::TearDown();
    }

    const Orb::Variant mDevice = DeviceHandle("pad-1");
    RecordingReceiver mReceiver;
    Orb::RCPtr<LDeviceCommunicationInterface> mLink;
};

TEST_F(DeviceCommunicationWithLibraryTest, TheSelectedDeviceIsKeptAndUsedForEveryCall)
{
    const Orb::Variant unknown = DeviceHandle("unknown");
    // An unknown device fails to connect, but it still becomes the selected device.
    EXPECT_LT(mLink->ConnectDevice(unknown), 0);
    Orb::Variant selected;
    EXPECT_EQ(mLink->GetDevice(selected), 0);
    EXPECT_EQ(selected, unknown);

    EXPECT_EQ(mLink->ConnectDevice(mDevice), 0);
    EXPECT_EQ(mLink->GetDevice(selected), 0);
    EXPECT_EQ(selected, mDevice);
    // The library now has one connection for the device.
    EXPECT_EQ(mLibrary->GetConnectionCount(&mDevice), 1);

    const Orb::Variant value = Bytes({0x30, 1, 2, 0});
    EXPECT_EQ(mLink->SetParamValue(Orb::ParamDescriptor(3), value), 0);
    Orb::Variant read;
    EXPECT_EQ(mLink->GetParamValue(Orb::ParamDescriptor(3), read), 0);
    EXPECT_EQ(read, value);
    // With a client the library answers the special ids too.
    EXPECT_EQ(mLink->GetParamValue(Orb::ParamDescriptor(-9), read), 0);
    EXPECT_STREQ(read.GetString(), "Corvane");
    // The reserved parameter is id -8: the value set here reads back through GetReservedParam and
    // through id -8 alike.
    EXPECT_EQ(mLink->SetReservedParam(Bytes({8})), 0);
    EXPECT_EQ(mLink->GetReservedParam(read), 0);
    EXPECT_EQ(read, Bytes({8}));
    EXPECT_EQ(mLink->GetParamValue(Orb::ParamDescriptor(-8), read), 0);
    EXPECT_EQ(read, Bytes({8}));

    Orb::Variant written;
    // Two writes reached the library in order: the index-3 value, then the reserved one under id
    // -8.
    ASSERT_EQ(mLibrary->GetWrittenValues(&mDevice, &written), 2);
    const auto entries = SimulatedDevices::Entries(written);
    EXPECT_EQ(entries[0].descriptor.id, 3);
    EXPECT_EQ(entries[1].descriptor.id, -8);

    // Disconnecting drops the library's connection count to 0, but the device stays selected.
    EXPECT_EQ(mLink->DisconnectDevice(), 0);
    EXPECT_EQ(mLibrary->GetConnectionCount(&mDevice), 0);
    EXPECT_EQ(mLink->GetDevice(selected), 0);
    EXPECT_EQ(selected, mDevice);
}

TEST_F(DeviceCommunicationWithLibraryTest, RequestsAndInformationGoToTheLibrary)
{
    ASSERT_EQ(mLink->ConnectDevice(mDevice), 0);
    Orb::ParamRanges ranges;
    const Orb::ParamRange range{0, 27};
    ranges.Set(&range, 1);
    EXPECT_EQ(mLink->RequestParamRanges(ranges), 0);
    EXPECT_EQ(mLink->RequestParamValue(Orb::ParamDescriptor(-8)), 0);
    EXPECT_EQ(mLink->GetParamRanges(1, 2), 0);
    EXPECT_EQ(mLink->GetParamValues(1, 2), 0);
    Orb::Variant recordedRanges;
    Orb::Variant recordedDescriptors;
    // Two requests are recorded, from RequestParamRanges and RequestParamValue; the GetParam calls
    // do not add to this count.
    EXPECT_EQ(mLibrary->GetRequests(&mDevice, &recordedRanges, &recordedDescriptors), 2);

    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> configured{};
    // Sets the watch byte to 1 in the library's block, and the read must return that byte.
    configured[VLX_DEVICE_INFO_WATCH_OFFSET] = 1;
    ASSERT_EQ(mLibrary->SetDeviceInfo(&mDevice, configured.data(), 0), 0);
    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
    EXPECT_EQ(mLink->GetDeviceInfo(mDevice, block.data()), 0);
    EXPECT_EQ(block[VLX_DEVICE_INFO_WATCH_OFFSET], 1);
    // An empty device handle yields a negative result.
    EXPECT_LT(mLink->GetDeviceInfo(Orb::Variant(), block.data()), 0);
}

TEST_F(DeviceCommunicationWithLibraryTest, ARemoteSearchFillsTheListFromAFullQuery)
{
    const Orb::Variant second = DeviceHandle("pad-2");
    ASSERT_EQ(mLibrary->AddDevice(&second), 0);
    // Makes the full query answer 1; GetRemoteDevices passes that code through and lists the
    // devices in the order they were added.
    ASSERT_EQ(mLibrary->SetFindResult(VLX_FIND_FULL, 1), 0);
    LDeviceCommunicationInterface::DeviceList list;
    EXPECT_EQ(mLink->GetRemoteDevices(LDeviceCommunicationInterface::DeviceFilter(), list), 1);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0), mDevice);
    EXPECT_EQ(list.GetAt(1), second);

    // A failed search leaves the list as it was.
    ASSERT_EQ(mLibrary->SetFindResult(VLX_FIND_FULL, -2), 0);
    // The failing code -2 is returned and the two entries stay.
    EXPECT_EQ(mLink->GetRemoteDevices(LDeviceCommunicationInterface::DeviceFilter(), list), -2);
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(DeviceCommunicationWithLibraryTest, WaitingForAListChangeWithoutTimeQueriesOnce)
{
    LDeviceCommunicationInterface::DeviceList list;
    list.Append(mDevice);
    const LDeviceCommunicationInterface::DeviceFilter filter;
    // A timeout of 0 queries once; the list equals the caller's, so the answer is 1.
    EXPECT_EQ(mLink->WaitForRemoteDeviceListChange(filter, list, 0), 1);
    EXPECT_EQ(mLibrary->GetCallCount("VLX_FindRemoteDevices"), 1);

    // A list that differs from the caller's is a change, answered at once.
    LDeviceCommunicationInterface::DeviceList empty;
    // The empty list differs from the one found, so the wait answers 0 at once, fills the list,
    // and adds one query.
    EXPECT_EQ(mLink->WaitForRemoteDeviceListChange(filter, empty, 1500), 0);
    ASSERT_EQ(empty.GetCount(), 1u);
    EXPECT_EQ(empty.GetAt(0), mDevice);
    EXPECT_EQ(mLibrary->GetCallCount("VLX_FindRemoteDevices"), 2);

    // The wait uses the cached query, so making that query fail gives E_FAIL even though the full
    // query still works.
    ASSERT_EQ(mLibrary->SetFindResult(VLX_FIND_CACHED, -3), 0);
    EXPECT_EQ(mLink->WaitForRemoteDeviceListChange(filter, list, 0), Orb::E_FAIL);
}

TEST_F(DeviceCommunicationWithLibraryTest, AnUnchangedListIsQueriedEvery250MillisecondsUntilTheTimeOut)
{
    LDeviceCommunicationInterface::DeviceList list;
    list.Append(mDevice);
    EXPECT_EQ(mLink->WaitForRemoteDeviceListChange(LDeviceCommunicationInterface::DeviceFilter(), list, 1500),
              1);
    // 1500 ms at 250 ms gives six waits, so seven queries in all (one at the start, one after each
    // wait), and the answer is 1 with the list unchanged.
    EXPECT_EQ(mLibrary->GetCallCount("VLX_FindRemoteDevices"), 7);
    ASSERT_EQ(list.GetCount(), 1u);
}

TEST(DeviceCommunicationMissingExportTest, ALibraryWithoutDeviceInfoAnswersMinusOneForIt)
{
    // A separate library instance, reset before and after so its devices and counts do not carry
    // over.
    Library* lacking = Library::WithoutDeviceInfo();
    ASSERT_NE(lacking, nullptr);
    lacking->Reset();
    const Orb::Variant device = DeviceHandle("pad-9");
    ASSERT_EQ(lacking->AddDevice(&device), 0);
    const Orb::RCPtr<LDeviceCommunicationInterface> link =
        LDeviceCommunicationInterface::Create(Wide(SimulatedDevices::LibraryWithoutDeviceInfoPath()));
    ASSERT_EQ(link->Open(), 0);
    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
    EXPECT_EQ(link->GetDeviceInfo(device, block.data()), -1);
    // The missing info export does not stop connecting through the exports that are present.
    EXPECT_EQ(link->ConnectDevice(device), 0);
    EXPECT_EQ(lacking->GetConnectionCount(&device), 1);
    lacking->Reset();
}

} // namespace
