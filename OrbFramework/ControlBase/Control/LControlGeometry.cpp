// Geometry: laying a control out from its layout, applying bounds, the layout-spec setters, minimum and
// maximum sizes, the children's bounding box, root positions, point conversion and the scroll offset.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/Layout/LayoutSolver.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Orb
{

namespace
{
// Sizes and work-area values are clamped to plus or minus this. Every whole number up to 2^52 is
// exact in a double.
constexpr double kUnbounded = 4503599627370496.0; // 2^52
// A size change smaller than this counts as no resize, so a bare move does not start the
// children's resize pass.
constexpr double kSizeTolerance = 2.220446049250313e-15;

double ClampUnbounded(double value)
{
    return std::clamp(value, -kUnbounded, kUnbounded);
}

// Reference names are compared only when a reference is used, so a leftover name cannot make two
// equal limits differ.
bool SameLimit(const SizeLimitSpec& a, const SizeLimitSpec& b)
{
    return a.hasReference == b.hasReference && a.rel == b.rel && a.abs == b.abs &&
           (!a.hasReference || a.referenceName == b.referenceName);
}
} // namespace

// The sibling name matters only for sibling-relative positions.
bool SamePositionSpec(const PositionSpec& a, const PositionSpec& b)
{
    return a.anchor == b.anchor && a.referenceKind == b.referenceKind && a.rel == b.rel && a.abs == b.abs &&
           a.docked == b.docked &&
           (a.referenceKind != PositionToSibling || a.referenceName == b.referenceName);
}

bool SameSizeSpec(const SizeSpec& a, const SizeSpec& b)
{
    return a.referenceKind == b.referenceKind && a.rel == b.rel && a.abs == b.abs &&
           (a.referenceKind != SizeToSibling || a.referenceName == b.referenceName);
}

// Child controls are laid out against their parent. A root control is laid out against the work
// area, the root window's client size and the cursor position in client coordinates. The result is
// SetBounds's: 1 for unchanged, S_OK for changed.
int32_t LControl::UpdateLayout()
{
    if (!mLayout)
        return E_FAIL;
    RectD rect;
    if (mParent)
    {
        ComputeLayoutRect(mLayout.Get(), mParent.Get(), RectD(), PointD(), PointD(), rect);
    }
    else
    {
        // A created root control that has lost its window cannot be laid out.
        if (mCreated && !mRootWindow)
            return E_FAIL;
        IFrameworkApp* app = App();
        RectD screen;
        if (app != nullptr)
        {
            const RectI work = app->GetWorkArea();
            screen.width = ClampUnbounded(work.width);
            screen.height = ClampUnbounded(work.height);
        }
        // The window is chosen in this order: the control's own, then the application's active
        // one, then its first one.
        RCPtr<IRootWindowServices> root = mRootWindow;
        if (!root && app != nullptr)
            root = app->GetActiveRootWindow();
        if (!root && app != nullptr)
            root = app->GetRootWindow(0);
        if (!root)
            return E_FAIL;
        const PointI clientSize = root->GetClientSize();
        const RectI client = root->GetClientRect();
        // The work area is moved into client coordinates. Example: a client area at (100, 50)
        // gives a screen origin of (-100, -50).
        screen.x = -double(client.x);
        screen.y = -double(client.y);
        PointD pointer;
        if (app != nullptr)
        {
            const PointI cursor = app->GetCursorPos();
            pointer = PointD(double(cursor.x) - client.x, double(cursor.y) - client.y);
        }
        ComputeLayoutRect(mLayout.Get(), nullptr, screen, PointD(clientSize.x, clientSize.y), pointer, rect);
    }
    PointD position(rect.x, rect.y);
    PointD size(rect.width, rect.height);
    ApplyLayoutMinSize(position, size);
    ApplyLayoutMaxSize(position, size);
    RectD snapped(position.x, position.y, size.x, size.y);
    snapped.SnapToPixels();
    return SetBounds(PointD(snapped.x, snapped.y), PointD(snapped.width, snapped.height));
}

int32_t LControl::SetBounds(const PointD& position, const PointD& size)
{
    // Exact equality returns 1, which UpdateLayout passes on and the sibling loop below reads as
    // "did not move".
    if (position.x == mRect.x && position.y == mRect.y && size.x == mRect.width && size.y == mRect.height)
        return 1;
    OnBeginResize();
    const bool sizeChanged = std::fabs(size.x - mRect.width) >= kSizeTolerance ||
                             std::fabs(size.y - mRect.height) >= kSizeTolerance;
    // The old area is invalidated before the change and the new area after it, so both get
    // repainted.
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    if (mUnclippedCount > 0)
        InvalidateFloatingDescendants();
    mRect = RectD(position.x, position.y, size.x, size.y);
    ResizeLooks();
    // The flag stops re-entry. The children's OnSize leads to their SetBounds, which calls this
    // control's OnChildBoundsChanged, and that skips UpdateLayout while the pass runs.
    if (sizeChanged && !mInChildResizePass)
    {
        mInChildResizePass = true;
        const int32_t width = RoundToInt32(size.x);
        const int32_t height = RoundToInt32(size.y);
        for (uint32_t i = 0; i < mChildren.GetCount(); ++i)
            mChildren.GetAt(i)->OnSize(width, height);
        UpdateLayout();
        mInChildResizePass = false;
    }
    if (mParent)
    {
        const RCPtr<LControl> parent = mParent;
        ChildControlList& siblings = parent->mChildren;
        const int32_t index = siblings.IndexOf(this);
        // Later siblings are laid out again while they stay unchanged. The loop stops at the first
        // one that moves or fails, because a sibling that moves runs this same loop for the
        // siblings after it.
        for (uint32_t i = uint32_t(index + 1); index >= 0 && i < siblings.GetCount(); ++i)
            if (siblings.GetAt(i)->UpdateLayout() != 1)
                break;
        parent->OnChildBoundsChanged(this);
    }
    else if (mRootWindow)
    {
        // A root control resizes its window's client area to its rounded size and keeps the client
        // origin.
        const RectI client = mRootWindow->GetClientRect();
        mRootWindow->SetClientRect(
            RectI(client.x, client.y, RoundToInt32(mRect.width), RoundToInt32(mRect.height)));
    }
    // A control that collapses to zero (or NaN) width or height while on the focus path hands
    // focus to its parent.
    if ((!(mRect.width > 0.0) || !(mRect.height > 0.0)) && (mHasFocus || mContainsFocus) && mParent)
        mParent->SetFocus(true);
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    if (mUnclippedCount > 0)
        InvalidateFloatingDescendants();
    OnEndResize();
    return S_OK;
}

int32_t LControl::SetLayout(int32_t axis, const PositionSpec& position, const SizeSpec& size)
{
    // Returns 0 when the layout stored what was asked, and 1 when there is no layout or the stored
    // spec differs. Axis 0 is x and axis 1 is y, as SetLayoutBothAxes shows.
    if (!mLayout)
        return 1;
    // A change in docking touches the parent's child list.
    if ((axis == 0 || axis == 1) && position.docked != mLayout->IsDocked(axis) && mParent)
        mParent->mChildren.Touch();
    mLayout->SetLayout(axis, position, size);
    UpdateLayout();
    PositionSpec storedPosition;
    SizeSpec storedSize;
    if (mLayout->GetLayout(axis, storedPosition, storedSize) < 0)
        return 1;
    return SamePositionSpec(storedPosition, position) && SameSizeSpec(storedSize, size) ? 0 : 1;
}

int32_t LControl::SetLayoutBothAxes(const PositionSpec& xPosition, const SizeSpec& xSize,
                                    const PositionSpec& yPosition, const SizeSpec& ySize)
{
    if (!mLayout)
        return 1;
    if ((xPosition.docked != mLayout->IsDocked(0) || yPosition.docked != mLayout->IsDocked(1)) && mParent)
        mParent->mChildren.Touch();
    mLayout->SetLayout(0, xPosition, xSize);
    mLayout->SetLayout(1, yPosition, ySize);
    UpdateLayout();
    PositionSpec px, py;
    SizeSpec sx, sy;
    mLayout->GetLayout(0, px, sx);
    mLayout->GetLayout(1, py, sy);
    return SamePositionSpec(px, xPosition) && SameSizeSpec(sx, xSize) && SamePositionSpec(py, yPosition) &&
                   SameSizeSpec(sy, ySize)
               ? 0
               : 1;
}

int32_t LControl::SetMinMaxSize(int32_t axis, const SizeLimitSpec& minimum, const SizeLimitSpec& maximum)
{
    // Uses the same 0 and 1 convention as SetLayout, read back through SameLimit.
    if (!mLayout)
        return 1;
    mLayout->SetMinSize(axis, minimum);
    mLayout->SetMaxSize(axis, maximum);
    UpdateLayout();
    SizeLimitSpec storedMinimum, storedMaximum;
    if (mLayout->GetMinSize(axis, storedMinimum) < 0 || mLayout->GetMaxSize(axis, storedMaximum) < 0)
        return 1;
    return SameLimit(storedMinimum, minimum) && SameLimit(storedMaximum, maximum) ? 0 : 1;
}

// For each axis the size is set to zero relative to itself, laid out, read, and restored. The
// minimum limits decide the size that is read, but the control really moves twice per axis, with
// invalidation.
PointD LControl::GetMinimumSize()
{
    PointD result;
    if (!mLayout)
        return result;
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        PositionSpec position;
        SizeSpec saved;
        mLayout->GetLayout(axis, position, saved);
        SizeSpec zero;
        zero.referenceKind = SizeToSelf;
        zero.rel = 0.0f;
        zero.abs = 0.0;
        SetLayout(axis, position, zero);
        result[axis] = axis == 0 ? mRect.width : mRect.height;
        SetLayout(axis, position, saved);
    }
    return result;
}

PointD LControl::GetMaximumSize()
{
    PointD result;
    if (!mLayout)
        return result;
    for (int32_t axis = 0; axis < 2; ++axis)
        result[axis] = mLayout->MaxSize(axis).hasReference ? 0.0 : mLayout->MaxSize(axis).abs;
    return result;
}

RectD LControl::GetChildrenBounds()
{
    // The 64-bit sums keep x plus width past INT32_MAX from overflowing. Docked children are left
    // out.
    int64_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    bool any = false;
    for (uint32_t i = mChildren.GetCount(); i-- > 0;)
    {
        LControl* child = mChildren.GetAt(i).Get();
        if (child->IsDockedOnAnyAxis())
            continue;
        const RectI r = child->mRect;
        left = std::min<int64_t>(left, r.x);
        top = std::min<int64_t>(top, r.y);
        right = std::max<int64_t>(right, int64_t(r.x) + r.width);
        bottom = std::max<int64_t>(bottom, int64_t(r.y) + r.height);
        any = true;
    }
    if (!any)
        return RectD(INT32_MAX, INT32_MAX, 1, 1);
    return RectD(double(left), double(top), double(right - left), double(bottom - top));
}

PointD LControl::GetRootPosition() const
{
    PointD position(mRect.x, mRect.y);
    // Each ancestor adds its position and its client inset and subtracts its scroll offset.
    // Example: a parent at (10, 20) with an inset of (2, 2) and a scroll of (0, 30) puts a child
    // at (5, 5) at (17, -3).
    for (const LControl* ancestor = mParent.Get(); ancestor != nullptr; ancestor = ancestor->mParent.Get())
    {
        const RectD client = ancestor->GetClientRect(-1);
        position.x += client.x - ancestor->mScrollOffset.x + ancestor->mRect.x;
        position.y += client.y - ancestor->mScrollOffset.y + ancestor->mRect.y;
    }
    return position;
}

int32_t LControl::ConvertPointFrom(const LControl* other, PointD& point) const
{
    if (other == nullptr)
        return E_INVALIDARG;
    // Root positions are rounded to integers before the difference is added.
    const PointI from = other->GetRootPosition().ToInt();
    const PointI to = GetRootPosition().ToInt();
    point.x += double(from.x) - double(to.x);
    point.y += double(from.y) - double(to.y);
    return S_OK;
}

RectD LControl::GetContentExtent(LControl*)
{
    return RectD(0, 0, kUnbounded, kUnbounded);
}

RectD LControl::GetClientSize() const
{
    const RectD client = GetClientRect(-1);
    return RectD(0, 0, ClampUnbounded(client.width), ClampUnbounded(client.height));
}

RectD LControl::GetVisibleContentRect() const
{
    const RectD size = GetClientSize();
    return RectD(mScrollOffset.x, mScrollOffset.y, size.width, size.height);
}

int32_t LControl::OnBeginResize()
{
    const RectD client = GetClientRect(-1);
    // Records the clamped client rect and raises mResizing, which OnChildChanged reads.
    mSavedClientRect = RectD(ClampUnbounded(client.x), ClampUnbounded(client.y), ClampUnbounded(client.width),
                             ClampUnbounded(client.height));
    mResizing = true;
    return S_OK;
}

int32_t LControl::OnEndResize()
{
    mResizing = false;
    // The content cache is the only thing that follows the client size, and it stays off.
    return S_OK;
}

int32_t LControl::OnSize(int32_t, int32_t)
{
    UpdateLayout();
    return S_OK;
}

int32_t LControl::OnParentScrolled(const PointD&, const PointD&)
{
    if (IsDockedOnAnyAxis())
        UpdateLayout();
    return S_OK;
}

int32_t LControl::OnChildBoundsChanged(LControl* child)
{
    if (!mInChildResizePass)
        UpdateLayout();
    OnChildChanged(child);
    return S_OK;
}

int32_t LControl::OnChildChanged(LControl* child)
{
    if (child == nullptr)
        return 0;
    // Docked children always get 1. Others get 0 during a resize or a scroll.
    return child->IsDockedOnAnyAxis() || (!mResizing && !mInSetScrollOffset) ? 1 : 0;
}

const PointD& LControl::SetScrollOffset(const PointD& offset)
{
    mInSetScrollOffset = true;
    // The offset is rounded before the comparison, so a sub-rounding change does nothing.
    const PointD rounded(LayoutRound(offset.x), LayoutRound(offset.y));
    if (rounded == mScrollOffset)
    {
        mInSetScrollOffset = false;
        return mScrollOffset;
    }
    InvalidateFloatingDescendants();
    const PointD old = mScrollOffset;
    mScrollOffset = rounded;
    for (uint32_t i = 0; i < mChildren.GetCount(); ++i)
    {
        const RCPtr<LControl> child = mChildren.GetAt(i);
        // mChildIsDocked describes the child being told about the scroll, and only for the length
        // of that call.
        mChildIsDocked = child->IsDockedOnAnyAxis();
        child->OnParentScrolled(old, mScrollOffset);
        mChildIsDocked = false;
    }
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    ScrollContent(old, mScrollOffset);
    DistributeNotification(u"NID_SCROLL_OFFSET_CHANGE");
    if (const RCPtr<IRootWindowServices> root = GetRootWindow())
    {
        const PointI pointer = root->GetCursorPos();
        const RCPtr<LControl> top = GetRootControl();
        const PointD here = GetRootPosition();
        const PointD topPosition = top->GetRootPosition();
        const double x = pointer.x + topPosition.x - here.x;
        const double y = pointer.y + topPosition.y - here.y;
        // The hit test runs again only when the pointer lies inside this control's rounded bounds,
        // so hover follows the content that moved under a still cursor.
        if (x >= 0 && y >= 0 && x < RoundToInt32(mRect.width) && y < RoundToInt32(mRect.height))
        {
            PointI local;
            root->HitTest(pointer, local, true);
        }
    }
    mInSetScrollOffset = false;
    return mScrollOffset;
}

int32_t LControl::ScrollContent(const PointD&, const PointD&)
{
    // Only the content cache moves pixels, and it stays off.
    return S_OK;
}

} // namespace Orb
