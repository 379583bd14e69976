// The bank of eight knobs, at offset 19.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/HardwareKnob.h"

#include "OrbFramework/Utilities/Storage/RCPtrArray.h"

class LKnobBank : public IKnobBank
{
public:
    using IKnobBank::GetKnob;

    static Orb::RCPtr<LKnobBank> Create();

    // Numbers the children, then throws "Invalid FirstParamID" when the bank is not at one of its
    // offsets from the top module.
    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;
    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    Orb::Variant GetParamValue(const Orb::ParamDescriptor& descriptor) const override;
    // Child index (0 to 7); null for any other index.
    Orb::RCPtr<IHardwareKnob> GetKnob(int32_t index) override;
    // Fills the bank with new children.
    virtual void CreateChildren();

protected:
    LKnobBank();
    ~LKnobBank() override;

    IHardwareKnob* HeldKnob(int32_t index) override;

private:
    Orb::RCPtrArray<LHardwareKnob> mKnobs;
};
