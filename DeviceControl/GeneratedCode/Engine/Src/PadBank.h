// One bank of eight pads, at offset 3 (bank 0) or 11 (bank 1).
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Pad.h"

#include "OrbFramework/Utilities/Storage/RCPtrArray.h"

class LPadBank : public IPadBank
{
public:
    using IPadBank::GetPad;

    static Orb::RCPtr<LPadBank> Create();

    // Numbers the children, then throws "Invalid FirstParamID" when the bank is not at one of its
    // offsets from the top module.
    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;
    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    Orb::Variant GetParamValue(const Orb::ParamDescriptor& descriptor) const override;
    // Child index (0 to 7); null for any other index.
    Orb::RCPtr<IPad> GetPad(int32_t index) override;
    // Fills the bank with new children.
    virtual void CreateChildren();

protected:
    LPadBank();
    ~LPadBank() override;

    IPad* HeldPad(int32_t index) override;

private:
    Orb::RCPtrArray<LPad> mPads;
};
