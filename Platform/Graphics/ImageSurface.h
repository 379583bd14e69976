// A 32-bit image in memory, stored premultiplied (the form the 2D layer blends fastest), with pixel
// access in straight ARGB so that callers read back exactly the colours they think in. Every pixel
// access is clipped to the image: positions outside it read as 0 and are never written.
#pragma once

#include "Platform/Graphics/ArgbImage.h"

#include <cstdint>
#include <memory>

struct _cairo_surface;

namespace Platform
{

// A rectangle of whole pixels; width and height of 0 or less mean an empty area.
struct PixelRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // The part inside the other rectangle (empty when they do not meet).
    PixelRect Intersect(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

// No image is wider or taller than this (the 2D library's limit).
inline constexpr int32_t kLargestImageSide = 32767;

class ImageSurface
{
public:
    // A fully transparent image; sizes below 0 count as 0. A side above kLargestImageSide, or memory
    // that cannot be had, throws std::bad_alloc.
    ImageSurface(int32_t width, int32_t height);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // An image holding a premultiplied copy of straight ARGB pixels (stride counted in pixels).
    static std::shared_ptr<ImageSurface> FromStraightPixels(const uint32_t* pixels, int32_t width,
                                                            int32_t height, int32_t stride);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    PixelRect GetBounds() const { return {0, 0, mWidth, mHeight}; }

    // The straight ARGB colour at (x, y); 0 outside the image.
    uint32_t GetPixel(int32_t x, int32_t y) const;
    // Replaces the pixel (alpha included, no blending); false and nothing written outside the image.
    bool SetPixel(int32_t x, int32_t y, uint32_t argb);
    // Replaces every pixel of the part of the rectangle that lies inside the image; returns how many
    // pixels were written.
    int64_t FillPixels(const PixelRect& area, uint32_t argb);
    // Every pixel fully transparent.
    void Clear();
    // A straight ARGB copy of the whole image (for saving and comparing pictures).
    ArgbImage ToArgbImage() const;

    // Premultiplied row y (no bounds check): for presenters that copy whole rows.
    const uint32_t* GetPremultipliedRow(int32_t y) const;
    int32_t GetStrideInPixels() const { return mStridePixels; }

    // The cairo surface behind the image, for the drawing context.
    _cairo_surface* GetNative() const { return mSurface; }
    // Brings direct pixel writes and cairo drawing into step (called around direct access).
    void BeginDirectAccess() const;
    void EndDirectAccess();

private:
    uint32_t* MutableRow(int32_t y);

    _cairo_surface* mSurface = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mStridePixels = 0;
};

// Colour conversions between straight and premultiplied ARGB, rounded to nearest.
uint32_t PremultiplyArgb(uint32_t straight);
uint32_t UnpremultiplyArgb(uint32_t premultiplied);

} // namespace Platform
