// Extra exports of our device-control client library through which tests simulate devices: the list a
// remote search finds, what connecting and the information block answer, the values a device holds, and
// parameter sets the device sends, delivered on the library's own thread. The editor never calls them;
// tests find them with dlsym in the library the binding loaded.
//
// A device is known by its handle (any variant; equal handles are the same device). A simulated device
// answers a connect with 0, has an all-zero information block (result 0), accepts writes with 0 and
// holds the vendor name "Corvane" (-9) and the application name "Vantrel Rededaze Editor" (-10) until
// a test says otherwise.
#pragma once

#include "Libraries/DeviceControlClient/DeviceControlClientApi.h"

#include <cstdint>

extern "C"
{
    // Forgets every device, connection, queued set, request and call count, and stops the delivery thread
    // (waiting for a callback in progress). The default again: no device is found.
    typedef int32_t (*VLXTest_ResetFunction)();
    // A device that searches find from now on: 0, or 1 when it was already there.
    typedef int32_t (*VLXTest_AddDeviceFunction)(const Orb::Variant* device);
    // The device is unplugged: searches no longer find it and its connections end (without a callback
    // after this returns). 0, or 1 when it was unknown.
    typedef int32_t (*VLXTest_RemoveDeviceFunction)(const Orb::Variant* device);
    // What VLX_FindRemoteDevices answers in the given mode while it fills the list (default 0). A
    // negative result leaves the out-compound empty.
    typedef int32_t (*VLXTest_SetFindResultFunction)(int32_t mode, int32_t result);
    // What connecting to the device answers; below 0 the connection is refused.
    typedef int32_t (*VLXTest_SetConnectResultFunction)(const Orb::Variant* device, int32_t result);
    // The device's information block (VLX_DEVICE_INFO_SIZE bytes, null for zeros) and the result of
    // VLX_GetDeviceInfo.
    typedef int32_t (*VLXTest_SetDeviceInfoFunction)(const Orb::Variant* device, const uint8_t* block,
                                                     int32_t result);
    // What writing values to the device answers; below 0 the value is not taken.
    typedef int32_t (*VLXTest_SetWriteResultFunction)(const Orb::Variant* device, int32_t result);
    // Puts a value into the device's memory without sending it.
    typedef int32_t (*VLXTest_StoreDeviceValueFunction)(const Orb::Variant* device,
                                                        const Orb::ParamDescriptor* descriptor,
                                                        const Orb::Variant* value);
    // The device sends a parameter set: it is kept in the device's memory and queued for every
    // connection to the device, to be delivered in order on the library's thread. 0 when queued, 1 when
    // nobody is connected (nothing is delivered), -1 for an unknown device or a set that is not a
    // compound.
    typedef int32_t (*VLXTest_SendParamValuesFunction)(const Orb::Variant* device,
                                                       const Orb::ParamValues* values);
    // Waits until every queued set has been delivered and no callback runs: 0, or 258 after the time-out
    // in milliseconds.
    typedef int32_t (*VLXTest_WaitUntilDeliveredFunction)(uint32_t timeoutMilliseconds);
    // How often the export of that name ran since the last reset; -1 for a name that is not one of the
    // fourteen.
    typedef int32_t (*VLXTest_GetCallCountFunction)(const char* exportName);
    // Every value written to the device since the last reset, oldest first, as an Orb::ParamValues
    // compound; answers their number (-1 for an unknown device).
    typedef int32_t (*VLXTest_GetWrittenValuesFunction)(const Orb::Variant* device, Orb::Variant* values);
    // The ranges of every VLX_RequestParamRanges and the descriptors of every VLX_RequestParamValues for
    // the device, each request one item of the out-compound, oldest first. Answers the number of
    // requests of both kinds (-1 for an unknown device).
    typedef int32_t (*VLXTest_GetRequestsFunction)(const Orb::Variant* device, Orb::Variant* ranges,
                                                   Orb::Variant* descriptors);
    // Open connections to the device (-1 for an unknown device).
    typedef int32_t (*VLXTest_GetConnectionCountFunction)(const Orb::Variant* device);
    // 1 while the delivery thread exists, else 0.
    typedef int32_t (*VLXTest_IsDeliveryThreadRunningFunction)();
}
