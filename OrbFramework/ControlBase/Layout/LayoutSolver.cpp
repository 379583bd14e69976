/*
 * Places a control along one axis and then clamps its size. SolveLayoutAxis turns the position
 * spec into a reference point (a rounded share of a reference box plus pixels). It turns the size
 * spec into an extent, then sets the near edge anchor times the extent before the point. The Apply
 * functions adjust position and size against a limit, returning 1 when they changed them, 0 when
 * not, and E_FAIL when the anchor leaves no way to reach a reference minimum.
 */
#include "OrbFramework/ControlBase/Layout/LayoutSolver.h"

#include <cmath>

namespace Orb
{

double LayoutRound(double value)
{
    const double shifted = std::signbit(value) ? value - 0.5 : value + 0.5;
    if (!(std::fabs(shifted) < 9.2e18))
        return shifted;
    return double(int64_t(shifted));
}

namespace
{
// Any kind other than parent or client selects the size sibling's box.
const LayoutBox& SizeBox(int32_t kind, const LayoutAxisBoxes& boxes)
{
    switch (kind)
    {
    case SizeToParent:
        return boxes.parent;
    case SizeToClient:
        return boxes.client;
    default:
        return boxes.sizeSibling;
    }
}
} // namespace

void SolveLayoutAxis(const PositionSpec& position, const SizeSpec& size, const LayoutAxisBoxes& boxes,
                     double& nearEdge, double& extent)
{
    const float anchor = position.anchor;
    double point;
    switch (position.referenceKind)
    {
    case PositionToParent:
        // The parent's origin is added, the client's is not, since client coordinates start at 0.
        // For example, rel 0.5 of a parent of extent 201 at origin 10, with abs 4, gives
        // round(100.5) + 4 + 10 = 115.
        point = LayoutRound(double(position.rel) * boxes.parent.extent) + position.abs + boxes.parent.origin;
        break;
    case PositionToClient:
        point = LayoutRound(double(position.rel) * boxes.client.extent) + position.abs;
        break;
    default:
        point = LayoutRound(double(position.rel) * boxes.positionSibling.extent) +
                boxes.positionSibling.origin + position.abs;
        break;
    }
    double s = 0.0;
    if (size.referenceKind == SizeToSelf)
    {
        // A self-sized control takes its absolute size, with a negative value clamped to 0.
        s = size.abs < 0.0 ? 0.0 : size.abs;
    }
    else
    {
        const LayoutBox& box = SizeBox(size.referenceKind, boxes);
        const double origin = size.referenceKind == SizeToClient ? 0.0 : box.origin;
        const double farEdge = LayoutRound(double(size.rel) * box.extent) + origin + size.abs;
        // The anchor splits the span. For example, point 100, far edge 300 and anchor 0.5 give s =
        // 200 × 2 = 400 and a near edge at -100. With anchor 1 and a positive d, no branch applies
        // and s stays 0.
        const double d = farEdge - point;
        // The control spans from its reference point to the far edge, split by the anchor; the
        // factors are single precision as the skins were tuned with them.
        if (d > 0.0 && anchor >= 0.0f && anchor < 1.0f)
            s = d * double(1.0f / (1.0f - anchor));
        else if (d < 0.0 && anchor > 0.0f && anchor <= 1.0f)
            s = d * double(1.0f / (-anchor));
    }
    double x = point - double(anchor) * s;
    // A docked control is shifted by the scroll offset after the placement is solved.
    if (position.docked)
        x += boxes.scroll;
    nearEdge = x;
    extent = s;
}

namespace
{
// The new size, with the position moved so that the point at the anchor's share stays; 1.
int32_t ResizeAroundAnchor(double newSize, float anchor, double& position, double& size)
{
    // For example, size 80 grown to 100 with anchor 0.5 moves the position back by 10.
    const double d = newSize - size;
    size = newSize;
    position -= LayoutRound(double(anchor) * d);
    return 1;
}
} // namespace

int32_t ApplySelfMinimum(double minimum, float anchor, double& position, double& size)
{
    return size < minimum ? ResizeAroundAnchor(minimum, anchor, position, size) : 0;
}

int32_t ApplySelfMaximum(double maximum, float anchor, double& position, double& size)
{
    // A maximum of 0 means there is no maximum.
    return maximum != 0.0 && size > maximum ? ResizeAroundAnchor(maximum, anchor, position, size) : 0;
}

int32_t ApplyReferenceMinimum(double farEdge, float anchor, double& position, double& size)
{
    const double p = position;
    // The control starts at or before the far edge. If it ends short of the edge, it grows toward
    // it, with the near edge moving by the anchor's share. For example, p 0, size 50, far edge 100
    // and anchor 0.5 give t 50, position -50 and size 150. Anchor 1 cannot move the end, so it
    // fails.
    if (p <= farEdge)
    {
        if (!(p + size < farEdge))
            return 0;
        if (!(anchor >= 0.0f && anchor < 1.0f))
            return E_FAIL;
        const double t = LayoutRound(double(anchor) * (farEdge - (p + size)) / (1.0 - double(anchor)));
        position = p - t;
        size = LayoutRound(farEdge) - position;
        return 1;
    }
    if (!(anchor > 0.0f && anchor <= 1.0f))
        return E_FAIL;
    // The control starts beyond the edge: it moves back onto the edge and grows by d divided by
    // the anchor. For example, p 120, size 10, far edge 100 and anchor 0.5 give position 100 and
    // size 50.
    const double d = p - farEdge;
    size += LayoutRound(d / double(anchor));
    position = p - d;
    return 1;
}

int32_t ApplyReferenceMaximum(double farEdge, float anchor, double& position, double& size)
{
    const double p = position;
    // A change happens only when the far edge falls strictly inside the control. The near edge
    // then moves by the anchor's share of the overshoot and is clamped so it never passes the
    // rounded edge.
    if (!(p < farEdge && p + size > farEdge))
        return 0;
    position = p - LayoutRound(double(anchor) * (farEdge - (p + size)));
    const double end = LayoutRound(farEdge);
    if (position > end)
        position = end;
    size = end - position;
    return 1;
}

} // namespace Orb
