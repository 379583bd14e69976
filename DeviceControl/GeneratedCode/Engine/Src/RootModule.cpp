#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "OrbFramework/Utilities/Storage/ParamValuesCursor.h"

#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Threads/Mutex.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <array>
#include <functional>

struct LRootModule::Store
{
    Store() { changes.SetCount(1); }

    Orb::Mutex lock;
    // Carries each reported change: exactly one element.
    Orb::Array<Orb::ParamValue> changes;
    // The owner of each program id, found once the tree is numbered (the tree and its numbering stay
    // as they are from then on); empty before.
    std::array<LParameterizedModule*, ParameterIds::ProgramParameterCount> owners{};
    bool ownersKnown = false;
    int32_t ownersFirstId = 0;
};

namespace
{

// The cache addresses a parameter by its offset from the first id.
Orb::ParamDescriptor CacheDescriptor(const Orb::ParamDescriptor& descriptor, int32_t firstParamId)
{
    const uint32_t offset = static_cast<uint32_t>(descriptor.id) - static_cast<uint32_t>(firstParamId);
    return Orb::ParamDescriptor(static_cast<int32_t>(offset), descriptor.qualifier);
}

// True when the object lies inside the change element (a reference handed back from a report).
template <class T> bool LiesIn(const T* object, const Orb::ParamValue& change)
{
    const auto* address = reinterpret_cast<const char*>(object);
    const auto* first = reinterpret_cast<const char*>(&change);
    return !std::less<const char*>()(address, first) &&
           std::less<const char*>()(address, first + sizeof change);
}

} // namespace

Orb::RCPtr<LRootModule> LRootModule::Create(bool offline)
{
    Orb::RCPtr<LRootModule> root(new LRootModule(offline));
    root->CreateChildren();
    return root;
}

LRootModule::LRootModule(bool offline) : mOffline(offline), mStore(std::make_unique<Store>())
{
    SetSpecialParamTranslator(std::make_unique<LSpecialParamTranslator>(*this));
}

LRootModule::~LRootModule()
{
    if (mInterface)
    {
        mInterface->EnableDelivery(false);
        // Nothing may reach this receiver once it is gone, a connection event included.
        mInterface->ReleaseReceiver(this);
        mInterface->DisconnectDevice();
    }
}

void LRootModule::CreateChildren()
{
    mDevice = LDevice::Create();
}

int32_t LRootModule::Initialize(ChangeCallback callback, void* userData, const Orb::RCPtr<LParamCache>& cache,
                                const Orb::RCPtr<LDeviceCommunicationInterface>& link, int32_t firstParamId)
{
    if (!cache || !link)
        return Orb::E_INVALIDARG;
    mChangeCallback = callback;
    mCallbackUserData = userData;
    mCache = cache;
    mInterface = link;
    SetFirstParamID(nullptr, firstParamId, 0);
    for (int32_t i = 0; i < ParameterIds::ProgramParameterCount; ++i)
    {
        if (const Orb::RCPtr<LParameterizedModule> module = GetModule(firstParamId + i))
            mCache->SetValue(Orb::ParamDescriptor(i), module->GetParamValueDefault(firstParamId + i), false);
    }
    for (int32_t i = 0; i < ParameterIds::ProgramParameterCount; ++i)
        mStore->owners[static_cast<size_t>(i)] = FindModule(firstParamId + i);
    mStore->ownersKnown = true;
    mStore->ownersFirstId = firstParamId;
    mCache->SetCacheOption(1);
    mInterface->SetReceiver(this);
    mInterface->EnableDelivery(true);
    mInterface->Activate();
    return 0;
}

int32_t LRootModule::ConnectDevice(const Orb::Variant& device)
{
    if (!mInterface)
        return Orb::E_FAIL;
    mInterface->DisconnectDevice();
    const int32_t result = mInterface->ConnectDevice(device);
    if (result < 0)
    {
        mOffline.store(true);
        return result;
    }
    mOffline.store(false);
    Orb::ParamRanges ranges;
    const Orb::ParamRange program{GetFirstParamID(), ParameterIds::ProgramParameterCount};
    ranges.Set(&program, 1);
    mInterface->RequestParamRanges(ranges);
    mInterface->RequestParamValue(Orb::ParamDescriptor(ParameterIds::DeviceParameter));
    return result;
}

int32_t LRootModule::StopDelivery()
{
    if (mInterface)
        mInterface->EnableDelivery(false);
    return 0;
}

int32_t LRootModule::SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    return StoreParamValue(descriptor, value);
}

Orb::Variant LRootModule::GetParamValue(const Orb::ParamDescriptor& descriptor) const
{
    return GetStoredParamValue(descriptor);
}

int32_t LRootModule::StoreParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    const Orb::ParamDescriptor entry = CacheDescriptor(descriptor, GetFirstParamID());
    if (static_cast<uint32_t>(entry.id) >= static_cast<uint32_t>(ParameterIds::ProgramParameterCount) ||
        !mCache)
        return -1;
    if (value.IsEmpty())
        return 0;
    // The cache compares in place: an unchanged value is neither copied nor reported. A value the
    // cache refused (a qualified write into a malformed compound) was not stored: it is not reported
    // as a change, and the caller learns of the failure.
    const int32_t stored = mCache->SetValue(entry, value, true);
    if (stored < 0)
        return -1;
    if (stored == 0)
        OnParamValueChanged(descriptor, value);
    return 0;
}

Orb::Variant LRootModule::GetStoredParamValue(const Orb::ParamDescriptor& descriptor) const
{
    Orb::Variant value;
    if (!mCache || mCache->GetValue(CacheDescriptor(descriptor, GetFirstParamID()), value) < 0)
        return Orb::Variant();
    return value;
}

void LRootModule::OnParamValueChanged(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    Orb::MutexLock lock(mStore->lock);
    Orb::ParamValue& change = mStore->changes.GetAt(0);
    if (LiesIn(&descriptor, change) || LiesIn(&value, change))
    {
        // The descriptor or value given is (part of) the change element itself: copied first.
        Orb::ParamValue copy(descriptor, value);
        change = std::move(copy);
    }
    else
    {
        // Assigned in place: a value of the size reported last reuses its block, so reporting a set
        // allocates nothing per entry.
        change.descriptor = descriptor;
        change.value = value;
    }
    if (mChangeCallback != nullptr)
        mChangeCallback(mCallbackUserData, mStore->changes);
}

void LRootModule::NotifyParamValues(const Orb::IArray<Orb::ParamValue>& values)
{
    if (mChangeCallback != nullptr)
        mChangeCallback(mCallbackUserData, values);
}

Orb::RCPtr<LDeviceCommunicationInterface> LRootModule::GetDeviceCommunicationInterface()
{
    return mInterface;
}

Orb::RCPtr<IDevice> LRootModule::GetDevice()
{
    return mDevice;
}

IDevice* LRootModule::HeldDevice()
{
    return mDevice.Get();
}

Orb::RCPtr<LParamCache> LRootModule::GetParamCache()
{
    return mCache;
}

int32_t LRootModule::SetParamValueViaInterface(const Orb::ParamDescriptor& descriptor,
                                               const Orb::Variant& value)
{
    if (!mInterface)
        return Orb::E_FAIL;
    Orb::MutexLock lock(mStore->lock);
    const LHeldTreeScope held(this);
    if (descriptor.id == ParameterIds::ConnectionEvent)
        return mInterface->NotifyConnectionEvent(value.GetInt64()) ? 0 : 1;
    if (mOffline.load())
        return StoreParamValue(descriptor, value);
    const bool special = ParameterIds::IsSpecial(descriptor.id);
    if (descriptor.id < 0 && !special)
        return mInterface->SetParamValue(descriptor, value);
    // The store lock keeps the tree: a program id finds its owner without references.
    const Orb::RCPtr<LParameterizedModule> specialOwner =
        special ? GetSpecialModule(descriptor.id) : Orb::RCPtr<LParameterizedModule>();
    LParameterizedModule* const owner = special ? specialOwner.Get() : HeldOwner(descriptor.id);
    if (owner != nullptr)
        owner->SetParamValueLocal(descriptor, value, false);
    return mInterface->SetParamValue(descriptor, value);
}

int32_t LRootModule::GetParamValueViaInterface(const Orb::ParamDescriptor& descriptor, Orb::Variant& value)
{
    if (!mInterface)
        return Orb::E_FAIL;
    Orb::MutexLock lock(mStore->lock);
    const LHeldTreeScope held(this);
    if (descriptor.id < 0)
        return mInterface->GetParamValue(descriptor, value);
    if (mOffline.load())
    {
        value = GetStoredParamValue(descriptor);
        return 0;
    }
    const LParameterizedModule* const owner = HeldOwner(descriptor.id);
    if (owner == nullptr)
    {
        value.Clear();
        return Orb::E_FAIL;
    }
    value = owner->GetParamValueLocal(descriptor);
    return 0;
}

void LRootModule::OnParamValues(const Orb::ParamValues& values)
{
    Orb::MutexLock lock(mStore->lock);
    const LHeldTreeScope held(this);
    // One walk over the set: reading each entry by its index would walk it from the start every time.
    Orb::ParamValuesCursor entries(values);
    // Read over the previous entry's: a value of the same size keeps its block.
    Orb::Variant value;
    Orb::ParamDescriptor descriptor;
    while (!entries.AtEnd())
    {
        // A malformed entry reads as id -1 with an empty value: it has no owner and is reported so.
        entries.Next(value, descriptor.id, descriptor.qualifier);
        const int32_t id = descriptor.id;
        // The store lock keeps the tree: program ids find their owner without references.
        LParameterizedModule* owner = nullptr;
        Orb::RCPtr<LParameterizedModule> special;
        if (id >= 0)
            owner = HeldOwner(id);
        else if (ParameterIds::IsSpecial(id))
            owner = (special = GetSpecialModule(id)).Get();
        else if (id == ParameterIds::ConnectionState && value.GetBool())
            NotifyConnected();
        if (owner != nullptr)
            owner->SetParamValueLocal(descriptor, value, true);
        else
            OnParamValueChanged(Orb::ParamDescriptor(id), value);
    }
}

LParameterizedModule* LRootModule::HeldOwner(int32_t parameterId)
{
    const uint32_t offset = static_cast<uint32_t>(parameterId) - static_cast<uint32_t>(GetFirstParamID());
    // A tree numbered again since is asked as it is.
    if (mStore->ownersKnown && mStore->ownersFirstId == GetFirstParamID() &&
        offset < static_cast<uint32_t>(ParameterIds::ProgramParameterCount))
        return mStore->owners[offset];
    return FindModule(parameterId);
}

int32_t LRootModule::OnReceiverQuery(int32_t, int32_t, int32_t)
{
    return Orb::E_FAIL;
}
