// The binding of the maker's device-control client library, loaded at run time: each of the library's
// fourteen exports is one operation. The library finds, connects and talks to the controller on threads
// of its own; this binding only passes the calls through. When the library cannot be loaded, or an
// export is missing, that operation answers -1 without calling anything and the system runs without a
// device.
//
// The binding holds no lock: its one owner, the device-communication interface, serialises the use of
// the device handle and calls in with no lock held.
#pragma once

#include "Libraries/DeviceControlClient/DeviceControlClientApi.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "Platform/Kernel/DynamicLibrary.h"

#include <cstdint>
#include <string>

namespace Orb
{

class DeviceControlClientInterface
{
public:
    // The library's logical name; the platform's file name is derived from it.
    static constexpr const char* kLibraryName = "DeviceControlClient.dll";

    // Loads the library from the executable's folder (the path may be of any length). A missing
    // library is reported on the debug output.
    DeviceControlClientInterface();
    // Loads the library from the given path instead.
    explicit DeviceControlClientInterface(const WString& libraryPath);
    // When the library is loaded: VLX_ReleaseAll, so that no callback runs any more, then unloads it.
    virtual ~DeviceControlClientInterface();

    DeviceControlClientInterface(const DeviceControlClientInterface&) = delete;
    DeviceControlClientInterface& operator=(const DeviceControlClientInterface&) = delete;

    virtual int32_t FindDevices(int32_t first, int32_t second, int32_t third);
    // found: one device handle per item; mode VLX_FIND_CACHED or VLX_FIND_FULL.
    virtual int32_t FindRemoteDevices(const void* filter, int32_t filterCount, Variant* found, int32_t mode);
    virtual int32_t ConnectDevice(const Variant* device, VLX_DataCallback callback, void* context);
    virtual int32_t RequestParamRanges(const Variant* device, const ParamRanges* ranges);
    virtual int32_t RequestParamValues(const Variant* device, const ParamDescriptors* descriptors);
    // The one descriptor as a one-entry list, through VLX_RequestParamValues.
    virtual int32_t RequestParamValue(const Variant* device, const ParamDescriptor* descriptor);
    virtual int32_t GetParamRanges(const Variant* device, int32_t first, int32_t second);
    virtual int32_t GetParamValues(const Variant* device, int32_t first, int32_t second);
    virtual int32_t GetParamValue(const Variant* device, const ParamDescriptor* descriptor, Variant* value);
    virtual int32_t SetParamValue(const Variant* device, const ParamDescriptor* descriptor,
                                  const Variant* value);
    virtual int32_t SetParamValues(const Variant* device, const ParamValues* values);
    // True exactly when the export answers 0; false without the export.
    virtual bool IsDeviceConnected(const Variant* device);
    virtual int32_t DisconnectDevice(const Variant* device);
    // block: VLX_DEVICE_INFO_SIZE bytes.
    virtual int32_t GetDeviceInfo(const Variant* device, uint8_t* block);

    bool IsLoaded() const { return mLibrary.IsOpen(); }
    // Where the library is looked for when no path is given: the executable's folder.
    static std::string GetDefaultLibraryPath();
    // The library's full path in the folder; empty when the folder is unknown (empty), never a bare
    // name that the system's library search would resolve from elsewhere.
    static std::string GetLibraryPathIn(const std::string& folder);

private:
    struct Exports
    {
        VLX_FindDevicesFunction findDevices = nullptr;
        VLX_FindRemoteDevicesFunction findRemoteDevices = nullptr;
        VLX_ConnectDeviceFunction connectDevice = nullptr;
        VLX_RequestParamRangesFunction requestParamRanges = nullptr;
        VLX_RequestParamValuesFunction requestParamValues = nullptr;
        VLX_GetParamRangesFunction getParamRanges = nullptr;
        VLX_GetParamValuesFunction getParamValues = nullptr;
        VLX_GetParamValueFunction getParamValue = nullptr;
        VLX_SetParamValueFunction setParamValue = nullptr;
        VLX_SetParamValuesFunction setParamValues = nullptr;
        VLX_DisconnectDeviceFunction disconnectDevice = nullptr;
        VLX_IsDeviceConnectedFunction isDeviceConnected = nullptr;
        VLX_GetDeviceInfoFunction getDeviceInfo = nullptr;
        VLX_ReleaseAllFunction releaseAll = nullptr;
    };

    void Load(const std::string& path);

    Platform::DynamicLibrary mLibrary;
    Exports mExports;
};

} // namespace Orb
