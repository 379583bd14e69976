// A control's condition bits before and after their last change, with its press point. Each control
// keeps one and rewrites it before every condition notification, so listeners copy what they keep.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstddef>
#include <cstdint>

namespace Orb
{

class LConditionsParam : public virtual LRefCountedObject
{
public:
    static RCPtr<LConditionsParam> Create(uint32_t previous, uint32_t current, const PointD& point);

    uint32_t GetPrevious() const { return mPrevious; }
    uint32_t GetCurrent() const { return mCurrent; }
    const PointD& GetPoint() const { return mPoint; }
    // Bits that differ between the previous and the current set.
    uint32_t GetChanged() const { return mPrevious ^ mCurrent; }

    void Set(uint32_t previous, uint32_t current, const PointD& point)
    {
        mPrevious = previous;
        mCurrent = current;
        mPoint = point;
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer) noexcept;

protected:
    LConditionsParam(uint32_t previous, uint32_t current, const PointD& point)
        : mPrevious(previous), mCurrent(current), mPoint(point)
    {
    }
    ~LConditionsParam() override = default;

private:
    uint32_t mPrevious;
    uint32_t mCurrent;
    PointD mPoint;
};

} // namespace Orb
