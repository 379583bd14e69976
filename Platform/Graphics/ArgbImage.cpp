/*
 * Builds a pixel block of a given size filled with one colour, and copies rectangles out of it
 * clipped to the image's bounds.
 */
#include "Platform/Graphics/ArgbImage.h"

#include <algorithm>

namespace Platform
{

ArgbImage::ArgbImage(int32_t width, int32_t height, uint32_t fill)
{
    if (width <= 0 || height <= 0)
        return;
    mWidth = width;
    mHeight = height;
    // The count is multiplied in size_t, so width times height does not overflow int32.
    mPixels.assign(size_t(width) * size_t(height), fill);
}

ArgbImage ArgbImage::CopyArea(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    // Edges are computed in 64 bits so that x + width cannot overflow. For example, x = -2 with
    // width 5 on a 10-wide image copies columns 0..2.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, mWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, mHeight);
    if (right <= left || bottom <= top)
        return ArgbImage();
    ArgbImage copy(int32_t(right - left), int32_t(bottom - top));
    for (int64_t row = top; row < bottom; ++row)
        std::copy_n(GetRow(int32_t(row)) + left, right - left, copy.GetRow(int32_t(row - top)));
    return copy;
}

} // namespace Platform
