// One MIDI channel setting of the controller: two bytes, at offset 0 for communication type 0 and 1 for
// communication type 1. Both default to 00 02.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"

class LCommunicationType : public ICommunicationType
{
public:
    static Orb::RCPtr<LCommunicationType> Create();

    // Stores the three values, then throws "Invalid FirstParamID" when the id is not one of this
    // module's offsets from the top module.
    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;
    int32_t SetParamValueLocal(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value,
                               bool localOnly) override;
    // The stored value of the own id; any other id is a logic error.
    Orb::Variant GetParamValueLocal(const Orb::ParamDescriptor& descriptor) const override;
    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    Orb::Variant GetParamValue(const Orb::ParamDescriptor& descriptor) const override;
    // A fresh byte array with the default of the own id; any other id is a logic error.
    Orb::Variant GetParamValueDefault(int32_t parameterId) const override;
    // A leaf has no children.
    virtual void CreateChildren();

protected:
    LCommunicationType();
    ~LCommunicationType() override;
};
