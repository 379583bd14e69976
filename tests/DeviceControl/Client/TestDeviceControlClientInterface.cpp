// The run-time binding of the client library: found beside the executable, every operation reaching its
// export, -1 for an operation whose library or export is missing, and the release of the library.
#include "DeviceControl/Client/DeviceControlClientInterface.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{

using SimulatedDevices::DeviceHandle;
using SimulatedDevices::Library;

// Converts a narrow path to the wide string type that the client constructor takes.
Orb::WString Wide(const std::string& path)
{
    return Orb::WString(path.c_str());
}

// The export name lets a test compare that export's call count before and after running call.
struct Operation
{
    const char* exportName;
    std::function<int32_t(Orb::DeviceControlClientInterface&, const Orb::Variant&)> call;
};

// A value callback for ConnectDevice that discards every delivery.
void IgnoreValues(void*, int32_t, const Orb::ParamValues*) {}

// Every operation with arguments it can take, and the export it must reach.
std::vector<Operation> Operations()
{
    using Client = Orb::DeviceControlClientInterface;
    // Twelve operations, each built with arguments it accepts. RequestParamValue is not listed
    // because it reaches VLX_RequestParamValues; OneDescriptorIsRequestedAsAOneEntryList checks it
    // separately.
    return {
        {"VLX_FindDevices", [](Client& c, const Orb::Variant&) { return c.FindDevices(1, 2, 3); }},
        {"VLX_FindRemoteDevices",
         [](Client& c, const Orb::Variant&)
         {
             Orb::Variant found;
             return c.FindRemoteDevices(nullptr, 0, &found, VLX_FIND_FULL);
         }},
        {"VLX_ConnectDevice",
         [](Client& c, const Orb::Variant& d) { return c.ConnectDevice(&d, &IgnoreValues, nullptr); }},
        {"VLX_RequestParamRanges",
         [](Client& c, const Orb::Variant& d)
         {
             Orb::ParamRanges ranges;
             // Asks for parameters 0 through 27 as one range.
             const Orb::ParamRange range{0, 27};
             ranges.Set(&range, 1);
             return c.RequestParamRanges(&d, &ranges);
         }},
        {"VLX_RequestParamValues",
         [](Client& c, const Orb::Variant& d)
         {
             Orb::ParamDescriptors descriptors;
             const Orb::ParamDescriptor descriptor(-8);
             descriptors.Set(&descriptor, 1);
             return c.RequestParamValues(&d, &descriptors);
         }},
        {"VLX_GetParamRanges", [](Client& c, const Orb::Variant& d) { return c.GetParamRanges(&d, 0, 0); }},
        {"VLX_GetParamValues", [](Client& c, const Orb::Variant& d) { return c.GetParamValues(&d, 0, 0); }},
        {"VLX_GetParamValue",
         [](Client& c, const Orb::Variant& d)
         {
             const Orb::ParamDescriptor descriptor(-9);
             Orb::Variant value;
             return c.GetParamValue(&d, &descriptor, &value);
         }},
        {"VLX_SetParamValue",
         [](Client& c, const Orb::Variant& d)
         {
             const Orb::ParamDescriptor descriptor(3);
             const Orb::Variant value = SimulatedDevices::Bytes({1, 2, 3, 4});
             return c.SetParamValue(&d, &descriptor, &value);
         }},
        {"VLX_SetParamValues",
         [](Client& c, const Orb::Variant& d)
         {
             const Orb::ParamValues values =
                 SimulatedDevices::MakeSet({{Orb::ParamDescriptor(1), SimulatedDevices::Bytes({0, 1})}});
             return c.SetParamValues(&d, &values);
         }},
        {"VLX_DisconnectDevice", [](Client& c, const Orb::Variant& d) { return c.DisconnectDevice(&d); }},
        {"VLX_GetDeviceInfo",
         [](Client& c, const Orb::Variant& d)
         {
             // A zeroed block of the size the info export fills.
             std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
             return c.GetDeviceInfo(&d, block.data());
         }},
    };
}

using DeviceControlClientInterfaceTest = SimulatedDevices::LibraryTest;

// filesystem::equivalent compares the files the two paths name, not their spelling, so any
// difference in path form still matches.
TEST_F(DeviceControlClientInterfaceTest, TheLibraryIsLookedForBesideTheExecutable)
{
    const std::filesystem::path expected = std::filesystem::path(SimulatedDevices::LibraryPath());
    EXPECT_TRUE(
        std::filesystem::equivalent(Orb::DeviceControlClientInterface::GetDefaultLibraryPath(), expected));
    Orb::DeviceControlClientInterface client;
    // The default constructor loads from the default path checked above.
    EXPECT_TRUE(client.IsLoaded());
}

// An unknown executable folder must not turn into a bare name that the system's library search would
// resolve from some other folder (a planted library).
TEST(DeviceControlClientPathTest, AnUnknownFolderGivesNoPathNeverABareName)
{
    // An empty folder yields an empty path and not the bare file name, so the library is never
    // loaded through the system search.
    EXPECT_EQ(Orb::DeviceControlClientInterface::GetLibraryPathIn(""), "");
    EXPECT_EQ(Orb::DeviceControlClientInterface::GetLibraryPathIn("/opt/editor"),
              "/opt/editor/libDeviceControlClient.so");
    // The root folder gets exactly one separator before the file name.
    EXPECT_EQ(Orb::DeviceControlClientInterface::GetLibraryPathIn("/"), "/libDeviceControlClient.so");
}

TEST_F(DeviceControlClientInterfaceTest, WithoutTheLibraryEveryOperationAnswersMinusOne)
{
    // A path inside a folder that does not exist, so loading fails.
    const std::string missing = ::testing::TempDir() + "no-such-folder/libDeviceControlClient.so";
    const Orb::Variant device = DeviceHandle("pad-1");
    {
        Orb::DeviceControlClientInterface client(Wide(missing));
        EXPECT_FALSE(client.IsLoaded());
        for (const Operation& operation : Operations())
            EXPECT_EQ(operation.call(client, device), -1) << operation.exportName;
        const Orb::ParamDescriptor descriptor(-8);
        // RequestParamValue, which is not in the list, answers -1 as well, and no device counts as
        // connected.
        EXPECT_EQ(client.RequestParamValue(&device, &descriptor), -1);
        EXPECT_FALSE(client.IsDeviceConnected(&device));
    }
    // Nothing reached the library, whose copy in this process the test holds, not even VLX_ReleaseAll.
    EXPECT_EQ(mLibrary->GetCallCount("VLX_ReleaseAll"), 0);
}

TEST_F(DeviceControlClientInterfaceTest, AMissingLibraryIsReportedOnTheDebugOutput)
{
    const std::string missing = ::testing::TempDir() + "no-such-folder/libDeviceControlClient.so";
    ::testing::internal::CaptureStderr();
    {
        Orb::DeviceControlClientInterface client(Wide(missing));
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The message must name the path that failed and say that the library was not loaded.
    EXPECT_NE(log.find(missing), std::string::npos) << log;
    EXPECT_NE(log.find("not loaded"), std::string::npos) << log;
}

TEST_F(DeviceControlClientInterfaceTest, EveryOperationReachesItsExportWithItsArguments)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    // The device must be known to the library, or calls for it could fail before they are counted.
    ASSERT_EQ(mLibrary->AddDevice(&device), 0);
    Orb::DeviceControlClientInterface client(Wide(SimulatedDevices::LibraryPath()));
    ASSERT_TRUE(client.IsLoaded());
    for (const Operation& operation : Operations())
    {
        const int32_t before = mLibrary->GetCallCount(operation.exportName);
        operation.call(client, device);
        // Exactly one call per operation; a wrapper that retried or called twice would fail here.
        EXPECT_EQ(mLibrary->GetCallCount(operation.exportName), before + 1) << operation.exportName;
    }
    // What the library answered came back unchanged.
    EXPECT_EQ(client.ConnectDevice(&device, &IgnoreValues, nullptr), 0);
    EXPECT_TRUE(client.IsDeviceConnected(&device));
    Orb::Variant value;
    const Orb::ParamDescriptor vendor(-9);
    EXPECT_EQ(client.GetParamValue(&device, &vendor, &value), 0);
    // The string is whatever the library supplies for id -9, passed through unchanged.
    EXPECT_STREQ(value.GetString(), "Corvane");
    // Makes the library answer -6 for writes to this device; the client must return -6 and not a
    // result of its own.
    ASSERT_EQ(mLibrary->SetWriteResult(&device, -6), 0);
    const Orb::ParamDescriptor pad(3);
    EXPECT_EQ(client.SetParamValue(&device, &pad, &value), -6);
    EXPECT_EQ(client.DisconnectDevice(&device), 0);
    EXPECT_FALSE(client.IsDeviceConnected(&device));
}

TEST_F(DeviceControlClientInterfaceTest, OneDescriptorIsRequestedAsAOneEntryList)
{
    const Orb::Variant device = DeviceHandle("pad-1");
    ASSERT_EQ(mLibrary->AddDevice(&device), 0);
    Orb::DeviceControlClientInterface client(Wide(SimulatedDevices::LibraryPath()));
    ASSERT_EQ(client.ConnectDevice(&device, &IgnoreValues, nullptr), 0);
    const Orb::ParamDescriptor reserved(-8);
    EXPECT_EQ(client.RequestParamValue(&device, &reserved), 0);
    EXPECT_EQ(mLibrary->GetCallCount("VLX_RequestParamValues"), 1);
    Orb::Variant ranges;
    Orb::Variant descriptors;
    // One request is recorded; item 0 of the recorded descriptors holds the descriptor list of
    // that request.
    ASSERT_EQ(mLibrary->GetRequests(&device, &ranges, &descriptors), 1);
    Orb::Variant request;
    ASSERT_EQ(descriptors.GetCompoundItem(0, request), 0);
    const Orb::ParamDescriptors list(request);
    ASSERT_EQ(list.GetCount(), 1u);
    Orb::ParamDescriptor requested;
    EXPECT_EQ(list.GetAt(0, requested), 0);
    // A single descriptor travels as a list with exactly one element, equal to the one requested.
    EXPECT_EQ(requested, reserved);
}

TEST_F(DeviceControlClientInterfaceTest, DestructionReleasesTheLibraryOnce)
{
    {
        Orb::DeviceControlClientInterface client(Wide(SimulatedDevices::LibraryPath()));
        // While the client is alive, the release export has not been called.
        EXPECT_EQ(mLibrary->GetCallCount("VLX_ReleaseAll"), 0);
    }
    // Destruction calls the release export exactly once.
    EXPECT_EQ(mLibrary->GetCallCount("VLX_ReleaseAll"), 1);
}

TEST(DeviceControlClientInterfaceMissingExportTest, OnlyTheMissingExportAnswersMinusOne)
{
    // This library is a separate instance from the fixture's, so it is reset before and after the
    // test to keep devices and counts from carrying over.
    Library* lacking = Library::WithoutDeviceInfo();
    ASSERT_NE(lacking, nullptr);
    lacking->Reset();
    const Orb::Variant device = DeviceHandle("pad-9");
    ASSERT_EQ(lacking->AddDevice(&device), 0);
    Orb::DeviceControlClientInterface client(Wide(SimulatedDevices::LibraryWithoutDeviceInfoPath()));
    ASSERT_TRUE(client.IsLoaded());
    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
    // Only the missing export fails with -1; the checks below show that the other exports still
    // work.
    EXPECT_EQ(client.GetDeviceInfo(&device, block.data()), -1);

    Orb::Variant found;
    EXPECT_EQ(client.FindRemoteDevices(nullptr, 0, &found, VLX_FIND_FULL), 0);
    // The full search finds the one device that was added.
    EXPECT_EQ(found.GetCompoundCount(), 1u);
    EXPECT_EQ(client.ConnectDevice(&device, &IgnoreValues, nullptr), 0);
    EXPECT_TRUE(client.IsDeviceConnected(&device));
    EXPECT_EQ(lacking->GetCallCount("VLX_ConnectDevice"), 1);
    lacking->Reset();
}

TEST(DeviceControlClientInterfaceMissingExportTest, ALibraryWithoutReleaseAllStaysLoadedWhenTheBindingGoes)
{
    // Nothing could tell such a library's threads to stop calling back, so its code must stay mapped.
    const std::string path = SimulatedDevices::LibraryWithoutReleaseAllPath();
    // RTLD_NOLOAD returns a handle only if the library is already loaded. A null handle here
    // proves that the later non-null handle comes from the client.
    ASSERT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "nothing else has it loaded";
    {
        Orb::DeviceControlClientInterface client(Wide(path));
        ASSERT_TRUE(client.IsLoaded());
        const Orb::Variant device = DeviceHandle("pad-3");
        EXPECT_EQ(client.IsDeviceConnected(&device), false);
    }
    // After the client is gone, the library must still be loaded.
    void* stillLoaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(stillLoaded, nullptr);
    if (stillLoaded != nullptr)
        dlclose(stillLoaded);
}

// The program may be installed in a folder whose path is longer than any fixed buffer: a copy of this
// test program in such a folder, with the library beside it, must still find the library.
TEST(DeviceControlClientLongPathTest, TheLibraryIsFoundBesideAnExecutableInADeepFolder)
{
    // Child branch: the parent sets this variable before running the copied program, which
    // therefore only checks the deep path and returns.
    if (std::getenv("ORB_DEVICE_LONG_PATH_CHILD") != nullptr)
    {
        Orb::DeviceControlClientInterface client;
        // The path includes eight nested 40-character folders, each with its separator: 8 × 41 =
        // 328 characters, so more than 300.
        EXPECT_GT(Orb::DeviceControlClientInterface::GetDefaultLibraryPath().size(), 300u);
        EXPECT_TRUE(client.IsLoaded()) << Orb::DeviceControlClientInterface::GetDefaultLibraryPath();
        return;
    }
    namespace fs = std::filesystem;
    // The process id in the folder name keeps parallel runs from sharing a folder.
    const fs::path top = fs::path(::testing::TempDir()) / ("device-path-" + std::to_string(getpid()));
    fs::path folder = top;
    for (int level = 0; level < 8; ++level)
        folder /= std::string(40, 'a' + level);
    fs::create_directories(folder);
    const fs::path program = folder / "device_engine_tests";
    // /proc/self/exe names the running test program. Its copy runs from the deep folder, so its
    // default library path is long.
    fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
    fs::copy_file(SimulatedDevices::LibraryPath(), folder / "libDeviceControlClient.so");

    // The child runs the copy with a filter for this test only, so it takes the branch at 654 and
    // nothing else.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        setenv("ORB_DEVICE_LONG_PATH_CHILD", "1", 1);
        const std::string filter = "--gtest_filter=DeviceControlClientLongPathTest.*";
        execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit ends the forked child without running the parent's
        // exit handlers.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    // Exit status 0 means the child's test passed, since a failed test makes the program exit with
    // a nonzero status.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Removes the copied program, the library and every nested folder.
    fs::remove_all(top);
}

} // namespace
