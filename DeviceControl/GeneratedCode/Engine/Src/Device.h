// The controller: its two communication types, the transport, two pad banks and the knob bank, which
// together own the program's 27 parameters from the device's first id on.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/CommunicationType.h"
#include "DeviceControl/GeneratedCode/Engine/Src/KnobBank.h"
#include "DeviceControl/GeneratedCode/Engine/Src/PadBank.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Transport.h"

#include "OrbFramework/Utilities/Storage/RCPtrArray.h"

class LDevice : public IDevice
{
public:
    using IDevice::GetCommunicationType;
    using IDevice::GetKnobBank;
    using IDevice::GetPadBank;
    using IDevice::GetTransport;

    static Orb::RCPtr<LDevice> Create();

    // Numbers the children, then throws "Invalid FirstParamID" unless the device is the top of the
    // numbering (offset 0).
    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;
    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    Orb::Variant GetParamValue(const Orb::ParamDescriptor& descriptor) const override;
    // Index 0 or 1; null for any other index.
    Orb::RCPtr<ICommunicationType> GetCommunicationType(int32_t index) override;
    Orb::RCPtr<ITransport> GetTransport() override;
    // Index 0 or 1; null for any other index.
    Orb::RCPtr<IPadBank> GetPadBank(int32_t index) override;
    Orb::RCPtr<IKnobBank> GetKnobBank() override;
    // Builds the children: communication types, transport, pad banks, knob bank, in that order.
    virtual void CreateChildren();

protected:
    LDevice();
    ~LDevice() override;

    ICommunicationType* HeldCommunicationType(int32_t index) override;
    ITransport* HeldTransport() override;
    IPadBank* HeldPadBank(int32_t index) override;
    IKnobBank* HeldKnobBank() override;

private:
    Orb::RCPtrArray<LCommunicationType> mCommunicationTypes;
    Orb::RCPtr<LTransport> mTransport;
    Orb::RCPtrArray<LPadBank> mPadBanks;
    Orb::RCPtr<LKnobBank> mKnobBank;
};
