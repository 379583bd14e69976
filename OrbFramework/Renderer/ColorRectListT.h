// Filled rectangles drawn in one call, each in its own packed 0xAARRGGBB colour, with a scale applied
// to the unscaled rectangles. Cached by renderers as PolylineT is: by address, valid while unchanged.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"

#include <cstdint>

namespace Orb
{

template <class T> class ColorRectListT
{
public:
    // Starts changed, for the same reason as PolylineT.
    ColorRectListT() = default;
    ColorRectListT(const ColorRectListT& other)
        : mRects(other.mRects), mColors(other.mColors), mScaleX(other.mScaleX), mScaleY(other.mScaleY)
    {
    }
    ColorRectListT& operator=(const ColorRectListT& other)
    {
        mRects = other.mRects;
        mColors = other.mColors;
        mScaleX = other.mScaleX;
        mScaleY = other.mScaleY;
        mChanged = true;
        return *this;
    }

    // The cache key: the object's address, pointer-wide.
    static uintptr_t GetHandle(const ColorRectListT& list) { return reinterpret_cast<uintptr_t>(&list); }

    void Add(const RectT<T>& rect, uint32_t argb)
    {
        mRects.Append(rect);
        mColors.Append(argb);
        mChanged = true;
    }
    void Clear()
    {
        mRects.SetCount(0);
        mColors.SetCount(0);
        mChanged = true;
    }
    uint32_t GetCount() const { return mRects.GetCount(); }
    const ArrayBuffer<RectT<T>>& GetRects() const { return mRects; }
    const ArrayBuffer<uint32_t>& GetColors() const { return mColors; }

    T GetScaleX() const { return mScaleX; }
    T GetScaleY() const { return mScaleY; }
    void SetScale(T scaleX, T scaleY)
    {
        mScaleX = scaleX;
        mScaleY = scaleY;
        mChanged = true;
    }

    bool IsChanged() const { return mChanged; }
    void SetChanged(bool changed) { mChanged = changed; }

private:
    ArrayBuffer<RectT<T>> mRects;
    ArrayBuffer<uint32_t> mColors;
    T mScaleX = 1;
    T mScaleY = 1;
    bool mChanged = true;
};

} // namespace Orb
