/*
 * Loads the device-control client library at run time, binds its exports and forwards each
 * operation to the matching export. Load resolves every export by name once, right after the
 * library opens. Each forwarding method goes through CallExport, which answers -1 for a null
 * pointer, so a missing library or export is never called. The destructor calls the release export
 * before unloading. When that export is absent, it hands the library to a list that lives for the
 * rest of the process instead of unloading it.
 */
#include "DeviceControl/Client/DeviceControlClientInterface.h"

#include "OrbFramework/System/Debug/DebugOutput.h"
#include "Platform/Kernel/ProcessPaths.h"

#include <mutex>
#include <ostream>
#include <vector>

namespace Orb
{

namespace
{

// The answer of every operation whose export is not bound. When the library did not open, Load
// leaves every pointer null, so that covers all of them.
constexpr int32_t kNotAvailable = -1;

// Passes the arguments unchanged to whichever export is given and returns its result; a null
// pointer returns -1 without any call.
template <class Function, class... Arguments> int32_t CallExport(Function function, Arguments... arguments)
{
    return function != nullptr ? function(arguments...) : kNotAvailable;
}

// Copies exactly GetLength bytes of the converted text, so the result does not depend on a
// terminator.
std::string ToUtf8(const WString& text)
{
    const NString converted(text);
    return std::string(converted.GetData(), converted.GetLength());
}

// Takes over a library that could not be told to stop calling back: it stays loaded until the process
// ends. The list is made on first use and never destroyed, so nothing unloads them at exit either.
void KeepLoaded(Platform::DynamicLibrary library)
{
    // The pointer is never deleted, so neither the mutex nor the kept libraries are destroyed at
    // exit. The lock lets destructors on different threads add entries at the same time, and the
    // local static is made once even under concurrent first calls.
    struct Kept
    {
        std::mutex lock;
        std::vector<Platform::DynamicLibrary> libraries;
    };
    static auto* kept = new Kept();
    std::lock_guard guard(kept->lock);
    kept->libraries.push_back(std::move(library));
}

} // namespace

std::string DeviceControlClientInterface::GetDefaultLibraryPath()
{
    return GetLibraryPathIn(Platform::GetExecutableFolder());
}

std::string DeviceControlClientInterface::GetLibraryPathIn(const std::string& folder)
{
    if (folder.empty())
        return {};
    const std::string file = Platform::LibraryFileName(kLibraryName);
    // A trailing slash is not doubled: "/app/" and "/app" both give "/app/" followed by the file
    // name.
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

DeviceControlClientInterface::DeviceControlClientInterface()
{
    Load(GetDefaultLibraryPath());
}

DeviceControlClientInterface::DeviceControlClientInterface(const WString& libraryPath)
{
    Load(ToUtf8(libraryPath));
}

DeviceControlClientInterface::~DeviceControlClientInterface()
{
    // A library that never opened has no exports bound and nothing to release.
    if (!mLibrary.IsOpen())
        return;
    if (mExports.releaseAll == nullptr)
    {
        // Without VLX_ReleaseAll nothing tells the library's threads to stop calling back: unloading its
        // code under them would crash the process, so the library stays loaded.
        DebugOutput::Get().GetCurrentNarrowStream()
            << "DeviceControlClient: VLX_ReleaseAll is missing; the library stays loaded" << std::endl;
        // The library moves into the process-lifetime list, where nothing ever closes it.
        KeepLoaded(std::move(mLibrary));
        return;
    }
    // Release comes before Close so that the library's threads have stopped calling back before
    // its code is unloaded.
    mExports.releaseAll();
    mLibrary.Close();
}

void DeviceControlClientInterface::Load(const std::string& path)
{
    // On failure no export is looked up, so every operation of this binding answers -1.
    if (!mLibrary.Open(path))
    {
        // The editor then works without a device, through MIDI alone; say why in the log.
        DebugOutput::Get().GetCurrentNarrowStream()
            << "DeviceControlClient: the library \"" << path
            << "\" was not loaded: " << mLibrary.GetLastError() << std::endl;
        return;
    }
    // Each export is looked up on its own. One that is not found leaves only its own pointer null:
    // that operation answers -1 and the others still work.
    mExports.findDevices = mLibrary.FindFunction<VLX_FindDevicesFunction>("VLX_FindDevices");
    mExports.findRemoteDevices =
        mLibrary.FindFunction<VLX_FindRemoteDevicesFunction>("VLX_FindRemoteDevices");
    mExports.connectDevice = mLibrary.FindFunction<VLX_ConnectDeviceFunction>("VLX_ConnectDevice");
    mExports.requestParamRanges =
        mLibrary.FindFunction<VLX_RequestParamRangesFunction>("VLX_RequestParamRanges");
    mExports.requestParamValues =
        mLibrary.FindFunction<VLX_RequestParamValuesFunction>("VLX_RequestParamValues");
    mExports.getParamRanges = mLibrary.FindFunction<VLX_GetParamRangesFunction>("VLX_GetParamRanges");
    mExports.getParamValues = mLibrary.FindFunction<VLX_GetParamValuesFunction>("VLX_GetParamValues");
    mExports.getParamValue = mLibrary.FindFunction<VLX_GetParamValueFunction>("VLX_GetParamValue");
    mExports.setParamValue = mLibrary.FindFunction<VLX_SetParamValueFunction>("VLX_SetParamValue");
    mExports.setParamValues = mLibrary.FindFunction<VLX_SetParamValuesFunction>("VLX_SetParamValues");
    mExports.disconnectDevice = mLibrary.FindFunction<VLX_DisconnectDeviceFunction>("VLX_DisconnectDevice");
    mExports.isDeviceConnected =
        mLibrary.FindFunction<VLX_IsDeviceConnectedFunction>("VLX_IsDeviceConnected");
    mExports.getDeviceInfo = mLibrary.FindFunction<VLX_GetDeviceInfoFunction>("VLX_GetDeviceInfo");
    mExports.releaseAll = mLibrary.FindFunction<VLX_ReleaseAllFunction>("VLX_ReleaseAll");
}

int32_t DeviceControlClientInterface::FindDevices(int32_t first, int32_t second, int32_t third)
{
    return CallExport(mExports.findDevices, first, second, third);
}

int32_t DeviceControlClientInterface::FindRemoteDevices(const void* filter, int32_t filterCount,
                                                        Variant* found, int32_t mode)
{
    return CallExport(mExports.findRemoteDevices, filter, filterCount, found, mode);
}

int32_t DeviceControlClientInterface::ConnectDevice(const Variant* device, VLX_DataCallback callback,
                                                    void* context)
{
    return CallExport(mExports.connectDevice, device, callback, context);
}

int32_t DeviceControlClientInterface::RequestParamRanges(const Variant* device, const ParamRanges* ranges)
{
    return CallExport(mExports.requestParamRanges, device, ranges);
}

int32_t DeviceControlClientInterface::RequestParamValues(const Variant* device,
                                                         const ParamDescriptors* descriptors)
{
    return CallExport(mExports.requestParamValues, device, descriptors);
}

int32_t DeviceControlClientInterface::RequestParamValue(const Variant* device,
                                                        const ParamDescriptor* descriptor)
{
    // Checked before the list is built, so a missing export answers -1 without building one. A
    // null descriptor sends an empty list.
    if (mExports.requestParamValues == nullptr)
        return kNotAvailable;
    ParamDescriptors descriptors;
    if (descriptor != nullptr)
        descriptors.Set(descriptor, 1);
    return mExports.requestParamValues(device, &descriptors);
}

int32_t DeviceControlClientInterface::GetParamRanges(const Variant* device, int32_t first, int32_t second)
{
    return CallExport(mExports.getParamRanges, device, first, second);
}

int32_t DeviceControlClientInterface::GetParamValues(const Variant* device, int32_t first, int32_t second)
{
    return CallExport(mExports.getParamValues, device, first, second);
}

int32_t DeviceControlClientInterface::GetParamValue(const Variant* device, const ParamDescriptor* descriptor,
                                                    Variant* value)
{
    return CallExport(mExports.getParamValue, device, descriptor, value);
}

int32_t DeviceControlClientInterface::SetParamValue(const Variant* device, const ParamDescriptor* descriptor,
                                                    const Variant* value)
{
    return CallExport(mExports.setParamValue, device, descriptor, value);
}

int32_t DeviceControlClientInterface::SetParamValues(const Variant* device, const ParamValues* values)
{
    return CallExport(mExports.setParamValues, device, values);
}

bool DeviceControlClientInterface::IsDeviceConnected(const Variant* device)
{
    // The export's 0 means connected. Any other answer, negative ones included, gives false, and
    // so does a missing export.
    return mExports.isDeviceConnected != nullptr && mExports.isDeviceConnected(device) == 0;
}

int32_t DeviceControlClientInterface::DisconnectDevice(const Variant* device)
{
    return CallExport(mExports.disconnectDevice, device);
}

int32_t DeviceControlClientInterface::GetDeviceInfo(const Variant* device, uint8_t* block)
{
    return CallExport(mExports.getDeviceInfo, device, block);
}

} // namespace Orb
