#include "OrbFramework/objectbase/LRefCountedObject.h"

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "OrbFramework/objectbase/TypeName.h"

namespace Orb
{

StringT<char16_t, char> LRefCountedObject::ToString() const
{
    return StringT<char16_t, char>(GetTypeName(typeid(*this)).c_str());
}

void LRefCountedObject::Undo()
{
    ORB_THROW_LOGIC_ERROR("Undo() not implemented for RefCountedObject");
}

int32_t LRefCountedObject::AddRef() const
{
    return mReferenceCount.fetch_add(1) + 1;
}

int32_t LRefCountedObject::Release() const
{
    const int32_t count = mReferenceCount.load();
    const int32_t internal = mInternalReferenceCount.load();
    if (internal > 0 && count == internal + 1)
    {
        // Only internal references would remain: let the object drop them, once. Releases the hook causes
        // on this object find the counter taken. The caller's reference is still counted, so the object
        // cannot reach 0 inside the hook.
        int32_t idle = 0;
        if (mReleaseHookCounter.compare_exchange_strong(idle, 1))
        {
            struct HookGuard
            {
                std::atomic<int32_t>& counter;
                ~HookGuard() { counter.fetch_sub(1); }
            } guard{mReleaseHookCounter};
            const_cast<LRefCountedObject*>(this)->ReleaseInternalReferences();
        }
    }
    const int32_t remaining = mReferenceCount.fetch_sub(1) - 1;
    if (remaining == 0)
        delete this;
    return remaining;
}

int32_t LRefCountedObject::ReleaseInternalReferences()
{
    return mInternalReferenceCount.load() == 0 && mReferenceCount.load() == 1 ? S_OK : E_FAIL;
}

ConstRCPtr<LRefCountedObject> LRefCountedObject::CreateCopy() const
{
    ORB_THROW_LOGIC_ERROR("CreateCopy() not implemented for RefCountedObject");
}

void LRefCountedObject::AddInternalReferences(int32_t delta) const
{
    mInternalReferenceCount.fetch_add(delta);
}

void LRefCountedObject::SetUnshareable(bool unshareable)
{
    // Locking a shared object would let one holder write what others read: the caller must first
    // replace it by a private copy.
    if (unshareable && mReferenceCount.load() > 1)
        ORB_THROW_RUNTIME_ERROR();
    mShareable.store(!unshareable, std::memory_order_relaxed);
}

} // namespace Orb
