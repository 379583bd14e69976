#include "OrbFramework/Renderer/Gdi/ResizedBitmapPicture.h"

#include "OrbFramework/Renderer/Renderer.h"
#include "Platform/Graphics/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Orb
{
namespace
{

constexpr int64_t kLargestTileStep = 8388608;

// Copies of the area from (startX, startY) on, a whole number of tiles before the window's corner,
// until the window's size is covered.
void TileWithCopies(Platform::Canvas& canvas, const Platform::ImageSurface& sheet,
                    const Platform::PixelRect& area, int64_t startX, int64_t startY, int32_t width,
                    int32_t height)
{
    const int64_t stepX = std::clamp<int64_t>(area.width, 1, kLargestTileStep);
    const int64_t stepY = std::clamp<int64_t>(area.height, 1, kLargestTileStep);
    for (int64_t x = startX; x < width; x += stepX)
        for (int64_t y = startY; y < height; y += stepY)
            canvas.DrawImage(sheet, area, double(x), double(y));
}

} // namespace

std::shared_ptr<Platform::ImageSurface>
MakeResizedBitmapPicture(const Platform::ImageSurface& sheet, const Platform::PixelRect& area, int32_t width,
                         int32_t height, int32_t resizeType, const Platform::PixelRect& window)
{
    if (area.width == width && area.height == height)
        resizeType = kResizeStretch;
    if (resizeType < 0 || resizeType > 2)
        return nullptr;
    const Platform::PixelRect part = window.Intersect({0, 0, width, height});
    auto picture = std::make_shared<Platform::ImageSurface>(part.width, part.height);
    if (part.IsEmpty() || area.IsEmpty())
        return picture;
    Platform::Canvas canvas(*picture);
    // The whole picture's corner in the part's coordinates.
    const double left = -double(part.x);
    const double top = -double(part.y);
    switch (resizeType)
    {
    case kResizeStretch:
        if (area.width == width && area.height == height)
            canvas.DrawImage(sheet, area, left, top);
        else
            canvas.DrawImageScaled(
                sheet, {double(area.x), double(area.y), double(area.width), double(area.height)},
                {left, top, double(width), double(height)}, Platform::ImageFilter::Bilinear);
        break;
    case kResizeTile:
        // Separate blits are cheaper than a repeating pattern while few copies are needed. Both start
        // at the whole copy that holds the part's corner.
        if (double(width) / area.width < 3 && double(height) / area.height < 3)
            TileWithCopies(canvas, sheet, area, -(part.x % area.width), -(part.y % area.height), part.width,
                           part.height);
        else
            canvas.DrawImageTiled(sheet, area,
                                  {-double(part.x % area.width), -double(part.y % area.height),
                                   double(part.width + part.x % area.width),
                                   double(part.height + part.y % area.height)});
        break;
    case kResizeCenter:
        // Whole pixels, so the centred copy stays sharp; an odd margin leaves the extra pixel right
        // and below.
        canvas.DrawImage(sheet, area, left + std::floor((width - area.width) * 0.5),
                         top + std::floor((height - area.height) * 0.5));
        break;
    }
    return picture;
}

} // namespace Orb
