// The layout solver's side in the control: gathering the reference boxes from the parent, siblings and
// children, and the minimum and maximum size rules (LayoutSolver.h holds the arithmetic).
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/LControlServices_p.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/Layout/LayoutSolver.h"

#include <algorithm>

namespace Orb
{

namespace
{
// Threshold the maximum rule uses: a reference box whose width or height is not above it counts as
// empty and leaves the size alone.
constexpr double kTiny = 2.220446049250313e-16; // 2^-52

// The sibling's box on one axis, seen from the parent's content: docked siblings are measured without
// the scroll offset their own layout added.
LayoutBox SiblingBox(LControl* parent, const WString& name, int32_t axis)
{
    // A null parent, an empty name or a name no child carries returns the default-constructed box,
    // so specs without a sibling reference still reach the solver.
    LayoutBox box;
    if (parent == nullptr || name.IsEmpty())
        return box;
    const RCPtr<LControl> sibling = parent->FindChildByName(name);
    if (!sibling)
        return box;
    const RectD& r = sibling->GetRect();
    box.origin = axis == 0 ? r.x : r.y;
    box.extent = axis == 0 ? r.width : r.height;
    if (sibling->IsDockedOnAxis(axis))
        box.origin -= parent->GetScrollOffset()[axis];
    return box;
}
} // namespace

// Solves both axes independently from the descriptor's position and size specs. With a parent, the
// reference boxes come from the parent's client rectangle, scroll offset and named siblings.
// Without a parent, parentRect, clientExtent and fallbackPoint are used instead. Returns
// E_INVALIDARG only for a null descriptor.
int32_t LControl::ComputeLayoutRect(const LLayoutDescriptor* layout, LControl* parent,
                                    const RectD& parentRect, const PointD& clientExtent,
                                    const PointD& fallbackPoint, RectD& out)
{
    if (layout == nullptr)
        return E_INVALIDARG;
    double position[2];
    double size[2];
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        PositionSpec positionSpec;
        SizeSpec sizeSpec;
        layout->GetLayout(axis, positionSpec, sizeSpec);
        LayoutAxisBoxes boxes;
        if (parent != nullptr)
        {
            const RectD client = parent->GetClientRect(-1);
            // The parent box origin is the negated client offset: with client.x 4, the parent's
            // outer edge lies at -4 on this axis.
            boxes.parent.origin = -(axis == 0 ? client.x : client.y);
            boxes.parent.extent = axis == 0 ? parent->GetWidth() : parent->GetHeight();
            boxes.client.extent = axis == 0 ? client.width : client.height;
            boxes.scroll = parent->GetScrollOffset()[axis];
            boxes.positionSibling = SiblingBox(parent, positionSpec.referenceName, axis);
            boxes.sizeSibling = SiblingBox(parent, sizeSpec.referenceName, axis);
        }
        else
        {
            boxes.parent.origin = axis == 0 ? parentRect.x : parentRect.y;
            boxes.parent.extent = axis == 0 ? parentRect.width : parentRect.height;
            boxes.client.extent = clientExtent[axis];
            // Without a parent, both sibling boxes collapse to the fallback point with the default
            // extent.
            boxes.positionSibling.origin = fallbackPoint[axis];
            boxes.sizeSibling.origin = fallbackPoint[axis];
        }
        SolveLayoutAxis(positionSpec, sizeSpec, boxes, position[axis], size[axis]);
    }
    // Edges are rounded rather than the size, so two controls whose unrounded edges meet get the
    // same rounded edge and no gap or overlap opens between them.
    const double x = LayoutRound(position[0]);
    const double y = LayoutRound(position[1]);
    out = RectD(x, y, LayoutRound(position[0] + size[0]) - x, LayoutRound(position[1] + size[1]) - y);
    return S_OK;
}

// Returns the last negative result a referenced axis gave; otherwise it returns nonzero when
// either axis changed. An axis without a reference takes its fixed minimum, raises it for text
// growth, and applies it about the axis anchor.
int32_t LControl::ApplyLayoutMinSize(PointD& position, PointD& size)
{
    if (!mLayout)
        return 0;
    int32_t changed = 0;
    int32_t result = 0;
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        const SizeLimitSpec& limit = mLayout->MinSize(axis);
        const float anchor = mLayout->Position(axis).anchor;
        if (!limit.hasReference)
        {
            const double minimum = TextGrowthMinimum(axis, limit.abs, size);
            changed |= ApplySelfMinimum(minimum, anchor, position[axis], size[axis]);
            continue;
        }
        bool usable = false;
        const int32_t axisResult = ApplyMinMaxAgainstControl(axis, false, position, size, usable);
        if (axisResult < 0)
            result = axisResult;
        else
            changed |= axisResult;
    }
    return result < 0 ? result : changed;
}

// The maximum counterpart has no text growth. For a referenced axis only a positive result counts
// as a change, and a negative one is not returned.
int32_t LControl::ApplyLayoutMaxSize(PointD& position, PointD& size)
{
    if (!mLayout)
        return 0;
    int32_t changed = 0;
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        const SizeLimitSpec& limit = mLayout->MaxSize(axis);
        if (!limit.hasReference)
        {
            changed |=
                ApplySelfMaximum(limit.abs, mLayout->Position(axis).anchor, position[axis], size[axis]);
            continue;
        }
        bool usable = false;
        const int32_t axisResult = ApplyMinMaxAgainstControl(axis, true, position, size, usable);
        if (axisResult > 0)
            changed = 1;
    }
    return changed;
}

// Resolves the limit's reference to a box in the parent's coordinates: either a child with that
// name, or the union of the children for "Children". It returns 0 with usable false when neither
// resolves or the box is empty, and otherwise the result of the reference rule.
int32_t LControl::ApplyMinMaxAgainstControl(int32_t axis, bool maximum, PointD& position, PointD& size,
                                            bool& usable)
{
    usable = false;
    const uint32_t count = mChildren.GetCount();
    if (count == 0)
        return 0;
    const SizeLimitSpec& limit = maximum ? mLayout->MaxSize(axis) : mLayout->MinSize(axis);
    const float anchor = mLayout->Position(axis).anchor;
    const RectD client = GetClientRect(-1);
    // A child's rectangle in the coordinates of this control's parent, for the proposed position.
    auto converted = [&](LControl* child)
    {
        // The child's rect is in scrolled content coordinates. The scroll is taken off, and the
        // client offset and proposed position are added. Docked children have the scroll taken off
        // a second time.
        RectD r = child->GetRect();
        r.x = r.x - mScrollOffset.x + client.x + position.x;
        r.y = r.y - mScrollOffset.y + client.y + position.y;
        if (child->IsDockedOnAxis(axis))
        {
            r.x -= mScrollOffset.x;
            r.y -= mScrollOffset.y;
        }
        return r;
    };
    RectD box;
    // A child actually named "Children" takes precedence over the keyword.
    if (const RCPtr<LControl> named = FindChildByName(limit.referenceName))
    {
        box = converted(named.Get());
    }
    else if (limit.referenceName == u"Children")
    {
        LControl* first = mChildren.GetAt(0).Get();
        // A maximum against children is skipped when the first child is docked on both axes.
        if (maximum && first->GetDockedAxisCount() == 2)
            return 0;
        box = converted(first);
        // The union starts from the first child and takes in the rest from last to second. For a
        // minimum, children that do not clip to the parent are left out; for a maximum, every
        // child counts.
        for (uint32_t i = count; i-- > 1;)
        {
            LControl* child = mChildren.GetAt(i).Get();
            if (!maximum && !child->LayoutClipToParent())
                continue;
            const RectD r = converted(child);
            if (axis == 0)
            {
                const double right = std::max(box.x + box.width, r.x + r.width);
                box.x = std::min(box.x, r.x);
                box.width = right - box.x;
            }
            else
            {
                const double bottom = std::max(box.y + box.height, r.y + r.height);
                box.y = std::min(box.y, r.y);
                box.height = bottom - box.y;
            }
        }
        // Only the union's extent is kept, and its origin is moved so the anchor falls on the
        // proposed position. With anchor 0.5, width 200 and position.x 100, box.x becomes 0.
        box.x = position.x - double(anchor) * box.width;
        box.y = position.y - double(anchor) * box.height;
    }
    else
    {
        return 0;
    }
    const double extent = axis == 0 ? box.width : box.height;
    // A maximum needs both extents above kTiny, while a minimum needs only this axis's extent to
    // be positive.
    if (maximum ? !(box.width > kTiny && box.height > kTiny) : !(extent > 0.0))
        return 0;
    usable = true;
    const double origin = axis == 0 ? box.x : box.y;
    // With rel 1, extent 200, origin 0 and abs 10, the edge passed to the rule is 210.
    const double farEdge = double(limit.rel) * extent + origin + limit.abs;
    const int32_t result = maximum ? ApplyReferenceMaximum(farEdge, anchor, position[axis], size[axis])
                                   : ApplyReferenceMinimum(farEdge, anchor, position[axis], size[axis]);
    // The size found against children is for the client area, so the look's frame (outer size
    // minus client size) is added back on this axis.
    if (limit.referenceName == u"Children" && GetLook(-1))
    {
        const RectD shown = GetClientRect(-1);
        size[axis] += axis == 0 ? mRect.width - shown.width : mRect.height - shown.height;
    }
    return result;
}

} // namespace Orb
