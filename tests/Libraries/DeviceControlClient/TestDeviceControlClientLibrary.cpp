// The stand-in device-control client library through its C exports: what it exports, its default of
// finding no device, and the simulated devices the tests configure. The threaded behaviour (callbacks
// on the library's thread, none after a disconnect) is in TestDeviceControlClientLibraryConcurrency.
#include "Libraries/DeviceControlClient/Support/ExportedSymbols.h"
#include "Libraries/DeviceControlClient/Support/SimulatedDevices.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace
{

using SimulatedDevices::Bytes;
using SimulatedDevices::DeviceHandle;
using SimulatedDevices::Entries;
using SimulatedDevices::Library;

// The product's public C interface, fourteen names. ProductExports must equal this set exactly, so
// an added, dropped or renamed export fails the first test.
const std::set<std::string> kFourteenExports = {
    "VLX_FindDevices",        "VLX_FindRemoteDevices", "VLX_ConnectDevice",    "VLX_RequestParamRanges",
    "VLX_RequestParamValues", "VLX_GetParamRanges",    "VLX_GetParamValues",   "VLX_GetParamValue",
    "VLX_SetParamValue",      "VLX_SetParamValues",    "VLX_DisconnectDevice", "VLX_IsDeviceConnected",
    "VLX_GetDeviceInfo",      "VLX_ReleaseAll"};

// Gets the library's exported names through SimulatedDevices::ExportedSymbols and keeps those not
// starting with "VLXTest_", which drops the test controls. rfind(prefix, 0) == 0 only looks at
// position 0, so it works as a starts-with check.
std::set<std::string> ProductExports(const std::string& path)
{
    std::set<std::string> names;
    for (const std::string& name : SimulatedDevices::ExportedSymbols(path))
    {
        if (name.rfind("VLXTest_", 0) != 0)
            names.insert(name);
    }
    return names;
}

// Has the signature of the library's value callback (context, reserved, values) and discards
// everything. Tests use it when they need a connection but not its deliveries.
void IgnoreValues(void*, int32_t, const Orb::ParamValues*) {}

class DeviceControlClientLibraryTest : public SimulatedDevices::LibraryTest
{
protected:
    // A device the search finds, connected with a callback that ignores what it gets.
    void AddConnected(const Orb::Variant& device)
    {
        // A failed ASSERT here only leaves this helper, and the calling test carries on. Wrap the
        // call in ASSERT_NO_FATAL_FAILURE if the test must stop.
        ASSERT_EQ(mLibrary->AddDevice(&device), 0);
        // The device is added first, because connecting to a device the library does not know
        // fails.
        ASSERT_EQ(mLibrary->ConnectDevice(&device, &IgnoreValues, nullptr), 0);
    }
};

TEST_F(DeviceControlClientLibraryTest, ExportsExactlyTheFourteenFunctionsBesideItsTestControls)
{
    const std::set<std::string> all = SimulatedDevices::ExportedSymbols(SimulatedDevices::LibraryPath());
    // Without this check, a symbol read that found nothing would let the prefix loop below pass
    // with no names to test.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(ProductExports(SimulatedDevices::LibraryPath()), kFourteenExports);
    // The framework code linked into the library stays private, so it cannot bind to the editor's copy.
    for (const std::string& name : all)
        EXPECT_TRUE(name.rfind("VLX_", 0) == 0 || name.rfind("VLXTest_", 0) == 0) << name;
}

TEST_F(DeviceControlClientLibraryTest, TheBuildWithoutDeviceInfoLacksOnlyThatExport)
{
    // The build without device info should export the fourteen names minus VLX_GetDeviceInfo,
    // which leaves thirteen.
    std::set<std::string> expected = kFourteenExports;
    expected.erase("VLX_GetDeviceInfo");
    EXPECT_EQ(ProductExports(SimulatedDevices::LibraryWithoutDeviceInfoPath()), expected);
    // The test expects this build to load with only GetDeviceInfo left as a null function pointer,
    // while the other entries such as FindRemoteDevices are still bound.
    Library* lacking = Library::WithoutDeviceInfo();
    ASSERT_NE(lacking, nullptr);
    EXPECT_EQ(lacking->GetDeviceInfo, nullptr);
    EXPECT_NE(lacking->FindRemoteDevices, nullptr);
}

TEST_F(DeviceControlClientLibraryTest, ByDefaultFindsNoDeviceAndConnectsToNothing)
{
    for (const int32_t mode : {VLX_FIND_CACHED, VLX_FIND_FULL})
    {
        // The output starts as a non-empty "stale" handle. This proves each search overwrites it
        // with an empty compound rather than leaving it as it was.
        Orb::Variant found = DeviceHandle("stale");
        EXPECT_EQ(mLibrary->FindRemoteDevices(nullptr, 0, &found, mode), 0);
        EXPECT_EQ(found.GetType(), Orb::Variant::TypeCompound);
        EXPECT_EQ(found.GetCompoundCount(), 0u);
    }
    // FindDevices returns the number of devices found, which is 0 here; with two simulated devices
    // it returns 2.
    EXPECT_EQ(mLibrary->FindDevices(0, 0, 0), 0);
    // The editor's placeholder device is an empty handle.
    const Orb::Variant placeholder;
    EXPECT_LT(mLibrary->ConnectDevice(&placeholder, &IgnoreValues, nullptr), 0);
    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
    EXPECT_LT(mLibrary->GetDeviceInfo(&placeholder, block.data()), 0);
    // IsDeviceConnected uses the result-code convention: 0 means connected and non-zero means not,
    // as the later tests check after a successful connect.
    EXPECT_NE(mLibrary->IsDeviceConnected(&placeholder), 0);
    // ReleaseAll still succeeds when nothing was ever connected.
    EXPECT_EQ(mLibrary->ReleaseAll(), 0);
}

TEST_F(DeviceControlClientLibraryTest, RefusesNullArgumentsInsteadOfReadingThem)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    // The device is connected first, so each refusal below comes from the argument check and not
    // from a missing connection.
    AddConnected(device);
    const Orb::ParamDescriptor descriptor(3);
    const Orb::Variant value = Bytes({1, 2});
    Orb::Variant out;
    // Each kind of null is covered: a null device, a null callback, a null output, a null
    // descriptor or value, and a null list with a non-zero count. All seventeen must return
    // E_INVALIDARG, not just any negative code.
    const std::array<int32_t, 17> results = {mLibrary->FindRemoteDevices(nullptr, 0, nullptr, VLX_FIND_FULL),
                                             mLibrary->FindRemoteDevices(nullptr, 2, &out, VLX_FIND_FULL),
                                             mLibrary->ConnectDevice(nullptr, &IgnoreValues, nullptr),
                                             mLibrary->ConnectDevice(&device, nullptr, nullptr),
                                             mLibrary->RequestParamRanges(&device, nullptr),
                                             mLibrary->RequestParamValues(nullptr, nullptr),
                                             mLibrary->GetParamRanges(nullptr, 0, 0),
                                             mLibrary->GetParamValues(nullptr, 0, 0),
                                             mLibrary->GetParamValue(&device, &descriptor, nullptr),
                                             mLibrary->GetParamValue(&device, nullptr, &out),
                                             mLibrary->SetParamValue(&device, &descriptor, nullptr),
                                             mLibrary->SetParamValue(nullptr, &descriptor, &value),
                                             mLibrary->SetParamValues(&device, nullptr),
                                             mLibrary->DisconnectDevice(nullptr),
                                             mLibrary->IsDeviceConnected(nullptr),
                                             mLibrary->GetDeviceInfo(&device, nullptr),
                                             mLibrary->GetDeviceInfo(nullptr, nullptr)};
    // The index printed with a failure is the entry's position in the results array above.
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], Orb::E_INVALIDARG) << "case " << i;
    // The connection made before is untouched.
    EXPECT_EQ(mLibrary->IsDeviceConnected(&device), 0);
}

TEST_F(DeviceControlClientLibraryTest, SearchesFindTheSimulatedDevicesWithTheConfiguredResults)
{
    const Orb::Variant first = DeviceHandle("pad-1");
    const Orb::Variant second = DeviceHandle("pad-2");
    EXPECT_EQ(mLibrary->AddDevice(&first), 0);
    EXPECT_EQ(mLibrary->AddDevice(&second), 0);
    // Adding a handle that is already present returns 1 and adds no duplicate, so the search below
    // still finds two devices.
    EXPECT_EQ(mLibrary->AddDevice(&first), 1);
    // SetFindResult sets the return value for one mode only. Here a FULL search returns 1 and
    // still fills the list.
    EXPECT_EQ(mLibrary->SetFindResult(VLX_FIND_FULL, 1), 0);

    Orb::Variant found;
    EXPECT_EQ(mLibrary->FindRemoteDevices(nullptr, 0, &found, VLX_FIND_FULL), 1);
    // Devices come back in the order they were added: first, then second.
    ASSERT_EQ(found.GetCompoundCount(), 2u);
    Orb::Variant item;
    found.GetCompoundItem(0, item);
    EXPECT_EQ(item, first);
    found.GetCompoundItem(1, item);
    EXPECT_EQ(item, second);
    // FindDevices counts devices whatever result was configured for the searches.
    EXPECT_EQ(mLibrary->FindDevices(0, 0, 0), 2);

    EXPECT_EQ(mLibrary->SetFindResult(VLX_FIND_CACHED, -5), 0);
    // With a negative configured result, the search returns that value and leaves the list empty,
    // even though two devices exist.
    EXPECT_EQ(mLibrary->FindRemoteDevices(nullptr, 0, &found, VLX_FIND_CACHED), -5);
    EXPECT_EQ(found.GetCompoundCount(), 0u);

    EXPECT_EQ(mLibrary->RemoveDevice(&second), 0);
    // Removing a device that is already gone returns 1.
    EXPECT_EQ(mLibrary->RemoveDevice(&second), 1);
    // The FULL result configured earlier still applies, so the search returns 1 with only first
    // left.
    EXPECT_EQ(mLibrary->FindRemoteDevices(nullptr, 0, &found, VLX_FIND_FULL), 1);
    EXPECT_EQ(found.GetCompoundCount(), 1u);
}

TEST_F(DeviceControlClientLibraryTest, ConnectingAnswersWhatTheDeviceIsConfiguredToAnswer)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    ASSERT_EQ(mLibrary->AddDevice(&device), 0);
    ASSERT_EQ(mLibrary->SetConnectResult(&device, -7), 0);
    // A configured connect failure is returned unchanged. No connection is recorded, and the count
    // below stays 0.
    EXPECT_EQ(mLibrary->ConnectDevice(&device, &IgnoreValues, nullptr), -7);
    EXPECT_NE(mLibrary->IsDeviceConnected(&device), 0);
    EXPECT_EQ(mLibrary->GetConnectionCount(&device), 0);

    ASSERT_EQ(mLibrary->SetConnectResult(&device, 0), 0);
    EXPECT_EQ(mLibrary->ConnectDevice(&device, &IgnoreValues, nullptr), 0);
    EXPECT_EQ(mLibrary->IsDeviceConnected(&device), 0);
    // Connecting again for the same context replaces the connection.
    EXPECT_EQ(mLibrary->ConnectDevice(&device, &IgnoreValues, nullptr), 0);
    // Two successful connects for the same context leave one connection.
    EXPECT_EQ(mLibrary->GetConnectionCount(&device), 1);

    EXPECT_EQ(mLibrary->DisconnectDevice(&device), 0);
    // A second disconnect finds nothing to end and returns 1.
    EXPECT_EQ(mLibrary->DisconnectDevice(&device), 1);
    EXPECT_NE(mLibrary->IsDeviceConnected(&device), 0);
}

TEST_F(DeviceControlClientLibraryTest, ValuesAreReadAndWrittenOnlyWhileConnected)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    ASSERT_EQ(mLibrary->AddDevice(&device), 0);
    const Orb::ParamDescriptor pad(3);
    // Negative ids name fields the library answers itself: -2 is the connection state, and -9 and
    // -10 give fixed strings. The positive id 3 is ordinary device memory.
    const Orb::ParamDescriptor connection(-2);
    const Orb::ParamDescriptor vendor(-9);
    const Orb::ParamDescriptor application(-10);
    const Orb::Variant value = Bytes({0x24, 0, 0, 0});
    Orb::Variant out;

    // Ordinary fields can be neither written nor read before a connection exists.
    EXPECT_LT(mLibrary->SetParamValue(&device, &pad, &value), 0);
    EXPECT_LT(mLibrary->GetParamValue(&device, &pad, &out), 0);
    // The connection state can be asked at any time.
    EXPECT_EQ(mLibrary->GetParamValue(&device, &connection, &out), 0);
    EXPECT_EQ(out.GetType(), Orb::Variant::TypeBool);
    EXPECT_FALSE(out.GetBool());

    ASSERT_EQ(mLibrary->ConnectDevice(&device, &IgnoreValues, nullptr), 0);
    EXPECT_EQ(mLibrary->GetParamValue(&device, &connection, &out), 0);
    EXPECT_TRUE(out.GetBool());
    // A field that was never written reads as 1 with an empty output, not as a failure.
    EXPECT_EQ(mLibrary->GetParamValue(&device, &pad, &out), 1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(mLibrary->SetParamValue(&device, &pad, &value), 0);
    EXPECT_EQ(mLibrary->GetParamValue(&device, &pad, &out), 0);
    EXPECT_EQ(out, value);

    EXPECT_EQ(mLibrary->GetParamValue(&device, &vendor, &out), 0);
    EXPECT_STREQ(out.GetString(), "Corvane");
    EXPECT_EQ(mLibrary->GetParamValue(&device, &application, &out), 0);
    EXPECT_STREQ(out.GetString(), "Vantrel Rededaze Editor");

    ASSERT_EQ(mLibrary->SetWriteResult(&device, -3), 0);
    const Orb::Variant refused = Bytes({9, 9, 9, 9});
    // With a write result configured, the write returns it, and the stored value stays the one
    // written before.
    EXPECT_EQ(mLibrary->SetParamValue(&device, &pad, &refused), -3);
    EXPECT_EQ(mLibrary->GetParamValue(&device, &pad, &out), 0);
    EXPECT_EQ(out, value);

    Orb::Variant written;
    // Only successful writes are recorded, so the refused write is absent and the log holds one
    // entry.
    EXPECT_EQ(mLibrary->GetWrittenValues(&device, &written), 1);
    const auto entries = Entries(written);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].descriptor.id, 3);
    EXPECT_EQ(entries[0].value, value);
}

TEST_F(DeviceControlClientLibraryTest, SeveralValuesAreWrittenInOrder)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    AddConnected(device);
    const Orb::ParamValues values = SimulatedDevices::MakeSet(
        {{Orb::ParamDescriptor(0), Bytes({0, 1})}, {Orb::ParamDescriptor(19), Bytes({0, 0, 0x7F})}});
    EXPECT_EQ(mLibrary->SetParamValues(&device, &values), 0);
    // A ParamValues built from a plain byte value rather than a compound is refused as a whole.
    const Orb::ParamValues notCompound(Bytes({1}));
    EXPECT_EQ(mLibrary->SetParamValues(&device, &notCompound), Orb::E_INVALIDARG);
    Orb::Variant written;
    // The log holds two entries, in the order the set listed them. The refused call added nothing.
    ASSERT_EQ(mLibrary->GetWrittenValues(&device, &written), 2);
    const auto entries = Entries(written);
    EXPECT_EQ(entries[0].descriptor.id, 0);
    EXPECT_EQ(entries[1].descriptor.id, 19);
    EXPECT_EQ(entries[1].value, Bytes({0, 0, 0x7F}));
}

TEST_F(DeviceControlClientLibraryTest, TheInformationBlockIsTheConfiguredOne)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    ASSERT_EQ(mLibrary->AddDevice(&device), 0);
    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
    // The buffer is pre-filled with 0xEE, so the zero checks prove that an unconfigured device
    // writes zeros into the block.
    block.fill(0xEE);
    EXPECT_EQ(mLibrary->GetDeviceInfo(&device, block.data()), 0);
    EXPECT_EQ(block[VLX_DEVICE_INFO_WATCH_OFFSET], 0);
    EXPECT_EQ(block[0], 0);

    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> configured{};
    configured[VLX_DEVICE_INFO_WATCH_OFFSET] = 1;
    configured[5] = 0x42;
    // SetDeviceInfo takes the block and the result GetDeviceInfo is to return. Here that is 2, and
    // the whole block is copied out.
    ASSERT_EQ(mLibrary->SetDeviceInfo(&device, configured.data(), 2), 0);
    EXPECT_EQ(mLibrary->GetDeviceInfo(&device, block.data()), 2);
    EXPECT_EQ(block, configured);

    // A null block with a failure result makes GetDeviceInfo return -4 and leave the caller's
    // buffer untouched, so the 0x11 bytes stay.
    ASSERT_EQ(mLibrary->SetDeviceInfo(&device, nullptr, -4), 0);
    block.fill(0x11);
    EXPECT_EQ(mLibrary->GetDeviceInfo(&device, block.data()), -4);
    EXPECT_EQ(block[0], 0x11);
}

TEST_F(DeviceControlClientLibraryTest, RequestsAreRecordedAndAskTheDeviceOnlyWhileConnected)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    ASSERT_EQ(mLibrary->AddDevice(&device), 0);
    Orb::ParamRanges ranges;
    const Orb::ParamRange program{0, 27};
    ranges.Set(&program, 1);
    Orb::ParamDescriptors descriptors;
    const Orb::ParamDescriptor reserved(-8);
    descriptors.Set(&reserved, 1);
    // Both kinds of request, and their getters, fail until the device is connected.
    EXPECT_LT(mLibrary->RequestParamRanges(&device, &ranges), 0);
    EXPECT_LT(mLibrary->GetParamRanges(&device, 0, 0), 0);

    ASSERT_EQ(mLibrary->ConnectDevice(&device, &IgnoreValues, nullptr), 0);
    EXPECT_EQ(mLibrary->RequestParamRanges(&device, &ranges), 0);
    EXPECT_EQ(mLibrary->RequestParamValues(&device, &descriptors), 0);
    EXPECT_EQ(mLibrary->GetParamRanges(&device, 0, 0), 0);
    EXPECT_EQ(mLibrary->GetParamValues(&device, 0, 0), 0);

    Orb::Variant recordedRanges;
    Orb::Variant recordedDescriptors;
    // The 2 counts the one range request and the one value request. Each output is a compound with
    // one item per recorded request.
    EXPECT_EQ(mLibrary->GetRequests(&device, &recordedRanges, &recordedDescriptors), 2);
    Orb::Variant item;
    ASSERT_EQ(recordedRanges.GetCompoundItem(0, item), 0);
    Orb::ParamRange range;
    EXPECT_EQ(Orb::ParamRanges(item).GetAt(0, range), 0);
    EXPECT_EQ(range, program);
    ASSERT_EQ(recordedDescriptors.GetCompoundItem(0, item), 0);
    Orb::ParamDescriptor descriptor;
    EXPECT_EQ(Orb::ParamDescriptors(item).GetAt(0, descriptor), 0);
    EXPECT_EQ(descriptor.id, -8);
}

TEST_F(DeviceControlClientLibraryTest, CountsTheCallsOfEachExport)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    AddConnected(device);
    // The results are ignored on purpose: only the call counts matter here.
    mLibrary->IsDeviceConnected(&device);
    mLibrary->IsDeviceConnected(&device);
    // This one call is the connect made in AddConnected.
    EXPECT_EQ(mLibrary->GetCallCount("VLX_ConnectDevice"), 1);
    EXPECT_EQ(mLibrary->GetCallCount("VLX_IsDeviceConnected"), 2);
    EXPECT_EQ(mLibrary->GetCallCount("VLX_ReleaseAll"), 0);
    // -1 marks a name that is not an export, as opposed to an export that was called 0 times.
    EXPECT_EQ(mLibrary->GetCallCount("VLX_Unknown"), -1);
    EXPECT_EQ(mLibrary->GetCallCount(nullptr), -1);
    // After Reset the counters read 0 again.
    mLibrary->Reset();
    EXPECT_EQ(mLibrary->GetCallCount("VLX_ConnectDevice"), 0);
}

TEST_F(DeviceControlClientLibraryTest, UnknownDevicesAreRefusedByEveryControl)
{
    const Orb::Variant unknown = DeviceHandle("nobody");
    Orb::Variant out;
    const Orb::ParamDescriptor descriptor(0);
    // Every test control refuses a device that was never added. The setters return some negative
    // code, while the query-style controls return exactly -1.
    EXPECT_LT(mLibrary->SetConnectResult(&unknown, 0), 0);
    EXPECT_LT(mLibrary->SetDeviceInfo(&unknown, nullptr, 0), 0);
    EXPECT_LT(mLibrary->SetWriteResult(&unknown, 0), 0);
    EXPECT_LT(mLibrary->StoreDeviceValue(&unknown, &descriptor, &out), 0);
    const Orb::ParamValues set = SimulatedDevices::MakeSet({{descriptor, Bytes({1, 2})}});
    EXPECT_EQ(mLibrary->SendParamValues(&unknown, &set), -1);
    EXPECT_EQ(mLibrary->GetWrittenValues(&unknown, &out), -1);
    EXPECT_EQ(mLibrary->GetConnectionCount(&unknown), -1);
    // A mode value the library does not accept is refused as an invalid argument.
    EXPECT_EQ(mLibrary->SetFindResult(7, 0), Orb::E_INVALIDARG);
}

} // namespace
