// Line metrics in whole pixels from a face's design units, rounded the way the system's raster text
// has always reported them, so that line heights, and every layout built on them, stay what the skins
// were made for.
#pragma once

#include "Platform/Graphics/TextFont.h"

#include <cstdint>

namespace Orb
{

struct GdiLineMetrics
{
    int32_t height = 0;
    int32_t ascent = 0; // negative: upwards from the baseline
    int32_t descent = 0;
};

// emSize: the font's size taken as pixels at 96 dpi (single precision throughout).
GdiLineMetrics ComputeGdiLineMetrics(const Platform::FontDesignMetrics& design, float emSize);

} // namespace Orb
