/*
 * Runs a tooltip through three states driven by OnTick. ShowAtCursor limits the width and starts
 * either waiting or shown, and it requests idle ticks. OnTick turns waiting into shown after the
 * delay, and shown into Hide after the show time. Hide releases the ticks, records the hide time
 * in a value shared by every tooltip and asks the parent to remove it once. A tooltip shown within
 * the chain window of the last hide skips the wait.
 */
#include "OrbFramework/Controls/ToolTip/LToolTip.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <algorithm>

namespace Orb
{

namespace
{
// One value for the program; UI thread only. A plain value: nothing to build or destroy.
uint32_t gLastHideTime = 0;
} // namespace

LToolTip::LToolTip(LControl* parent, const WString& name) : LControl(parent, name) {}

uint32_t LToolTip::GetLastHideTime()
{
    return gLastHideTime;
}

void LToolTip::SetLastHideTime(uint32_t milliseconds)
{
    gLastHideTime = milliseconds;
}

int32_t LToolTip::ShowAtCursor()
{
    const RCPtr<LControl> hold(this);
    if (const RCPtr<IRootWindowServices> root = GetRootWindow(); root && mLayout)
    {
        SizeLimitSpec minimum;
        mLayout->GetMinSize(LLayoutDescriptor::AxisX, minimum);
        SizeLimitSpec maximum;
        // For example, a client width of 800 caps the tooltip at 792.
        maximum.abs = double(root->GetClientSize().x - kWidthMargin);
        SetMinMaxSize(LLayoutDescriptor::AxisX, minimum, maximum);
    }
    const uint32_t now = NowMilliseconds();
    mStateTime = now;
    // Unsigned subtraction gives the elapsed milliseconds. For example, now 1030 and last hide
    // 1000 give 30, which is under 50, so it shows at once.
    if (now - gLastHideTime < kChainWindowMs)
    {
        mState = kShown;
        PlaceAtCursor();
        SetVisible(true);
    }
    else
    {
        mState = kWaiting;
    }
    // Idle ticks drive OnTick; Hide releases them.
    RequestIdle();
    return S_OK;
}

int32_t LToolTip::Hide()
{
    const RCPtr<LControl> hold(this);
    // Idle is released only when a state holds it, keeping each request paired with one release.
    if (mState != kIdle)
    {
        mState = kIdle;
        ReleaseIdle();
    }
    // Only hiding a visible tooltip opens the chain window. A tooltip hidden while still waiting
    // leaves it alone.
    if (IsVisibleInChain(false))
        gLastHideTime = NowMilliseconds();
    // Hidden by its own timer and then by its owner before the removal is carried out: leave once.
    if (mLeaving)
        return S_OK;
    mLeaving = true;
    if (LControl* parent = GetParent())
        parent->RemoveChildDeferred(this);
    return S_OK;
}

void LToolTip::PlaceAtCursor()
{
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    LControl* parent = GetParent();
    if (!root || parent == nullptr || !mLayout)
        return;
    const PointI pointer = root->GetCursorPos();
    const PointD origin = parent->GetRootPosition();
    const PointI client = root->GetClientSize();
    const double pointerAt[2] = {double(pointer.x), double(pointer.y + kPointerGap)};
    const double clientExtent[2] = {double(client.x), double(client.y)};
    const double extent[2] = {GetWidth(), GetHeight()};
    const double parentAt[2] = {origin.x, origin.y};
    // Per axis, the position is pushed left or up to fit in the window, then clamped at 0. It is
    // then made relative to the parent, keeping the layout's size spec. For example, pointer y 400
    // with gap 20 gives 420; height 100 in a 480-high client gives 380.
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        double position = pointerAt[axis];
        if (position + extent[axis] > clientExtent[axis])
            position = clientExtent[axis] - extent[axis];
        position = std::max(position, 0.0);
        PositionSpec place;
        SizeSpec size;
        mLayout->GetLayout(axis, place, size);
        place.abs = position - parentAt[axis];
        place.rel = 0.0f;
        place.referenceKind = PositionToParent;
        SetLayout(axis, place, size);
    }
}

// The whole tooltip area takes hits.
bool LToolTip::IsTransparentAt(const PointI&)
{
    return false;
}

int32_t LToolTip::OnTick()
{
    const RCPtr<LControl> hold(this);
    const uint32_t now = NowMilliseconds();
    // Comparisons are strict, so showing waits more than 500 ms and hiding more than 5000 ms.
    if (mState == kWaiting && now - mStateTime > kShowDelayMs)
    {
        mState = kShown;
        mStateTime = now;
        PlaceAtCursor();
        SetVisible(true);
    }
    else if (mState == kShown && now - mStateTime > kShowTimeMs)
    {
        Hide();
    }
    return LControl::OnTick();
}

int32_t LToolTip::ApplyCreateParams()
{
    SetFocusable(true);
    return S_OK;
}

int32_t LToolTip::OnCreated()
{
    // Made hidden: it shows when its delay has passed.
    SetVisible(false);
    return S_OK;
}

} // namespace Orb
