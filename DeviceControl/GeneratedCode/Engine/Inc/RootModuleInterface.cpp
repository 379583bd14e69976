/*
 * Numbers the controller's module tree and routes parameter ids through it. SetFirstParamID flows
 * down from the root: the device shares the root's first id, its children take fixed offsets from
 * it, and each bank gives its pads or knobs consecutive ids. FindModule walks the same offsets
 * back down to the leaf owning an id, and answers null outside a module's range or for an absent
 * child. Writes and reads climb the other way, each module handing them to its parent until one
 * answers. A thread-local scope marks a tree as held, and while it is set, forwarding skips taking
 * a reference per call.
 */
#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"

#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <utility>

namespace
{

// id - first as the unsigned offset the lookups compare (ids below the first wrap to large offsets).
uint32_t OffsetOf(int32_t parameterId, int32_t firstParamId)
{
    // One unsigned compare then rejects both ends: with first 100, id 99 gives 0xFFFFFFFF and id
    // 127 gives 27, and both fail a check against a count of 27.
    return static_cast<uint32_t>(parameterId) - static_cast<uint32_t>(firstParamId);
}

LParameterizedModule* OwnerIn(LParameterizedModule* child, int32_t parameterId)
{
    // An absent child gives null, the same answer as an id out of range.
    return child != nullptr ? child->FindModule(parameterId) : nullptr;
}

} // namespace

// ---- LSpecialParamTranslator ------------------------------------------------------------------------

int32_t LSpecialParamTranslator::Translate(const Orb::ParamDescriptor&,
                                           Orb::ParamDescriptor& translated) const
{
    // Whatever it fills in, this answers -1, so SetSpecialParamValue returns 1 for a module using
    // this translator.
    translated.id = mModule.GetFirstParamID() - 1;
    translated.qualifier.Clear();
    return -1;
}

// ---- LParameterizedModule ---------------------------------------------------------------------------

LParameterizedModule::~LParameterizedModule() = default;

// Only records this module's place; the container overrides call this first, then number their own
// children.
void LParameterizedModule::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    mParent = parent;
    mFirstParamID = firstParamId;
    mIndex = index;
}

Orb::ConstRCPtr<LParameterizedModule> LParameterizedModule::GetModule(int32_t parameterId) const
{
    // The const overload calls the non-const one; the returned reference keeps the found module
    // alive for the caller.
    return const_cast<LParameterizedModule*>(this)->GetModule(parameterId);
}

Orb::RCPtr<LParameterizedModule> LParameterizedModule::GetModule(int32_t parameterId)
{
    return Orb::RCPtr<LParameterizedModule>(FindModule(parameterId));
}

// A leaf owns every id routed to it; the containers below override this with range checks.
LParameterizedModule* LParameterizedModule::FindModule(int32_t)
{
    return this;
}

int32_t LParameterizedModule::SetParamValueLocal(const Orb::ParamDescriptor& descriptor,
                                                 const Orb::Variant& value, bool)
{
    // Only leaves write locally, and a container throws here. The write then goes to the parent,
    // and a module without one answers -1.
    if (!IsLeaf())
        ORB_THROW_LOGIC_ERROR();
    return mParent != nullptr ? mParent->SetParamValue(descriptor, value) : -1;
}

Orb::Variant LParameterizedModule::GetParamValueLocal(const Orb::ParamDescriptor& descriptor) const
{
    if (!IsLeaf())
        ORB_THROW_LOGIC_ERROR();
    return mParent != nullptr ? mParent->GetParamValue(descriptor) : Orb::Variant();
}

// Plain modules forward to their parent, so the chain ends at the top module: -1 for writes, an
// empty Variant for reads, E_FAIL for stores.
int32_t LParameterizedModule::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return mParent != nullptr ? mParent->SetParamValue(descriptor, value) : -1;
}

Orb::Variant LParameterizedModule::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return mParent != nullptr ? mParent->GetParamValue(descriptor) : Orb::Variant();
}

Orb::Variant LParameterizedModule::GetParamValueDefault(int32_t) const
{
    return Orb::Variant();
}

void LParameterizedModule::NotifyConnected() {}

void LParameterizedModule::NotifyTree() {}

int32_t LParameterizedModule::QueryParamFlag(int32_t) const
{
    // Every id answers 1 unless a module overrides this.
    return 1;
}

void LParameterizedModule::RelayUpFirst(int32_t first, int32_t second, int32_t third, int32_t fourth)
{
    // Starts at the parent's RelayUp, which keeps climbing until an override handles it or the top
    // is passed silently.
    if (mParent != nullptr)
        mParent->RelayUp(first, second, third, fourth);
}

void LParameterizedModule::RelayUp(int32_t first, int32_t second, int32_t third, int32_t fourth)
{
    if (mParent != nullptr)
        mParent->RelayUp(first, second, third, fourth);
}

int32_t LParameterizedModule::StoreParamValue(const Orb::ParamDescriptor& descriptor,
                                              const Orb::Variant& value)
{
    return mParent != nullptr ? mParent->StoreParamValue(descriptor, value) : Orb::E_FAIL;
}

Orb::Variant LParameterizedModule::GetStoredParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return mParent != nullptr ? mParent->GetStoredParamValue(descriptor) : Orb::Variant();
}

LParameterizedModule* LParameterizedModule::GetTopModule() const
{
    const LParameterizedModule* module = this;
    // Climbs to the module without a parent; a module never attached is its own top.
    while (module->mParent != nullptr)
        module = module->mParent;
    return const_cast<LParameterizedModule*>(module);
}

int64_t LParameterizedModule::GetOffsetFromTop() const
{
    // The subtraction is done in int64, so two int32 ids cannot overflow it. With top 100 and pad
    // bank 1 at 111, the result is 11.
    return static_cast<int64_t>(mFirstParamID) - GetTopModule()->GetFirstParamID();
}

void LParameterizedModule::SetSpecialParamTranslator(std::unique_ptr<LSpecialParamTranslator> translator)
{
    mSpecialParamTranslator = std::move(translator);
}

int32_t LParameterizedModule::SetSpecialParamValue(const Orb::ParamDescriptor& descriptor,
                                                   const Orb::Variant& value, bool localOnly)
{
    // Only ids -256 to -129 are taken; any other id answers -1 and nothing is sent.
    if (!ParameterIds::IsSpecial(descriptor.id))
        return -1;
    if (!localOnly)
    {
        // A reference to the root for the call: the send must not outlive the tree.
        const Orb::RCPtr<LRootModule> root(dynamic_cast<LRootModule*>(GetTopModule()));
        // The cast gives null when the top is not an LRootModule, and then nothing goes to the
        // device. The interface's answer never changes this method's result.
        if (root)
        {
            const Orb::RCPtr<LDeviceCommunicationInterface> link = root->GetDeviceCommunicationInterface();
            if (link)
                link->SetParamValue(descriptor, value);
        }
    }
    Orb::ParamDescriptor translated;
    // No translator, or a negative translation, ends with 1: the value was only sent.
    if (mSpecialParamTranslator == nullptr || mSpecialParamTranslator->Translate(descriptor, translated) < 0)
        return 1;
    // A translated id addresses one of the module's own parameters: write it as the module's own.
    return SetParamValueLocal(translated, value, localOnly);
}

namespace
{

// The top module of the tree the thread's innermost LHeldTreeScope declares held, or null.
thread_local const LParameterizedModule* tHeldTreeTop = nullptr;

} // namespace

// Keeps the previous top, so nested scopes restore it on exit. Being thread_local, a scope never
// affects other threads.
LParameterizedModule::LHeldTreeScope::LHeldTreeScope(const LParameterizedModule* top)
    : mPrevious(std::exchange(tHeldTreeTop, top))
{
}

LParameterizedModule::LHeldTreeScope::~LHeldTreeScope()
{
    tHeldTreeTop = mPrevious;
}

bool LParameterizedModule::IsTreeHeld() const
{
    // Compares against this module's actual top, so a scope declared for one tree does not cover
    // another.
    return tHeldTreeTop != nullptr && GetTopModule() == tHeldTreeTop;
}

int32_t LParameterizedModule::ForwardSetParamValue(const Orb::ParamDescriptor& descriptor,
                                                   const Orb::Variant& value)
{
    // Every write of a received set passes here twice: the references would be most of its cost.
    if (mParent != nullptr && IsTreeHeld())
        return mParent->SetParamValue(descriptor, value);
    // Outside a held tree, the parent is kept alive by a reference for the call. Without a parent,
    // the base answers -1.
    const Orb::RCPtr<LParameterizedModule> parent(mParent);
    return parent ? parent->SetParamValue(descriptor, value)
                  : LParameterizedModule::SetParamValue(descriptor, value);
}

Orb::Variant LParameterizedModule::ForwardGetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    if (mParent != nullptr && IsTreeHeld())
        return mParent->GetParamValue(descriptor);
    const Orb::ConstRCPtr<LParameterizedModule> parent(mParent);
    // The same for reads; without a parent, the answer is an empty Variant.
    return parent ? parent->GetParamValue(descriptor) : LParameterizedModule::GetParamValue(descriptor);
}

int32_t LParameterizedModule::SetLeafParamValueLocal(const Orb::ParamDescriptor& descriptor,
                                                     const Orb::Variant& value, bool localOnly)
{
    // Negative ids go to the special path, which answers -1 outside -256 to -129.
    if (descriptor.id < 0)
        return SetSpecialParamValue(descriptor, value, localOnly);
    // A leaf accepts only its own first id; any other id answers -1.
    if (descriptor.id != mFirstParamID)
        return -1;
    // Handed up as it is, without a copy per write: the one place the store changes what a caller may
    // have handed in, the root's change element, is copied from before it is overwritten.
    return LParameterizedModule::SetParamValueLocal(descriptor, value, localOnly);
}

// ---- IRootModule ------------------------------------------------------------------------------------

void IRootModule::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    LParameterizedModule::SetFirstParamID(parent, firstParamId, index);
    // The device shares the root's first id with index 0 and then numbers its children. Without a
    // device, nothing below the root is numbered.
    if (const Orb::RCPtr<IDevice> device = GetDevice())
        device->SetFirstParamID(this, firstParamId, 0);
}

Orb::RCPtr<LParameterizedModule> IRootModule::GetModule(int32_t parameterId)
{
    return Orb::RCPtr<LParameterizedModule>(FindModule(parameterId));
}

LParameterizedModule* IRootModule::FindModule(int32_t parameterId)
{
    // With first 100, ids 99 and 127 give null, while 126 goes on to the device.
    if (OffsetOf(parameterId, GetFirstParamID()) >=
        static_cast<uint32_t>(ParameterIds::ProgramParameterCount))
        return nullptr;
    // The device repeats the range check against the same first id and picks the child.
    return OwnerIn(HeldDevice(), parameterId);
}

IDevice* IRootModule::HeldDevice()
{
    return GetDevice().Get();
}

void IRootModule::NotifyConnected()
{
    if (const Orb::RCPtr<IDevice> device = GetDevice())
        device->NotifyConnected();
}

void IRootModule::NotifyTree()
{
    if (const Orb::RCPtr<IDevice> device = GetDevice())
        device->NotifyTree();
}

Orb::ConstRCPtr<LParameterizedModule> IRootModule::GetSpecialModule(int32_t parameterId) const
{
    return const_cast<IRootModule*>(this)->GetSpecialModule(parameterId);
}

Orb::RCPtr<LParameterizedModule> IRootModule::GetSpecialModule(int32_t)
{
    // The base root has no special modules; an empty reference is returned for every id.
    return Orb::RCPtr<LParameterizedModule>();
}

int32_t IRootModule::SetParamValueViaInterface(const Orb::ParamDescriptor& descriptor,
                                               const Orb::Variant& value)
{
    return SetParamValue(descriptor, value);
}

int32_t IRootModule::GetParamValueViaInterface(const Orb::ParamDescriptor& descriptor, Orb::Variant& value)
{
    // Always answers 0. An id nobody answers leaves value as the empty Variant that ends the
    // chain.
    value = GetParamValue(descriptor);
    return 0;
}

Orb::ConstRCPtr<IDevice> IRootModule::GetDevice() const
{
    return const_cast<IRootModule*>(this)->GetDevice();
}

// ---- IDevice ----------------------------------------------------------------------------------------

template <class Visit> void IDevice::ForEachChild(Visit visit)
{
    using namespace ParameterIds;
    // Absent children are skipped. The offsets are 0 and 1 for the communication types, 2 for the
    // transport, 3 and 11 for the pad banks, and 19 for the knob bank.
    if (const Orb::RCPtr<ICommunicationType> child = GetCommunicationType(0))
        visit(*child, CommunicationTypeOffset, 0);
    if (const Orb::RCPtr<ICommunicationType> child = GetCommunicationType(1))
        visit(*child, CommunicationTypeOffset + 1, 1);
    if (const Orb::RCPtr<ITransport> child = GetTransport())
        visit(*child, TransportOffset, 0);
    if (const Orb::RCPtr<IPadBank> child = GetPadBank(0))
        visit(*child, PadBankOffset, 0);
    if (const Orb::RCPtr<IPadBank> child = GetPadBank(1))
        visit(*child, PadBankOffset + PadsPerBank, 1);
    if (const Orb::RCPtr<IKnobBank> child = GetKnobBank())
        visit(*child, KnobBankOffset, 0);
}

void IDevice::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    LParameterizedModule::SetFirstParamID(parent, firstParamId, index);
    // Each present child is numbered first id plus its offset, with this device as its parent.
    ForEachChild([&](LParameterizedModule& child, int32_t offset, int32_t childIndex)
                 { child.SetFirstParamID(this, firstParamId + offset, childIndex); });
}

Orb::RCPtr<LParameterizedModule> IDevice::GetModule(int32_t parameterId)
{
    return Orb::RCPtr<LParameterizedModule>(FindModule(parameterId));
}

LParameterizedModule* IDevice::FindModule(int32_t parameterId)
{
    using namespace ParameterIds;
    const uint32_t offset = OffsetOf(parameterId, GetFirstParamID());
    if (offset >= static_cast<uint32_t>(ProgramParameterCount))
        return nullptr;
    // The checks run from the highest offset down. With first 100 and id 112, the offset is 12, so
    // pad bank (12-3)/8 = 1 is chosen; its first id is 111, so pad 1 owns the id.
    if (offset >= static_cast<uint32_t>(KnobBankOffset))
        return OwnerIn(HeldKnobBank(), parameterId);
    if (offset >= static_cast<uint32_t>(PadBankOffset))
        return OwnerIn(HeldPadBank(static_cast<int32_t>((offset - PadBankOffset) / PadsPerBank)),
                       parameterId);
    // Offset 2 belongs to the transport alone.
    if (offset == static_cast<uint32_t>(TransportOffset))
        return OwnerIn(HeldTransport(), parameterId);
    // Only offsets 0 and 1 remain here, each the index of a communication type.
    return OwnerIn(HeldCommunicationType(static_cast<int32_t>(offset)), parameterId);
}

ICommunicationType* IDevice::HeldCommunicationType(int32_t index)
{
    return GetCommunicationType(index).Get();
}

ITransport* IDevice::HeldTransport()
{
    return GetTransport().Get();
}

IPadBank* IDevice::HeldPadBank(int32_t index)
{
    return GetPadBank(index).Get();
}

IKnobBank* IDevice::HeldKnobBank()
{
    return GetKnobBank().Get();
}

void IDevice::NotifyConnected()
{
    // Notifications reach the present children in ForEachChild's order.
    ForEachChild([](LParameterizedModule& child, int32_t, int32_t) { child.NotifyConnected(); });
}

void IDevice::NotifyTree()
{
    ForEachChild([](LParameterizedModule& child, int32_t, int32_t) { child.NotifyTree(); });
}

Orb::ConstRCPtr<ICommunicationType> IDevice::GetCommunicationType(int32_t index) const
{
    return const_cast<IDevice*>(this)->GetCommunicationType(index);
}

Orb::ConstRCPtr<ITransport> IDevice::GetTransport() const
{
    return const_cast<IDevice*>(this)->GetTransport();
}

Orb::ConstRCPtr<IPadBank> IDevice::GetPadBank(int32_t index) const
{
    return const_cast<IDevice*>(this)->GetPadBank(index);
}

Orb::ConstRCPtr<IKnobBank> IDevice::GetKnobBank() const
{
    return const_cast<IDevice*>(this)->GetKnobBank();
}

// ---- IPadBank, IKnobBank ----------------------------------------------------------------------------

void IPadBank::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    LParameterizedModule::SetFirstParamID(parent, firstParamId, index);
    // Pad i gets first id plus i, so bank 1 at 111 numbers pads 111 to 118; an absent pad leaves
    // its id unowned.
    for (int32_t i = 0; i < ParameterIds::PadsPerBank; ++i)
    {
        if (const Orb::RCPtr<IPad> pad = GetPad(i))
            pad->SetFirstParamID(this, firstParamId + i, i);
    }
}

Orb::RCPtr<LParameterizedModule> IPadBank::GetModule(int32_t parameterId)
{
    return Orb::RCPtr<LParameterizedModule>(FindModule(parameterId));
}

LParameterizedModule* IPadBank::FindModule(int32_t parameterId)
{
    const uint32_t offset = OffsetOf(parameterId, GetFirstParamID());
    // Only offsets 0 to 7 have a pad; anything else, including ids below the bank's first, gives
    // null.
    if (offset >= static_cast<uint32_t>(ParameterIds::PadsPerBank))
        return nullptr;
    return OwnerIn(HeldPad(static_cast<int32_t>(offset)), parameterId);
}

IPad* IPadBank::HeldPad(int32_t index)
{
    return GetPad(index).Get();
}

void IPadBank::NotifyConnected()
{
    // Every present pad hears the notification, in index order.
    for (int32_t i = 0; i < ParameterIds::PadsPerBank; ++i)
    {
        if (const Orb::RCPtr<IPad> pad = GetPad(i))
            pad->NotifyConnected();
    }
}

void IPadBank::NotifyTree()
{
    for (int32_t i = 0; i < ParameterIds::PadsPerBank; ++i)
    {
        if (const Orb::RCPtr<IPad> pad = GetPad(i))
            pad->NotifyTree();
    }
}

Orb::ConstRCPtr<IPad> IPadBank::GetPad(int32_t index) const
{
    return const_cast<IPadBank*>(this)->GetPad(index);
}

void IKnobBank::SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index)
{
    LParameterizedModule::SetFirstParamID(parent, firstParamId, index);
    // Knob i gets first id plus i, so with a device at 100 the knobs hold 119 to 126, the last of
    // the program's 27 ids.
    for (int32_t i = 0; i < ParameterIds::KnobCount; ++i)
    {
        if (const Orb::RCPtr<IHardwareKnob> knob = GetKnob(i))
            knob->SetFirstParamID(this, firstParamId + i, i);
    }
}

Orb::RCPtr<LParameterizedModule> IKnobBank::GetModule(int32_t parameterId)
{
    return Orb::RCPtr<LParameterizedModule>(FindModule(parameterId));
}

LParameterizedModule* IKnobBank::FindModule(int32_t parameterId)
{
    const uint32_t offset = OffsetOf(parameterId, GetFirstParamID());
    // Only offsets 0 to 7 have a knob; anything else gives null.
    if (offset >= static_cast<uint32_t>(ParameterIds::KnobCount))
        return nullptr;
    return OwnerIn(HeldKnob(static_cast<int32_t>(offset)), parameterId);
}

IHardwareKnob* IKnobBank::HeldKnob(int32_t index)
{
    return GetKnob(index).Get();
}

void IKnobBank::NotifyConnected()
{
    for (int32_t i = 0; i < ParameterIds::KnobCount; ++i)
    {
        if (const Orb::RCPtr<IHardwareKnob> knob = GetKnob(i))
            knob->NotifyConnected();
    }
}

void IKnobBank::NotifyTree()
{
    for (int32_t i = 0; i < ParameterIds::KnobCount; ++i)
    {
        if (const Orb::RCPtr<IHardwareKnob> knob = GetKnob(i))
            knob->NotifyTree();
    }
}

Orb::ConstRCPtr<IHardwareKnob> IKnobBank::GetKnob(int32_t index) const
{
    return const_cast<IKnobBank*>(this)->GetKnob(index);
}
