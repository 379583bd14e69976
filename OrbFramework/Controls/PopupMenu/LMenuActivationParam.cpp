/*
 * Sends every heap allocation of LMenuActivationParam through one shared ReuseAllocator, so both
 * Create's new and the final release's delete use pooled storage.
 */
#include "OrbFramework/Controls/PopupMenu/LMenuActivationParam.h"

#include <new>

namespace Orb
{

ReuseAllocator<LMenuActivationParam, 4>& GetMenuActivationParamPool()
{
    // The pool is built on the first call and never deleted, so it outlives every parameter freed
    // into it.
    static auto* pool = new ReuseAllocator<LMenuActivationParam, 4>(false);
    return *pool;
}

void* LMenuActivationParam::operator new(std::size_t size)
{
    void* storage = GetMenuActivationParamPool().Allocate(size);
    if (storage == nullptr)
        throw std::bad_alloc();
    return storage;
}

void LMenuActivationParam::operator delete(void* pointer) noexcept
{
    GetMenuActivationParamPool().Free(pointer);
}

ConstRCPtr<LMenuActivationParam> LMenuActivationParam::Create(const RCPtr<LMenuDescriptor>& menu,
                                                              int32_t itemIndex)
{
    return ConstRCPtr<LMenuActivationParam>(new LMenuActivationParam(menu, itemIndex));
}

} // namespace Orb
