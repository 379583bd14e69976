/*
 * Builds the bank container that holds the knobs and hands each out by index, with a reference or
 * as a plain pointer. Numbering is accepted only at the knob bank's single offset, and writes and
 * reads pass up through the parent.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/KnobBank.h"

#include "OrbFramework/objectbase/Exception.h"

Orb::RCPtr<LKnobBank> LKnobBank::Create()
{
    Orb::RCPtr<LKnobBank> module(new LKnobBank());
    module->CreateChildren();
    return module;
}

LKnobBank::LKnobBank()
{
    SetSpecialParamTranslator(std::make_unique<LSpecialParamTranslator>(*this));
}

LKnobBank::~LKnobBank() = default;

void LKnobBank::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    IKnobBank::SetFirstParamID(parent, firstParamId, index);
    const int64_t offset = GetOffsetFromTop();
    if (!(offset == ParameterIds::KnobBankOffset))
        ORB_THROW_LOGIC_ERROR("Invalid FirstParamID");
}

int32_t LKnobBank::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return ForwardSetParamValue(descriptor, value);
}

Orb::Variant LKnobBank::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return ForwardGetParamValue(descriptor);
}

Orb::RCPtr<IHardwareKnob> LKnobBank::GetKnob(int32_t index)
{
    // Index 8 or -1 falls outside the filled array and gives a null pointer rather than an
    // out-of-range access.
    if (index < 0 || static_cast<uint32_t>(index) >= mKnobs.GetCount())
        return Orb::RCPtr<IHardwareKnob>();
    return mKnobs.GetAt(static_cast<uint32_t>(index));
}

IHardwareKnob* LKnobBank::HeldKnob(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= mKnobs.GetCount())
        return nullptr;
    return mKnobs.GetAt(static_cast<uint32_t>(index)).Get();
}

void LKnobBank::CreateChildren()
{
    // The array is sized to KnobCount and every slot gets a fresh knob; the knobs are numbered
    // only when the bank's SetFirstParamID runs.
    mKnobs.SetCount(ParameterIds::KnobCount);
    for (uint32_t i = 0; i < mKnobs.GetCount(); ++i)
        mKnobs.GetAt(i) = LHardwareKnob::Create();
}
