// A plain image of one byte per pixel (glyph coverage): the glyph bitmaps a font renderer hands out
// and the glyph atlases of the GL renderer.
#pragma once

#include "OrbFramework/Utilities/Graphics/IPixelBuffer.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orb
{

template <class T> class LPixelBuffer : public IPixelBuffer<int32_t>, public virtual LRefCountedObject
{
public:
    // A buffer of height x stride pixels: a copy of data when given; else zero-filled, a stride of 0
    // becoming the width rounded up to a multiple of 16. Negative sizes count as 0.
    static RCPtr<LPixelBuffer> Create(int32_t width, int32_t height, int32_t stride, const T* data)
    {
        width = width < 0 ? 0 : width;
        height = height < 0 ? 0 : height;
        if (data == nullptr && stride == 0)
            stride = (width + 15) & ~15;
        stride = stride < width ? width : stride;
        RCPtr<LPixelBuffer> buffer(new LPixelBuffer(width, height, stride));
        if (data != nullptr && !buffer->mPixels.empty())
            std::memcpy(buffer->mPixels.data(), data, buffer->mPixels.size() * sizeof(T));
        return buffer;
    }

    int32_t GetWidth() const override { return mWidth; }
    int32_t GetHeight() const override { return mHeight; }
    int32_t GetStride() const override { return mStride; }
    // The address of pixel x of row y, or null when it lies outside the buffer.
    const void* GetPixelAddress(int32_t x, int32_t y) const override
    {
        return const_cast<LPixelBuffer*>(this)->GetWritablePixelAddress(x, y);
    }
    void* GetWritablePixelAddress(int32_t x, int32_t y) override { return GetPixel(x, y); }
    T* GetPixel(int32_t x, int32_t y)
    {
        if (x < 0 || y < 0)
            return nullptr;
        const uint64_t at = uint64_t(x) + uint64_t(y) * uint64_t(mStride);
        return at + 1 > mPixels.size() ? nullptr : mPixels.data() + at;
    }
    // Grows or shrinks to rows; new rows are zero. 0, or E_FAIL for a negative count.
    int32_t SetHeight(int32_t rows)
    {
        if (rows < 0)
            return E_FAIL;
        mPixels.resize(size_t(rows) * size_t(mStride), T(0));
        mHeight = rows;
        return S_OK;
    }
    const T* GetPixel(int32_t x, int32_t y) const { return const_cast<LPixelBuffer*>(this)->GetPixel(x, y); }
    T* GetData() { return mPixels.empty() ? nullptr : mPixels.data(); }
    const T* GetData() const { return mPixels.empty() ? nullptr : mPixels.data(); }

private:
    LPixelBuffer(int32_t width, int32_t height, int32_t stride)
        : mWidth(width), mHeight(height), mStride(stride), mPixels(size_t(height) * size_t(stride), T(0))
    {
    }

    int32_t mWidth;
    int32_t mHeight;
    int32_t mStride;
    std::vector<T> mPixels;
};

using LGlyphBitmap = LPixelBuffer<unsigned char>;

} // namespace Orb
