// The picture a bitmap shows in a destination of a given size, made once per (bitmap, size) and then
// blitted unscaled: the bitmap's area stretched, tiled from the top-left corner, or centred and cut
// off at the edges.
#pragma once

#include "Platform/Graphics/ImageSurface.h"

#include <cstdint>
#include <memory>

namespace Orb
{

// The part window of the sheet's area resized into a width x height image (resizeType:
// BitmapResizeType), as an image of the window's size; null for a resize type other than the three.
// The window is given in the coordinates of the whole width x height picture and cut to it. An area
// of the destination's own size is copied as it is, whatever the type.
std::shared_ptr<Platform::ImageSurface>
MakeResizedBitmapPicture(const Platform::ImageSurface& sheet, const Platform::PixelRect& area, int32_t width,
                         int32_t height, int32_t resizeType, const Platform::PixelRect& window);

// The same for the whole picture.
inline std::shared_ptr<Platform::ImageSurface> MakeResizedBitmapPicture(const Platform::ImageSurface& sheet,
                                                                        const Platform::PixelRect& area,
                                                                        int32_t width, int32_t height,
                                                                        int32_t resizeType)
{
    return MakeResizedBitmapPicture(sheet, area, width, height, resizeType, {0, 0, width, height});
}

} // namespace Orb
