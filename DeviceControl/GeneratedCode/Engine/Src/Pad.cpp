/*
 * Builds the leaf for one pad. Numbering accepts an id anywhere in the span of both pad banks, and
 * reads and writes go through the shared leaf and forwarding paths. The default is derived from
 * the pad's position across the banks.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/Pad.h"

#include "OrbFramework/objectbase/Exception.h"

Orb::RCPtr<LPad> LPad::Create()
{
    Orb::RCPtr<LPad> module(new LPad());
    module->CreateChildren();
    return module;
}

LPad::LPad()
{
    SetSpecialParamTranslator(std::make_unique<LSpecialParamTranslator>(*this));
}

LPad::~LPad() = default;

void LPad::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    IPad::SetFirstParamID(parent, firstParamId, index);
    const int64_t offset = GetOffsetFromTop();
    // One check covers both banks, so a pad passes under either bank; with banks at 3 and 11 of
    // eight pads, offsets 3 to 18 pass.
    if (!(offset >= ParameterIds::PadBankOffset &&
          offset < ParameterIds::PadBankOffset + ParameterIds::PadBankCount * ParameterIds::PadsPerBank))
        ORB_THROW_LOGIC_ERROR("Invalid FirstParamID");
}

int32_t LPad::SetParamValueLocal(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value,
                                 bool localOnly)
{
    return SetLeafParamValueLocal(descriptor, value, localOnly);
}

Orb::Variant LPad::GetParamValueLocal(const Orb::ParamDescriptor& descriptor) const
{
    if (descriptor.id != GetFirstParamID())
        ORB_THROW_LOGIC_ERROR();
    return IPad::GetParamValueLocal(descriptor);
}

int32_t LPad::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return ForwardSetParamValue(descriptor, value);
}

Orb::Variant LPad::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return ForwardGetParamValue(descriptor);
}

Orb::Variant LPad::GetParamValueDefault(int32_t parameterId) const
{
    if (parameterId != GetFirstParamID())
        ORB_THROW_LOGIC_ERROR();
    const LParameterizedModule* bank = GetParent();
    // Pad 5 of bank 0 gives number 5 and the bytes 29 05 05 00; without a parent the bank counts
    // as 0.
    const int32_t number = (bank != nullptr ? bank->GetIndex() : 0) * ParameterIds::PadsPerBank + GetIndex();
    const uint8_t bytes[] = {static_cast<uint8_t>(0x24 + number), static_cast<uint8_t>(number),
                             static_cast<uint8_t>(number), 0x00};
    Orb::Variant value;
    value.SetBytes(bytes, sizeof(bytes));
    return value;
}

void LPad::CreateChildren() {}
