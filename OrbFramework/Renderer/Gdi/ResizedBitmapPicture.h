// The picture a bitmap shows in a destination of a given size, made once per (bitmap, size) and then
// blitted unscaled: the bitmap's area stretched, tiled from the top-left corner, or centred and cut
// off at the edges.
#pragma once

#include "Platform/Graphics/ImageSurface.h"

#include <cstdint>
#include <memory>

namespace Orb
{

// The picture of the sheet's area in a width x height image (resizeType: BitmapResizeType), or null
// for a resize type other than the three. An area of the destination's own size is copied as it is, whatever
// the type.
std::shared_ptr<Platform::ImageSurface> MakeResizedBitmapPicture(const Platform::ImageSurface& sheet,
                                                                 const Platform::PixelRect& area,
                                                                 int32_t width, int32_t height,
                                                                 int32_t resizeType);

} // namespace Orb
