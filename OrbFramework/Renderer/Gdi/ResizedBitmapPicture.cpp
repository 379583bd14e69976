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

// Separate blits are cheaper than a repeating pattern while few copies are needed.
void TileWithCopies(Platform::Canvas& canvas, const Platform::ImageSurface& sheet,
                    const Platform::PixelRect& area, int32_t width, int32_t height)
{
    const int64_t stepX = std::clamp<int64_t>(area.width, -kLargestTileStep, kLargestTileStep);
    const int64_t stepY = std::clamp<int64_t>(area.height, -kLargestTileStep, kLargestTileStep);
    for (int64_t x = 0; x < width; x += stepX)
        for (int64_t y = 0; y < height; y += stepY)
            canvas.DrawImage(sheet, area, double(x), double(y));
}

} // namespace

std::shared_ptr<Platform::ImageSurface> MakeResizedBitmapPicture(const Platform::ImageSurface& sheet,
                                                                 const Platform::PixelRect& area,
                                                                 int32_t width, int32_t height,
                                                                 int32_t resizeType)
{
    if (area.width == width && area.height == height)
        resizeType = kResizeStretch;
    if (resizeType < 0 || resizeType > 2)
        return nullptr;
    auto picture = std::make_shared<Platform::ImageSurface>(width, height);
    if (width <= 0 || height <= 0 || area.IsEmpty())
        return picture;
    Platform::Canvas canvas(*picture);
    switch (resizeType)
    {
    case kResizeStretch:
        if (area.width == width && area.height == height)
            canvas.DrawImage(sheet, area, 0, 0);
        else
            canvas.DrawImageScaled(sheet,
                                   {double(area.x), double(area.y), double(area.width), double(area.height)},
                                   {0, 0, double(width), double(height)}, Platform::ImageFilter::Bilinear);
        break;
    case kResizeTile:
        if (double(width) / area.width < 3 && double(height) / area.height < 3)
            TileWithCopies(canvas, sheet, area, width, height);
        else
            canvas.DrawImageTiled(sheet, area, {0, 0, double(width), double(height)});
        break;
    case kResizeCenter:
        // Whole pixels, so the centred copy stays sharp; an odd margin leaves the extra pixel right
        // and below.
        canvas.DrawImage(sheet, area, std::floor((width - area.width) * 0.5),
                         std::floor((height - area.height) * 0.5));
        break;
    }
    return picture;
}

} // namespace Orb
