/*
 * Builds the pad bank container: creation fills it with pads, and GetPad and HeldPad hand them out
 * by index. Numbering accepts the bank only at the first pad bank offset or one bank further on,
 * and writes and reads pass up through the parent.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/PadBank.h"

#include "OrbFramework/objectbase/Exception.h"

Orb::RCPtr<LPadBank> LPadBank::Create()
{
    Orb::RCPtr<LPadBank> module(new LPadBank());
    module->CreateChildren();
    return module;
}

LPadBank::LPadBank()
{
    SetSpecialParamTranslator(std::make_unique<LSpecialParamTranslator>(*this));
}

LPadBank::~LPadBank() = default;

void LPadBank::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    IPadBank::SetFirstParamID(parent, firstParamId, index);
    const int64_t offset = GetOffsetFromTop();
    // Only the two bank starts pass, 3 and 11 for the layout the device lists; an offset inside a
    // bank, such as 4, throws after the pads were numbered.
    if (!(offset == ParameterIds::PadBankOffset ||
          offset == ParameterIds::PadBankOffset + ParameterIds::PadsPerBank))
        ORB_THROW_LOGIC_ERROR("Invalid FirstParamID");
}

int32_t LPadBank::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return ForwardSetParamValue(descriptor, value);
}

Orb::Variant LPadBank::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return ForwardGetParamValue(descriptor);
}

Orb::RCPtr<IPad> LPadBank::GetPad(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= mPads.GetCount())
        return Orb::RCPtr<IPad>();
    return mPads.GetAt(static_cast<uint32_t>(index));
}

IPad* LPadBank::HeldPad(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= mPads.GetCount())
        return nullptr;
    return mPads.GetAt(static_cast<uint32_t>(index)).Get();
}

void LPadBank::CreateChildren()
{
    mPads.SetCount(ParameterIds::PadsPerBank);
    for (uint32_t i = 0; i < mPads.GetCount(); ++i)
        mPads.GetAt(i) = LPad::Create();
}
