/*
 * Builds the controller's container: creation fills the communication types, transport, pad banks
 * and knob bank. The getters hand children out with a reference, and the Held variants as plain
 * pointers for walks by a holder of the tree. The base SetFirstParamID numbers the children, and
 * this class then insists the device sits at offset 0.
 */
#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"

#include "OrbFramework/objectbase/Exception.h"

namespace
{

template <class Interface, class Module>
Orb::RCPtr<Interface> ChildAt(const Orb::RCPtrArray<Module>& children, int32_t index)
{
    // A negative index or one at or past the count, such as 2 for the two pad banks, gives a null
    // pointer instead of reaching into the array.
    if (index < 0 || static_cast<uint32_t>(index) >= children.GetCount())
        return Orb::RCPtr<Interface>();
    return children.GetAt(static_cast<uint32_t>(index));
}

template <class Module> Module* HeldAt(const Orb::RCPtrArray<Module>& children, int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= children.GetCount())
        return nullptr;
    // No reference is taken: the pointer stays valid only while the array keeps the child.
    return children.GetAt(static_cast<uint32_t>(index)).Get();
}

template <class Module> void Fill(Orb::RCPtrArray<Module>& children, int32_t count)
{
    children.SetCount(static_cast<uint32_t>(count));
    for (uint32_t i = 0; i < children.GetCount(); ++i)
        children.GetAt(i) = Module::Create();
}

} // namespace

Orb::RCPtr<LDevice> LDevice::Create()
{
    Orb::RCPtr<LDevice> module(new LDevice());
    module->CreateChildren();
    return module;
}

LDevice::LDevice()
{
    SetSpecialParamTranslator(std::make_unique<LSpecialParamTranslator>(*this));
}

LDevice::~LDevice() = default;

void LDevice::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    IDevice::SetFirstParamID(parent, firstParamId, index);
    // The base call has already numbered and checked every child, so a bad child offset throws
    // before this check does.
    if (GetOffsetFromTop() != 0)
        ORB_THROW_LOGIC_ERROR("Invalid FirstParamID");
}

int32_t LDevice::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return ForwardSetParamValue(descriptor, value);
}

Orb::Variant LDevice::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return ForwardGetParamValue(descriptor);
}

Orb::RCPtr<ICommunicationType> LDevice::GetCommunicationType(int32_t index)
{
    return ChildAt<ICommunicationType>(mCommunicationTypes, index);
}

Orb::RCPtr<ITransport> LDevice::GetTransport()
{
    return mTransport;
}

Orb::RCPtr<IPadBank> LDevice::GetPadBank(int32_t index)
{
    return ChildAt<IPadBank>(mPadBanks, index);
}

Orb::RCPtr<IKnobBank> LDevice::GetKnobBank()
{
    return mKnobBank;
}

ICommunicationType* LDevice::HeldCommunicationType(int32_t index)
{
    return HeldAt(mCommunicationTypes, index);
}

ITransport* LDevice::HeldTransport()
{
    return mTransport.Get();
}

IPadBank* LDevice::HeldPadBank(int32_t index)
{
    return HeldAt(mPadBanks, index);
}

IKnobBank* LDevice::HeldKnobBank()
{
    return mKnobBank.Get();
}

void LDevice::CreateChildren()
{
    // Until this runs, the arrays are empty and the transport and knob bank are null, so numbering
    // needs it first; Create calls it.
    Fill(mCommunicationTypes, ParameterIds::CommunicationTypeCount);
    mTransport = LTransport::Create();
    Fill(mPadBanks, ParameterIds::PadBankCount);
    mKnobBank = LKnobBank::Create();
}
