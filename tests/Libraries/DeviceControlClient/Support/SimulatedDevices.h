// Our device-control client library as the tests see it: the two builds (complete, and lacking
// VLX_GetDeviceInfo) beside the test programs, opened with dlopen, with the fourteen exports and the
// test controls bound. The library stays loaded for the whole test process, so the binding under test
// can load and release it again and again while the test controls keep reaching the same simulation.
// Header only: both the library's tests and the engine's tests use it.
#pragma once

#include "Libraries/DeviceControlClient/DeviceControlClientApi.h"
#include "Libraries/DeviceControlClient/DeviceControlClientTestApi.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <list>
#include <string>
#include <vector>

namespace SimulatedDevices
{

inline std::string TestBinaryFolder()
{
    const char* folder = std::getenv("ORB_TEST_BIN_DIR");
    return folder != nullptr ? std::string(folder) : std::string(".");
}

inline std::string LibraryPath()
{
    return TestBinaryFolder() + "/libDeviceControlClient.so";
}

inline std::string LibraryWithoutDeviceInfoPath()
{
    return TestBinaryFolder() + "/libDeviceControlClientWithoutDeviceInfo.so";
}

inline std::string LibraryWithoutReleaseAllPath()
{
    return TestBinaryFolder() + "/libDeviceControlClientWithoutReleaseAll.so";
}

struct Library
{
    void* module = nullptr;
    std::string path;

    VLX_FindDevicesFunction FindDevices = nullptr;
    VLX_FindRemoteDevicesFunction FindRemoteDevices = nullptr;
    VLX_ConnectDeviceFunction ConnectDevice = nullptr;
    VLX_RequestParamRangesFunction RequestParamRanges = nullptr;
    VLX_RequestParamValuesFunction RequestParamValues = nullptr;
    VLX_GetParamRangesFunction GetParamRanges = nullptr;
    VLX_GetParamValuesFunction GetParamValues = nullptr;
    VLX_GetParamValueFunction GetParamValue = nullptr;
    VLX_SetParamValueFunction SetParamValue = nullptr;
    VLX_SetParamValuesFunction SetParamValues = nullptr;
    VLX_DisconnectDeviceFunction DisconnectDevice = nullptr;
    VLX_IsDeviceConnectedFunction IsDeviceConnected = nullptr;
    VLX_GetDeviceInfoFunction GetDeviceInfo = nullptr;
    VLX_ReleaseAllFunction ReleaseAll = nullptr;

    VLXTest_ResetFunction Reset = nullptr;
    VLXTest_AddDeviceFunction AddDevice = nullptr;
    VLXTest_RemoveDeviceFunction RemoveDevice = nullptr;
    VLXTest_SetFindResultFunction SetFindResult = nullptr;
    VLXTest_SetConnectResultFunction SetConnectResult = nullptr;
    VLXTest_SetDeviceInfoFunction SetDeviceInfo = nullptr;
    VLXTest_SetWriteResultFunction SetWriteResult = nullptr;
    VLXTest_StoreDeviceValueFunction StoreDeviceValue = nullptr;
    VLXTest_SendParamValuesFunction SendParamValues = nullptr;
    VLXTest_WaitUntilDeliveredFunction WaitUntilDelivered = nullptr;
    VLXTest_GetCallCountFunction GetCallCount = nullptr;
    VLXTest_GetWrittenValuesFunction GetWrittenValues = nullptr;
    VLXTest_GetRequestsFunction GetRequests = nullptr;
    VLXTest_GetConnectionCountFunction GetConnectionCount = nullptr;
    VLXTest_IsDeliveryThreadRunningFunction IsDeliveryThreadRunning = nullptr;

    template <class Function> void Bind(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(module, name));
    }

    // Loads the build at path once per process (never unloaded); null with a failure recorded when it
    // cannot be loaded. The complete build's functions are all bound; the other may miss some.
    static Library* Open(const std::string& libraryPath)
    {
        // Kept for the process; the list never moves its elements.
        static std::list<Library> opened;
        for (Library& library : opened)
        {
            if (library.path == libraryPath)
                return &library;
        }
        void* module = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
        {
            ADD_FAILURE() << "cannot load " << libraryPath << ": " << dlerror();
            return nullptr;
        }
        Library* library = &opened.emplace_back();
        library->module = module;
        library->path = libraryPath;
        library->Bind(library->FindDevices, "VLX_FindDevices");
        library->Bind(library->FindRemoteDevices, "VLX_FindRemoteDevices");
        library->Bind(library->ConnectDevice, "VLX_ConnectDevice");
        library->Bind(library->RequestParamRanges, "VLX_RequestParamRanges");
        library->Bind(library->RequestParamValues, "VLX_RequestParamValues");
        library->Bind(library->GetParamRanges, "VLX_GetParamRanges");
        library->Bind(library->GetParamValues, "VLX_GetParamValues");
        library->Bind(library->GetParamValue, "VLX_GetParamValue");
        library->Bind(library->SetParamValue, "VLX_SetParamValue");
        library->Bind(library->SetParamValues, "VLX_SetParamValues");
        library->Bind(library->DisconnectDevice, "VLX_DisconnectDevice");
        library->Bind(library->IsDeviceConnected, "VLX_IsDeviceConnected");
        library->Bind(library->GetDeviceInfo, "VLX_GetDeviceInfo");
        library->Bind(library->ReleaseAll, "VLX_ReleaseAll");
        library->Bind(library->Reset, "VLXTest_Reset");
        library->Bind(library->AddDevice, "VLXTest_AddDevice");
        library->Bind(library->RemoveDevice, "VLXTest_RemoveDevice");
        library->Bind(library->SetFindResult, "VLXTest_SetFindResult");
        library->Bind(library->SetConnectResult, "VLXTest_SetConnectResult");
        library->Bind(library->SetDeviceInfo, "VLXTest_SetDeviceInfo");
        library->Bind(library->SetWriteResult, "VLXTest_SetWriteResult");
        library->Bind(library->StoreDeviceValue, "VLXTest_StoreDeviceValue");
        library->Bind(library->SendParamValues, "VLXTest_SendParamValues");
        library->Bind(library->WaitUntilDelivered, "VLXTest_WaitUntilDelivered");
        library->Bind(library->GetCallCount, "VLXTest_GetCallCount");
        library->Bind(library->GetWrittenValues, "VLXTest_GetWrittenValues");
        library->Bind(library->GetRequests, "VLXTest_GetRequests");
        library->Bind(library->GetConnectionCount, "VLXTest_GetConnectionCount");
        library->Bind(library->IsDeliveryThreadRunning, "VLXTest_IsDeliveryThreadRunning");
        if (library->Reset == nullptr || library->SendParamValues == nullptr)
            ADD_FAILURE() << libraryPath << " lacks its test controls";
        return library;
    }

    static Library* Complete() { return Open(LibraryPath()); }
    static Library* WithoutDeviceInfo() { return Open(LibraryWithoutDeviceInfoPath()); }
};

// A test over the complete library, reset before and after so that no test sees another's devices,
// results or call counts. A fixture that adds its own steps calls these around them: its SetUp after
// ASSERT_NO_FATAL_FAILURE(LibraryTest::SetUp()), its TearDown ending with LibraryTest::TearDown().
class LibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLibrary = Library::Complete();
        ASSERT_NE(mLibrary, nullptr);
        mLibrary->Reset();
    }
    void TearDown() override
    {
        if (mLibrary != nullptr)
            mLibrary->Reset();
    }

    Library* mLibrary = nullptr;
};

// A device handle as the simulation knows it: an 8-bit text.
inline Orb::Variant DeviceHandle(const char* name)
{
    Orb::Variant handle;
    handle.SetString(name);
    return handle;
}

inline Orb::Variant Bytes(std::initializer_list<uint8_t> bytes)
{
    Orb::Variant value;
    value.SetBytes(bytes.begin(), static_cast<uint32_t>(bytes.size()));
    return value;
}

// The values of a ParamValues compound, in order.
inline std::vector<Orb::ParamValue> Entries(const Orb::Variant& compound)
{
    const Orb::ParamValues values(compound);
    std::vector<Orb::ParamValue> entries;
    for (uint32_t i = 0; i < values.GetCount(); ++i)
    {
        Orb::ParamValue entry;
        if (values.GetAt(i, entry) == 0)
            entries.push_back(entry);
    }
    return entries;
}

inline Orb::ParamValues MakeSet(const std::vector<Orb::ParamValue>& entries)
{
    Orb::ParamValues set;
    set.Set(entries.data(), static_cast<uint32_t>(entries.size()));
    return set;
}

} // namespace SimulatedDevices
