// A size and a rectangle that render states carry through clip pushes. The renderers store and
// restore it with the state; no drawing operation reads it.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/objectbase/RCPtr.h"

namespace Orb
{

class LStencil : public virtual LRefCountedObject
{
public:
    // The rectangle starts as (0, 0, width, height).
    LStencil(int32_t width, int32_t height) : mSize(width, height), mRect(0, 0, width, height) {}

    static RCPtr<LStencil> Create(const PointT<int32_t>& size)
    {
        return RCPtr<LStencil>(new LStencil(size.x, size.y));
    }
    // A fresh stencil of the same size, its rectangle reset.
    RCPtr<LStencil> CreateSameSize() const { return RCPtr<LStencil>(new LStencil(mSize.x, mSize.y)); }

    const PointT<int32_t>& GetSize() const { return mSize; }
    const RectT<int32_t>& GetRect() const { return mRect; }
    void SetRect(const RectT<int32_t>& rect) { mRect = rect; }

private:
    PointT<int32_t> mSize;
    RectT<int32_t> mRect;
};

} // namespace Orb
