// Where the device-communication interface hands the parameter sets it received: the root module's
// receiver part. Called on the interface's delivery thread with the delivery lock held (and, for the
// connection event, on the writing thread with the interface's main lock held).
#pragma once

#include "OrbFramework/Utilities/Storage/ParamValues.h"

#include <cstdint>

class DeviceCommunicationReceiver
{
public:
    virtual void OnParamValues(const Orb::ParamValues& values) = 0;
    virtual int32_t OnReceiverQuery(int32_t first, int32_t second, int32_t third) = 0;

protected:
    ~DeviceCommunicationReceiver() = default;
};
