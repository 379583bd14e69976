// The C interface of the device-control client library: the fourteen exports, their argument types and
// the data callback, fixed once for the library and for the editor's binding to it.
//
// Values cross as pointers to the framework's variants: a device handle is an Orb::Variant, lists are
// the compound collections Orb::ParamDescriptors, Orb::ParamValues and Orb::ParamRanges. The library is
// therefore built with the same compiler and the same framework headers as the editor. An out-variant
// belongs to the caller: the library fills it through the variant's own setters, so its block comes from
// the caller's allocator and the caller frees it. Every result is a signed 32-bit code, below 0 failure.
#pragma once

#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptors.h"
#include "OrbFramework/Utilities/Storage/ParamRanges.h"
#include "OrbFramework/Utilities/Storage/ParamValues.h"
#include "OrbFramework/Utilities/Storage/Variant.h"

#include <cstdint>

// The device-information block that VLX_GetDeviceInfo fills.
inline constexpr uint32_t VLX_DEVICE_INFO_SIZE = 256;
// Byte of the block that is non-zero when the device is to be watched while connected (reconnected when
// it comes back).
inline constexpr uint32_t VLX_DEVICE_INFO_WATCH_OFFSET = 252;

// VLX_FindRemoteDevices modes: 0 waits for nothing and reports the list as last seen; 1 makes a full
// search. Both fill the out-compound with one device handle per item.
inline constexpr int32_t VLX_FIND_CACHED = 0;
inline constexpr int32_t VLX_FIND_FULL = 1;

extern "C"
{
    // Received parameter values of a connected device. Called on one of the library's own threads with
    // the context given to VLX_ConnectDevice; reserved is 0. The set belongs to the library and lives
    // only for the call. No call starts after VLX_DisconnectDevice (for that device) or VLX_ReleaseAll
    // has returned, and both wait for a call in progress unless they are called from inside it.
    typedef void (*VLX_DataCallback)(void* context, int32_t reserved, const Orb::ParamValues* values);

    typedef int32_t (*VLX_FindDevicesFunction)(int32_t first, int32_t second, int32_t third);
    // filter: filterCount 16-byte class identifiers (may be null when filterCount is 0).
    typedef int32_t (*VLX_FindRemoteDevicesFunction)(const void* filter, int32_t filterCount,
                                                     Orb::Variant* found, int32_t mode);
    typedef int32_t (*VLX_ConnectDeviceFunction)(const Orb::Variant* device, VLX_DataCallback callback,
                                                 void* context);
    typedef int32_t (*VLX_RequestParamRangesFunction)(const Orb::Variant* device,
                                                      const Orb::ParamRanges* ranges);
    typedef int32_t (*VLX_RequestParamValuesFunction)(const Orb::Variant* device,
                                                      const Orb::ParamDescriptors* descriptors);
    typedef int32_t (*VLX_GetParamRangesFunction)(const Orb::Variant* device, int32_t first, int32_t second);
    typedef int32_t (*VLX_GetParamValuesFunction)(const Orb::Variant* device, int32_t first, int32_t second);
    typedef int32_t (*VLX_GetParamValueFunction)(const Orb::Variant* device,
                                                 const Orb::ParamDescriptor* descriptor, Orb::Variant* value);
    typedef int32_t (*VLX_SetParamValueFunction)(const Orb::Variant* device,
                                                 const Orb::ParamDescriptor* descriptor,
                                                 const Orb::Variant* value);
    typedef int32_t (*VLX_SetParamValuesFunction)(const Orb::Variant* device, const Orb::ParamValues* values);
    typedef int32_t (*VLX_DisconnectDeviceFunction)(const Orb::Variant* device);
    // 0 exactly when the device is connected.
    typedef int32_t (*VLX_IsDeviceConnectedFunction)(const Orb::Variant* device);
    // block: VLX_DEVICE_INFO_SIZE bytes.
    typedef int32_t (*VLX_GetDeviceInfoFunction)(const Orb::Variant* device, uint8_t* block);
    typedef int32_t (*VLX_ReleaseAllFunction)();
}
