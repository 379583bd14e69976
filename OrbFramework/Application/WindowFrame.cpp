/*
 * Derives a top-level window's frame from the root control's minimum and maximum size limits on
 * both axes.
 */
#include "OrbFramework/Application/WindowFrame.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

namespace Orb
{

namespace
{
bool SameLimit(const SizeLimitSpec& a, const SizeLimitSpec& b)
{
    return a.hasReference == b.hasReference && a.rel == b.rel && a.abs == b.abs;
}

bool IsZero(const SizeLimitSpec& limit)
{
    // Only exact zeros count, and hasReference is not looked at.
    return limit.rel == 0.0f && limit.abs == 0.0;
}
} // namespace

WindowFrame ChooseWindowFrame(const LLayoutDescriptor& layout)
{
    constexpr int32_t x = LLayoutDescriptor::AxisX;
    constexpr int32_t y = LLayoutDescriptor::AxisY;
    const bool minZero = IsZero(layout.MinSize(x)) && IsZero(layout.MinSize(y));
    const bool minEqualsMax =
        SameLimit(layout.MinSize(x), layout.MaxSize(x)) && SameLimit(layout.MinSize(y), layout.MaxSize(y));
    const bool allNamed = layout.MinSize(x).hasReference && layout.MinSize(y).hasReference &&
                          layout.MaxSize(x).hasReference && layout.MaxSize(y).hasReference;
    WindowFrame frame;
    // Fixed when all four limits name a reference, or when minimum equals maximum on both axes and
    // the minimums are not both zero (e.g. abs 400 and 300 in both min and max).
    if (allNamed || (minEqualsMax && !minZero))
    {
        frame.resizable = false;
        return frame;
    }
    // A maximum with no reference and an abs of 0 counts as no limit.
    const auto unlimited = [](const SizeLimitSpec& limit) { return !limit.hasReference && limit.abs == 0.0; };
    frame.maximizable = unlimited(layout.MaxSize(x)) && unlimited(layout.MaxSize(y));
    return frame;
}

} // namespace Orb
