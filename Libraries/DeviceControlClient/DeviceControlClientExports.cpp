// The fourteen exports of the device-control client library and the extra test exports, all with C
// linkage. Every export refuses null pointers it needs with E_INVALIDARG instead of reading them.
#include "Libraries/DeviceControlClient/DeviceControlClientApi.h"
#include "Libraries/DeviceControlClient/DeviceControlClientTestApi.h"
#include "Libraries/DeviceControlClient/SimulatedDeviceService.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <type_traits>

// Gives each export default visibility, so the functions stay visible to the editor's binding even
// when the library is built with hidden symbol visibility (a GCC and Clang attribute).
#define VLX_EXPORT __attribute__((visibility("default")))

using DeviceControlClient::Export;
using DeviceControlClient::SimulatedDeviceService;

namespace
{

// Returns the single service instance after counting the call. Each public export calls this
// before checking its arguments, so a call refused with E_INVALIDARG for a null pointer still
// counts. For example, VLX_ConnectDevice(nullptr, ...) adds one to the ConnectDevice count and
// then returns E_INVALIDARG.
SimulatedDeviceService& Counted(Export which)
{
    SimulatedDeviceService& service = SimulatedDeviceService::Get();
    service.CountCall(which);
    return service;
}

} // namespace

extern "C"
{

    VLX_EXPORT int32_t VLX_FindDevices(int32_t, int32_t, int32_t)
    {
        // All three arguments are ignored; the result is whatever the service's FindDevices
        // returns.
        return Counted(Export::FindDevices).FindDevices();
    }

    VLX_EXPORT int32_t VLX_FindRemoteDevices(const void* filter, int32_t filterCount, Orb::Variant* found,
                                             int32_t mode)
    {
        SimulatedDeviceService& service = Counted(Export::FindRemoteDevices);
        // Only found is required. filter is passed on unchecked, since the API allows null when
        // filterCount is 0. The service takes the count before the pointer, the reverse of this
        // export's order.
        if (found == nullptr)
            return Orb::E_INVALIDARG;
        return service.FindRemoteDevices(filterCount, filter, *found, mode);
    }

    VLX_EXPORT int32_t VLX_ConnectDevice(const Orb::Variant* device, VLX_DataCallback callback, void* context)
    {
        SimulatedDeviceService& service = Counted(Export::ConnectDevice);
        // Only the device handle is checked; callback and context go to the service as given.
        if (device == nullptr)
            return Orb::E_INVALIDARG;
        return service.Connect(*device, callback, context);
    }

    VLX_EXPORT int32_t VLX_RequestParamRanges(const Orb::Variant* device, const Orb::ParamRanges* ranges)
    {
        SimulatedDeviceService& service = Counted(Export::RequestParamRanges);
        // Both the device handle and the range list must be present.
        if (device == nullptr || ranges == nullptr)
            return Orb::E_INVALIDARG;
        return service.RequestRanges(*device, *ranges);
    }

    VLX_EXPORT int32_t VLX_RequestParamValues(const Orb::Variant* device,
                                              const Orb::ParamDescriptors* descriptors)
    {
        SimulatedDeviceService& service = Counted(Export::RequestParamValues);
        if (device == nullptr || descriptors == nullptr)
            return Orb::E_INVALIDARG;
        return service.RequestValues(*device, *descriptors);
    }

    VLX_EXPORT int32_t VLX_GetParamRanges(const Orb::Variant* device, int32_t, int32_t)
    {
        SimulatedDeviceService& service = Counted(Export::GetParamRanges);
        if (device == nullptr)
            return Orb::E_INVALIDARG;
        // The two integer arguments are ignored; for a non-null device the answer is the service's
        // connection answer.
        return service.AnswerConnected(*device);
    }

    VLX_EXPORT int32_t VLX_GetParamValues(const Orb::Variant* device, int32_t, int32_t)
    {
        SimulatedDeviceService& service = Counted(Export::GetParamValues);
        if (device == nullptr)
            return Orb::E_INVALIDARG;
        // Same as VLX_GetParamRanges: the integers are ignored and the answer depends only on the
        // device.
        return service.AnswerConnected(*device);
    }

    VLX_EXPORT int32_t VLX_GetParamValue(const Orb::Variant* device, const Orb::ParamDescriptor* descriptor,
                                         Orb::Variant* value)
    {
        SimulatedDeviceService& service = Counted(Export::GetParamValue);
        // All three pointers are required; the service fills the caller's out-variant in place.
        if (device == nullptr || descriptor == nullptr || value == nullptr)
            return Orb::E_INVALIDARG;
        return service.GetValue(*device, *descriptor, *value);
    }

    VLX_EXPORT int32_t VLX_SetParamValue(const Orb::Variant* device, const Orb::ParamDescriptor* descriptor,
                                         const Orb::Variant* value)
    {
        SimulatedDeviceService& service = Counted(Export::SetParamValue);
        // All three pointers are required before the single write reaches the service.
        if (device == nullptr || descriptor == nullptr || value == nullptr)
            return Orb::E_INVALIDARG;
        return service.SetValue(*device, *descriptor, *value);
    }

    VLX_EXPORT int32_t VLX_SetParamValues(const Orb::Variant* device, const Orb::ParamValues* values)
    {
        SimulatedDeviceService& service = Counted(Export::SetParamValues);
        // The device handle and the value set must both be present.
        if (device == nullptr || values == nullptr)
            return Orb::E_INVALIDARG;
        return service.SetValues(*device, *values);
    }

    VLX_EXPORT int32_t VLX_DisconnectDevice(const Orb::Variant* device)
    {
        SimulatedDeviceService& service = Counted(Export::DisconnectDevice);
        // A null handle is refused here before any disconnect happens.
        if (device == nullptr)
            return Orb::E_INVALIDARG;
        return service.Disconnect(*device);
    }

    VLX_EXPORT int32_t VLX_IsDeviceConnected(const Orb::Variant* device)
    {
        SimulatedDeviceService& service = Counted(Export::IsDeviceConnected);
        // A null handle yields E_INVALIDARG, which is negative and therefore distinct from the 0
        // that means connected.
        if (device == nullptr)
            return Orb::E_INVALIDARG;
        return service.IsConnected(*device);
    }

#ifndef DEVICE_CONTROL_CLIENT_WITHOUT_GET_DEVICE_INFO
    // When DEVICE_CONTROL_CLIENT_WITHOUT_GET_DEVICE_INFO is defined, this export and its
    // static_assert are both left out. Only the device handle is checked; block goes to the
    // service as given.
    VLX_EXPORT int32_t VLX_GetDeviceInfo(const Orb::Variant* device, uint8_t* block)
    {
        SimulatedDeviceService& service = Counted(Export::GetDeviceInfo);
        if (device == nullptr)
            return Orb::E_INVALIDARG;
        return service.GetDeviceInfo(*device, block);
    }
#endif

#ifndef DEVICE_CONTROL_CLIENT_WITHOUT_RELEASE_ALL
    VLX_EXPORT int32_t VLX_ReleaseAll()
    {
        // Counted like the others; it takes no arguments, so it has nothing to refuse.
        return Counted(Export::ReleaseAll).ReleaseAll();
    }
#endif

    // ---- test controls ---------------------------------------------------------------------------------

    VLX_EXPORT int32_t VLXTest_Reset()
    {
        // The test exports call Get directly rather than Counted, so they never change the call
        // counts that VLXTest_GetCallCount reports.
        return SimulatedDeviceService::Get().Reset();
    }

    VLX_EXPORT int32_t VLXTest_AddDevice(const Orb::Variant* device)
    {
        // A null device yields E_INVALIDARG; otherwise the service's result for adding the device.
        return device == nullptr ? Orb::E_INVALIDARG : SimulatedDeviceService::Get().AddDevice(*device);
    }

    VLX_EXPORT int32_t VLXTest_RemoveDevice(const Orb::Variant* device)
    {
        return device == nullptr ? Orb::E_INVALIDARG : SimulatedDeviceService::Get().RemoveDevice(*device);
    }

    VLX_EXPORT int32_t VLXTest_SetFindResult(int32_t mode, int32_t result)
    {
        // mode and result are passed on unchecked.
        return SimulatedDeviceService::Get().SetFindResult(mode, result);
    }

    VLX_EXPORT int32_t VLXTest_SetConnectResult(const Orb::Variant* device, int32_t result)
    {
        return device == nullptr ? Orb::E_INVALIDARG
                                 : SimulatedDeviceService::Get().SetConnectResult(*device, result);
    }

    VLX_EXPORT int32_t VLXTest_SetDeviceInfo(const Orb::Variant* device, const uint8_t* block, int32_t result)
    {
        // Only the device handle is checked; block is passed on as given, together with the result
        // to simulate.
        return device == nullptr ? Orb::E_INVALIDARG
                                 : SimulatedDeviceService::Get().SetDeviceInfo(*device, block, result);
    }

    VLX_EXPORT int32_t VLXTest_SetWriteResult(const Orb::Variant* device, int32_t result)
    {
        return device == nullptr ? Orb::E_INVALIDARG
                                 : SimulatedDeviceService::Get().SetWriteResult(*device, result);
    }

    VLX_EXPORT int32_t VLXTest_StoreDeviceValue(const Orb::Variant* device,
                                                const Orb::ParamDescriptor* descriptor,
                                                const Orb::Variant* value)
    {
        // Stores a value on the simulated device without counting an export call.
        if (device == nullptr || descriptor == nullptr || value == nullptr)
            return Orb::E_INVALIDARG;
        return SimulatedDeviceService::Get().StoreDeviceValue(*device, *descriptor, *value);
    }

    VLX_EXPORT int32_t VLXTest_SendParamValues(const Orb::Variant* device, const Orb::ParamValues* values)
    {
        if (device == nullptr || values == nullptr)
            return Orb::E_INVALIDARG;
        // Pushes a set to the device's delivery path as if the device had sent it.
        return SimulatedDeviceService::Get().SendParamValues(*device, *values);
    }

    VLX_EXPORT int32_t VLXTest_WaitUntilDelivered(uint32_t timeoutMilliseconds)
    {
        // The result comes from the service's wait, bounded by timeoutMilliseconds.
        return SimulatedDeviceService::Get().WaitUntilDelivered(timeoutMilliseconds);
    }

    VLX_EXPORT int32_t VLXTest_GetCallCount(const char* exportName)
    {
        // A null name or an unknown name both give -1 rather than E_INVALIDARG, so -1 means no
        // such export. A found index is cast straight to Export.
        const int32_t index = exportName == nullptr ? -1 : DeviceControlClient::FindExport(exportName);
        if (index < 0)
            return -1;
        return SimulatedDeviceService::Get().GetCallCount(static_cast<Export>(index));
    }

    VLX_EXPORT int32_t VLXTest_GetWrittenValues(const Orb::Variant* device, Orb::Variant* values)
    {
        if (device == nullptr || values == nullptr)
            return Orb::E_INVALIDARG;
        // values is an out-variant that the service fills.
        return SimulatedDeviceService::Get().GetWrittenValues(*device, *values);
    }

    VLX_EXPORT int32_t VLXTest_GetRequests(const Orb::Variant* device, Orb::Variant* ranges,
                                           Orb::Variant* descriptors)
    {
        if (device == nullptr || ranges == nullptr || descriptors == nullptr)
            return Orb::E_INVALIDARG;
        // All three pointers are required; ranges and descriptors are both out-variants.
        return SimulatedDeviceService::Get().GetRequests(*device, *ranges, *descriptors);
    }

    VLX_EXPORT int32_t VLXTest_GetConnectionCount(const Orb::Variant* device)
    {
        return device == nullptr ? Orb::E_INVALIDARG
                                 : SimulatedDeviceService::Get().GetConnectionCount(*device);
    }

    VLX_EXPORT int32_t VLXTest_IsDeliveryThreadRunning()
    {
        // Maps the service's bool to 1 for running and 0 for stopped.
        return SimulatedDeviceService::Get().IsDeliveryThreadRunning() ? 1 : 0;
    }
}

// The definitions above must keep the types the editor binds them with.
static_assert(std::is_same_v<decltype(&VLX_FindDevices), VLX_FindDevicesFunction>);
static_assert(std::is_same_v<decltype(&VLX_FindRemoteDevices), VLX_FindRemoteDevicesFunction>);
static_assert(std::is_same_v<decltype(&VLX_ConnectDevice), VLX_ConnectDeviceFunction>);
static_assert(std::is_same_v<decltype(&VLX_RequestParamRanges), VLX_RequestParamRangesFunction>);
static_assert(std::is_same_v<decltype(&VLX_RequestParamValues), VLX_RequestParamValuesFunction>);
static_assert(std::is_same_v<decltype(&VLX_GetParamRanges), VLX_GetParamRangesFunction>);
static_assert(std::is_same_v<decltype(&VLX_GetParamValues), VLX_GetParamValuesFunction>);
static_assert(std::is_same_v<decltype(&VLX_GetParamValue), VLX_GetParamValueFunction>);
static_assert(std::is_same_v<decltype(&VLX_SetParamValue), VLX_SetParamValueFunction>);
static_assert(std::is_same_v<decltype(&VLX_SetParamValues), VLX_SetParamValuesFunction>);
static_assert(std::is_same_v<decltype(&VLX_DisconnectDevice), VLX_DisconnectDeviceFunction>);
static_assert(std::is_same_v<decltype(&VLX_IsDeviceConnected), VLX_IsDeviceConnectedFunction>);
#ifndef DEVICE_CONTROL_CLIENT_WITHOUT_GET_DEVICE_INFO
// Guarded by the same macro as the export, so the check disappears together with it.
static_assert(std::is_same_v<decltype(&VLX_GetDeviceInfo), VLX_GetDeviceInfoFunction>);
#endif
#ifndef DEVICE_CONTROL_CLIENT_WITHOUT_RELEASE_ALL
static_assert(std::is_same_v<decltype(&VLX_ReleaseAll), VLX_ReleaseAllFunction>);
#endif
// The test exports are checked against the function types from the test API header in the same
// way.
static_assert(std::is_same_v<decltype(&VLXTest_Reset), VLXTest_ResetFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_AddDevice), VLXTest_AddDeviceFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_RemoveDevice), VLXTest_RemoveDeviceFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_SetFindResult), VLXTest_SetFindResultFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_SetConnectResult), VLXTest_SetConnectResultFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_SetDeviceInfo), VLXTest_SetDeviceInfoFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_SetWriteResult), VLXTest_SetWriteResultFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_StoreDeviceValue), VLXTest_StoreDeviceValueFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_SendParamValues), VLXTest_SendParamValuesFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_WaitUntilDelivered), VLXTest_WaitUntilDeliveredFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_GetCallCount), VLXTest_GetCallCountFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_GetWrittenValues), VLXTest_GetWrittenValuesFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_GetRequests), VLXTest_GetRequestsFunction>);
static_assert(std::is_same_v<decltype(&VLXTest_GetConnectionCount), VLXTest_GetConnectionCountFunction>);
// Wrapped only for line length; it is the same check as the others.
static_assert(
    std::is_same_v<decltype(&VLXTest_IsDeliveryThreadRunning), VLXTest_IsDeliveryThreadRunningFunction>);
