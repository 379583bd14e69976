// A plain image of one byte per pixel (glyph coverage): the glyph bitmaps a font renderer hands out
// and the glyph atlases of the GL renderer.
#pragma once

#include "OrbFramework/Utilities/Graphics/IPixelBuffer.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace Orb
{

template <class T, class Allocator = std::allocator<T>>
class LPixelBuffer : public IPixelBuffer<int32_t>, public virtual LRefCountedObject
{
public:
    // A buffer of height x stride pixels: a copy of data when given; else zero-filled, a stride of 0
    // becoming the width rounded up to a multiple of 16. Negative sizes count as 0. Rows are at least
    // the width apart, so a row's pixels never run into the next row or past the buffer's end.
    static RCPtr<LPixelBuffer> Create(int32_t width, int32_t height, int32_t stride, const T* data)
    {
        width = width < 0 ? 0 : width;
        height = height < 0 ? 0 : height;
        const int32_t dataStride = stride < 0 ? 0 : stride;
        if (data == nullptr && stride == 0)
            stride = (width + 15) & ~15;
        stride = stride < width ? width : stride;
        RCPtr<LPixelBuffer> buffer(new LPixelBuffer(width, height, stride));
        if (data != nullptr)
            buffer->CopyFrom(data, dataStride);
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
    // Grows or shrinks to rows; new rows are zero. 0, or E_FAIL when rows are asked for and the buffer
    // holds no pixels (a stride of 0), when the memory for them cannot be had, or for a negative count.
    int32_t SetHeight(int32_t rows)
    {
        if (rows < 0)
            return E_FAIL; // as a size it would ask for nearly all the address space
        try
        {
            mPixels.resize(size_t(rows) * size_t(mStride), T(0));
        }
        catch (const std::bad_alloc&)
        {
            // A grow that cannot be had keeps the rows there were, and the glyphs placed in them, rather
            // than emptying the buffer.
            return E_FAIL;
        }
        catch (const std::length_error&)
        {
            return E_FAIL;
        }
        mHeight = rows;
        return rows != 0 && mPixels.empty() ? E_FAIL : S_OK;
    }
    const T* GetPixel(int32_t x, int32_t y) const { return const_cast<LPixelBuffer*>(this)->GetPixel(x, y); }
    T* GetData() { return mPixels.empty() ? nullptr : mPixels.data(); }
    const T* GetData() const { return mPixels.empty() ? nullptr : mPixels.data(); }

private:
    LPixelBuffer(int32_t width, int32_t height, int32_t stride)
        : mWidth(width), mHeight(height), mStride(stride), mPixels(size_t(height) * size_t(stride), T(0))
    {
    }

    // The caller's data holds height x dataStride pixels, and only those are read: pixel (x, y) is the
    // data's x + y x dataStride, as the caller laid it out, and what lies beyond the data stays 0. (With
    // a stride below the width, reading whole rows of the width went past the end of the caller's data.)
    void CopyFrom(const T* data, int32_t dataStride)
    {
        if (dataStride == mStride)
        {
            std::copy_n(data, mPixels.size(), mPixels.data());
            return;
        }
        const size_t held = size_t(mHeight) * size_t(dataStride);
        for (size_t y = 0; y < size_t(mHeight); ++y)
        {
            const size_t from = y * size_t(dataStride);
            std::copy_n(data + from, std::min(size_t(mWidth), held - from),
                        mPixels.data() + y * size_t(mStride));
        }
    }

    int32_t mWidth;
    int32_t mHeight;
    int32_t mStride;
    std::vector<T, Allocator> mPixels;
};

using LGlyphBitmap = LPixelBuffer<unsigned char>;

} // namespace Orb
