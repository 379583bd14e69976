// A block of 32-bit straight ARGB pixels (0xAARRGGBB per pixel, rows of exactly width pixels): the
// pixels of a bitmap, shared by the decoders and the renderers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{

class ArgbImage
{
public:
    ArgbImage() = default;
    // A width or height below 1 gives an empty image.
    ArgbImage(int32_t width, int32_t height, uint32_t fill = 0);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    bool IsEmpty() const { return mWidth <= 0 || mHeight <= 0; }
    // Bytes from one row to the next.
    int32_t GetStride() const { return mWidth * 4; }
    uint32_t* GetRow(int32_t y) { return mPixels.data() + size_t(y) * size_t(mWidth); }
    const uint32_t* GetRow(int32_t y) const { return mPixels.data() + size_t(y) * size_t(mWidth); }
    uint32_t* GetPixels() { return mPixels.data(); }
    const uint32_t* GetPixels() const { return mPixels.data(); }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    // 0 outside the image.
    uint32_t GetPixel(int32_t x, int32_t y) const { return Contains(x, y) ? GetRow(y)[x] : 0; }
    // Nothing outside the image.
    void SetPixel(int32_t x, int32_t y, uint32_t argb)
    {
        if (Contains(x, y))
            GetRow(y)[x] = argb;
    }
    // A new image of the rectangle, clamped to this image (an area outside gives an empty image).
    ArgbImage CopyArea(int32_t x, int32_t y, int32_t width, int32_t height) const;

    // Grows with every change made through the bitmap layer, so renderers can tell a stale cache.
    uint32_t GetGeneration() const { return mGeneration; }
    void MarkChanged() { ++mGeneration; }

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<uint32_t> mPixels;
    uint32_t mGeneration = 0;
};

} // namespace Platform
