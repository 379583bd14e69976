// The same drawing made by the raster renderer and by the GL renderer into offscreen contexts of one
// size, read back as straight 0xAARRGGBB pixels, and compared with a tolerance.
#pragma once

#include "OrbFramework/Renderer/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace OrbTest
{

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // top row first

    uint32_t At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels[size_t(y * width + x)];
    }
};

using Drawing = std::function<void(Orb::LRenderer&)>;

// One pass of the drawing with the raster renderer.
Picture DrawRaster(int width, int height, const Drawing& drawing);
// The same with the GL renderer; false (and no picture) when this machine has no GL context.
bool DrawGL(int width, int height, const Drawing& drawing, Picture& picture);

// Pixels whose channels differ by more than the tolerance may number at most allowedPixels.
::testing::AssertionResult PicturesMatch(const Picture& raster, const Picture& gl, int tolerance,
                                         int allowedPixels);

// Writes the picture as a PAM image (RGB with alpha), for a person to look at.
bool WritePicture(const Picture& picture, const std::string& path);

} // namespace OrbTest
