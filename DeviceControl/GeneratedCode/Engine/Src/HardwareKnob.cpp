/*
 * Builds the leaf for one knob. Numbering accepts only ids in the knob bank's range from the top,
 * and reads and writes take the shared leaf and forwarding paths up to the root. The default is a
 * three-byte value that starts with the knob's index in its bank.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/HardwareKnob.h"

#include "OrbFramework/objectbase/Exception.h"

Orb::RCPtr<LHardwareKnob> LHardwareKnob::Create()
{
    Orb::RCPtr<LHardwareKnob> module(new LHardwareKnob());
    module->CreateChildren();
    return module;
}

LHardwareKnob::LHardwareKnob()
{
    SetSpecialParamTranslator(std::make_unique<LSpecialParamTranslator>(*this));
}

LHardwareKnob::~LHardwareKnob() = default;

void LHardwareKnob::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    IHardwareKnob::SetFirstParamID(parent, firstParamId, index);
    const int64_t offset = GetOffsetFromTop();
    // The range is half open: with the bank at 19 and eight knobs, offsets 19 to 26 pass and 27
    // throws, after the values were stored.
    if (!(offset >= ParameterIds::KnobBankOffset &&
          offset < ParameterIds::KnobBankOffset + ParameterIds::KnobCount))
        ORB_THROW_LOGIC_ERROR("Invalid FirstParamID");
}

int32_t LHardwareKnob::SetParamValueLocal(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value,
                                          bool localOnly)
{
    return SetLeafParamValueLocal(descriptor, value, localOnly);
}

Orb::Variant LHardwareKnob::GetParamValueLocal(const Orb::ParamDescriptor& descriptor) const
{
    if (descriptor.id != GetFirstParamID())
        ORB_THROW_LOGIC_ERROR();
    return IHardwareKnob::GetParamValueLocal(descriptor);
}

int32_t LHardwareKnob::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return ForwardSetParamValue(descriptor, value);
}

Orb::Variant LHardwareKnob::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return ForwardGetParamValue(descriptor);
}

Orb::Variant LHardwareKnob::GetParamValueDefault(int32_t parameterId) const
{
    if (parameterId != GetFirstParamID())
        ORB_THROW_LOGIC_ERROR();
    // The index is cut to one byte; knob 3 of the bank gives the bytes 03 00 7F, built fresh on
    // each call.
    const uint8_t bytes[] = {static_cast<uint8_t>(GetIndex()), 0x00, 0x7F};
    Orb::Variant value;
    value.SetBytes(bytes, sizeof(bytes));
    return value;
}

void LHardwareKnob::CreateChildren() {}
