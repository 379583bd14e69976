/*
 * Sends every allocation of the pooled parameter classes to its own pool in the shared set, and
 * builds each kind of parameter through a Create method that wraps the new object in a counted
 * pointer. Each class declares its own operator new and delete, so a derived class never shares
 * its base's pool. Memory is returned to the pool it came from.
 */
#include "OrbFramework/ControlBase/Control/UIParameterPools.h"

#include "OrbFramework/ControlBase/Control/LConditionsParam.h"
#include "OrbFramework/ControlBase/Control/LPointParam.h"
#include "OrbFramework/ControlBase/Control/LValueParam.h"

#include <new>

namespace Orb
{

UIParameterPools& GetUIParameterPools()
{
    // The pools are allocated once, on the first call, and never deleted, so a parameter freed
    // during static destruction still finds its pool.
    static UIParameterPools* pools = new UIParameterPools;
    return *pools;
}

namespace
{
template <class Pool> void* AllocateFrom(Pool& pool, std::size_t size)
{
    void* storage = pool.Allocate(size);
    // A pool that cannot give memory returns null, but operator new must throw rather than return
    // null.
    if (storage == nullptr)
        throw std::bad_alloc();
    return storage;
}
} // namespace

// The requested size goes to the pool as is.
void* LPointWithModifiersParam::operator new(std::size_t size)
{
    return AllocateFrom(GetUIParameterPools().pointsWithModifiers, size);
}

void LPointWithModifiersParam::operator delete(void* pointer) noexcept
{
    GetUIParameterPools().pointsWithModifiers.Free(pointer);
}

void* LMouseButtonParam::operator new(std::size_t size)
{
    return AllocateFrom(GetUIParameterPools().mouseButtons, size);
}

void LMouseButtonParam::operator delete(void* pointer) noexcept
{
    GetUIParameterPools().mouseButtons.Free(pointer);
}

void* LMouseWheelParam::operator new(std::size_t size)
{
    return AllocateFrom(GetUIParameterPools().mouseWheels, size);
}

void LMouseWheelParam::operator delete(void* pointer) noexcept
{
    GetUIParameterPools().mouseWheels.Free(pointer);
}

void* LConditionsParam::operator new(std::size_t size)
{
    return AllocateFrom(GetUIParameterPools().conditions, size);
}

void LConditionsParam::operator delete(void* pointer) noexcept
{
    GetUIParameterPools().conditions.Free(pointer);
}

void* LValueParam::operator new(std::size_t size)
{
    return AllocateFrom(GetUIParameterPools().values, size);
}

void LValueParam::operator delete(void* pointer) noexcept
{
    GetUIParameterPools().values.Free(pointer);
}

ConstRCPtr<LPointWithModifiersParam> LPointWithModifiersParam::Create(const PointI& point, uint32_t modifiers,
                                                                      uint32_t extra)
{
    return ConstRCPtr<LPointWithModifiersParam>(new LPointWithModifiersParam(point, modifiers, extra));
}

ConstRCPtr<LMouseButtonParam> LMouseButtonParam::Create(uint32_t button, const PointI& point,
                                                        uint32_t modifiers, uint32_t doubleClick,
                                                        uint32_t buttonsHeld, uint32_t extra)
{
    return ConstRCPtr<LMouseButtonParam>(
        new LMouseButtonParam(button, point, modifiers, doubleClick, buttonsHeld, extra));
}

ConstRCPtr<LMouseWheelParam> LMouseWheelParam::Create(const PointI& point, uint32_t modifiers,
                                                      uint32_t direction)
{
    return ConstRCPtr<LMouseWheelParam>(new LMouseWheelParam(point, modifiers, direction));
}

// Unlike the others, this gives a mutable pointer, so receivers can change the parameter.
RCPtr<LConditionsParam> LConditionsParam::Create(uint32_t previous, uint32_t current, const PointD& point)
{
    return RCPtr<LConditionsParam>(new LConditionsParam(previous, current, point));
}

ConstRCPtr<LValueParam> LValueParam::Create(double normalizedValue, double value)
{
    // The object carries both the clamped position and the value it maps to.
    return ConstRCPtr<LValueParam>(new LValueParam(normalizedValue, value));
}

} // namespace Orb
