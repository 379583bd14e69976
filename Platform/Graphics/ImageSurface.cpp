/*
 * Keeps a premultiplied image inside a cairo ARGB32 surface and converts between straight and
 * premultiplied ARGB. Every pixel write goes through FillPixels: it cuts the area to the image,
 * premultiplies the colour once, and wraps the writes in BeginDirectAccess/EndDirectAccess so that
 * they stay in step with cairo's drawing. Reads flush cairo first and unpremultiply each pixel.
 * Row addresses come from cairo's stride, kept in pixels.
 */
#include "Platform/Graphics/ImageSurface.h"

#include <cairo.h>

#include <algorithm>
#include <new>

namespace Platform
{

PixelRect PixelRect::Intersect(const PixelRect& other) const
{
    const int64_t left = std::max<int64_t>(x, other.x);
    const int64_t top = std::max<int64_t>(y, other.y);
    // The edges are summed in 64 bits: x = 2,000,000,000 with width 500,000,000 would overflow
    // int32.
    const int64_t right = std::min<int64_t>(int64_t(x) + width, int64_t(other.x) + other.width);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, int64_t(other.y) + other.height);
    // This also covers inputs with width or height of 0 or less, which give right <= left or
    // bottom <= top.
    if (right <= left || bottom <= top)
        return {};
    return {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

uint32_t PremultiplyArgb(uint32_t straight)
{
    const uint32_t alpha = straight >> 24;
    if (alpha == 255)
        return straight;
    if (alpha == 0)
        return 0;
    // Adding 127 before dividing rounds to nearest: channel 255 at alpha 128 gives 32767 / 255 =
    // 128.
    auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
    return (alpha << 24) | (scale((straight >> 16) & 0xFF) << 16) | (scale((straight >> 8) & 0xFF) << 8) |
           scale(straight & 0xFF);
}

uint32_t UnpremultiplyArgb(uint32_t premultiplied)
{
    const uint32_t alpha = premultiplied >> 24;
    // Alpha 0 always gives 0, whatever colour bits the word holds.
    if (alpha == 255 || alpha == 0)
        return alpha == 0 ? 0 : premultiplied;
    auto scale = [alpha](uint32_t channel)
    { return std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha); };
    return (alpha << 24) | (scale((premultiplied >> 16) & 0xFF) << 16) |
           (scale((premultiplied >> 8) & 0xFF) << 8) | scale(premultiplied & 0xFF);
}

ImageSurface::ImageSurface(int32_t width, int32_t height)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0))
{
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
    // If creation fails, cairo still returns a surface, in an error state; it is released before
    // throwing.
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(mSurface);
        throw std::bad_alloc();
    }
    // Cairo's stride is in bytes, and ARGB32 rows use 4 bytes per pixel.
    mStridePixels = cairo_image_surface_get_stride(mSurface) / 4;
}

ImageSurface::~ImageSurface()
{
    cairo_surface_destroy(mSurface);
}

std::shared_ptr<ImageSurface> ImageSurface::FromStraightPixels(const uint32_t* pixels, int32_t width,
                                                               int32_t height, int32_t stride)
{
    auto image = std::make_shared<ImageSurface>(width, height);
    // With no pixels, the new image stays fully transparent.
    if (pixels == nullptr)
        return image;
    image->BeginDirectAccess();
    for (int32_t y = 0; y < image->mHeight; ++y)
    {
        // The offset is computed in 64 bits so that y * stride cannot overflow.
        const uint32_t* source = pixels + int64_t(y) * stride;
        uint32_t* target = image->MutableRow(y);
        for (int32_t x = 0; x < image->mWidth; ++x)
            target[x] = PremultiplyArgb(source[x]);
    }
    image->EndDirectAccess();
    return image;
}

uint32_t* ImageSurface::MutableRow(int32_t y)
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(mSurface)) + int64_t(y) * mStridePixels;
}

const uint32_t* ImageSurface::GetPremultipliedRow(int32_t y) const
{
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(mSurface)) +
           int64_t(y) * mStridePixels;
}

void ImageSurface::BeginDirectAccess() const
{
    cairo_surface_flush(mSurface);
}

void ImageSurface::EndDirectAccess()
{
    cairo_surface_mark_dirty(mSurface);
}

uint32_t ImageSurface::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 0;
    // The flush makes cairo's pending drawing reach memory before the pixel is read.
    BeginDirectAccess();
    return UnpremultiplyArgb(GetPremultipliedRow(y)[x]);
}

bool ImageSurface::SetPixel(int32_t x, int32_t y, uint32_t argb)
{
    // FillPixels writes exactly one pixel only when (x, y) lies inside the image.
    return FillPixels({x, y, 1, 1}, argb) == 1;
}

int64_t ImageSurface::FillPixels(const PixelRect& area, uint32_t argb)
{
    const PixelRect inside = area.Intersect(GetBounds());
    if (inside.IsEmpty())
        return 0;
    const uint32_t value = PremultiplyArgb(argb);
    BeginDirectAccess();
    for (int32_t y = inside.y; y < inside.y + inside.height; ++y)
        std::fill_n(MutableRow(y) + inside.x, inside.width, value);
    // Marking the surface dirty tells cairo that memory changed behind its back.
    EndDirectAccess();
    return int64_t(inside.width) * inside.height;
}

ArgbImage ImageSurface::ToArgbImage() const
{
    ArgbImage copy(mWidth, mHeight);
    // The image is only read here, so no EndDirectAccess follows.
    BeginDirectAccess();
    for (int32_t y = 0; y < mHeight; ++y)
    {
        const uint32_t* source = GetPremultipliedRow(y);
        uint32_t* target = copy.GetRow(y);
        for (int32_t x = 0; x < mWidth; ++x)
            target[x] = UnpremultiplyArgb(source[x]);
    }
    return copy;
}

void ImageSurface::Clear()
{
    // PremultiplyArgb(0) is 0, so every pixel becomes fully transparent.
    FillPixels(GetBounds(), 0);
}

} // namespace Platform
