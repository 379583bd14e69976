/*
 * Converts a face's design-unit line spacing, ascent and descent into whole pixels at 96 dpi, each
 * rounded and clamped to the int32 range.
 */
#include "OrbFramework/Renderer/Gdi/GdiFontMetrics.h"

#include <cmath>
#include <limits>

namespace Orb
{
namespace
{

int32_t RoundToPixels(float value)
{
    // NaN or infinity from a degenerate size becomes 0, not an undefined cast.
    if (!std::isfinite(value))
        return 0;
    const float rounded = std::round(value);
    if (rounded >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

} // namespace

GdiLineMetrics ComputeGdiLineMetrics(const Platform::FontDesignMetrics& design, float emSize)
{
    GdiLineMetrics metrics;
    // Zero or negative units per em would divide by zero, so all three metrics stay 0.
    if (design.unitsPerEm <= 0)
        return metrics;
    const float em = float(design.unitsPerEm);
    // The height is asked for at 72 dpi and brought to 96, as the system always did.
    const float heightAt72 = float(design.lineSpacing) * emSize / em;
    metrics.height = RoundToPixels(heightAt72 * 96.0f / 72.0f + 0.499f);
    // Negated so the ascent points upwards; the 0.499 offsets push each value away from zero
    // before rounding.
    metrics.ascent = RoundToPixels(float(design.cellAscent) * emSize * -96.0f / (em * 72.0f) - 0.499f);
    metrics.descent = RoundToPixels(float(design.cellDescent) * emSize * 96.0f / (em * 72.0f) + 0.499f);
    return metrics;
}

} // namespace Orb
