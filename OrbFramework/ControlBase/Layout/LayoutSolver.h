// The arithmetic of the layout solver, free of controls: the rounding every layout step uses and the
// placement of one axis against its reference boxes. The control gathers the boxes from its tree
// (LControlLayout.cpp) and hands them here.
#pragma once

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <cstdint>

namespace Orb
{

// Halves away from zero, -0.0 counting as negative, then truncation through a 64-bit integer.
double LayoutRound(double value);

// One axis of a reference rectangle: where it starts and how long it is.
struct LayoutBox
{
    double origin = 0.0;
    double extent = 0.0;
};

// The boxes one axis can be measured against.
struct LayoutAxisBoxes
{
    LayoutBox parent;
    LayoutBox client;
    LayoutBox positionSibling;
    LayoutBox sizeSibling;
    // The parent's scroll offset on this axis; a docked control adds it back.
    double scroll = 0.0;
};

// The near edge and size of one axis (before snapping to pixels).
void SolveLayoutAxis(const PositionSpec& position, const SizeSpec& size, const LayoutAxisBoxes& boxes,
                     double& nearEdge, double& extent);

// A "Self" minimum or maximum: the size raised or cut, the position moved so that the anchor stays.
// 1 when something changed, else 0. A maximum of 0 never limits.
int32_t ApplySelfMinimum(double minimum, float anchor, double& position, double& size);
int32_t ApplySelfMaximum(double maximum, float anchor, double& position, double& size);

// A minimum against a control reference whose far edge is farEdge; E_FAIL for anchors the rule cannot
// keep (the axis is left alone), 1 changed, 0 not.
int32_t ApplyReferenceMinimum(double farEdge, float anchor, double& position, double& size);
// A maximum against a control reference: a control that runs past farEdge is cut back so that it ends
// there, keeping the point at its anchor's share of the overflow; it collapses to size 0 at the far
// edge rather than start beyond it. 1 changed, 0 not.
int32_t ApplyReferenceMaximum(double farEdge, float anchor, double& position, double& size);

} // namespace Orb
