// The scroll view's bars: when they show, what range, steps and thumb they get, and how they and the
// content's offset follow each other.
#include "OrbFramework/Controls/ScrollView/LScrollView.h"

#include "OrbFramework/ControlBase/Control/LPointParam.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
constexpr uint32_t kModifierShift = 0x08;
constexpr uint32_t kModifierAlt = 0x40;

bool IsShown(const RCPtr<LControl>& control)
{
    return control && control->IsVisibleInChain(false);
}
} // namespace

bool LScrollView::IsHorizontalBarShown() const
{
    return IsShown(mHorizontalBar);
}

bool LScrollView::IsVerticalBarShown() const
{
    return IsShown(mVerticalBar);
}

bool LScrollView::BarTakesRoom(bool vertical) const
{
    if (mCorner)
        return (vertical ? mCorner->GetWidth() : mCorner->GetHeight()) > 0;
    const RCPtr<LControl>& bar = vertical ? mVerticalBar : mHorizontalBar;
    return bar && (vertical ? bar->GetWidth() : bar->GetHeight()) > 0;
}

int32_t LScrollView::UpdateScrollBars()
{
    if (mUpdatingBars)
        return 1;
    mUpdatingBars = true;
    const RCPtr<LControl> hold(this);

    const bool verticalBefore = IsVerticalBarShown();
    const bool horizontalBefore = IsHorizontalBarShown();
    const bool verticalRoom = BarTakesRoom(true);
    const bool horizontalRoom = BarTakesRoom(false);
    const RectD clientBefore = GetClientSize();
    PointD view(clientBefore.width, clientBefore.height);
    // Only a shown bar's thickness is given back, as only a shown bar's was taken off: a corner keeps
    // its size beside a missing or hidden bar, and counting it made the view larger than it is, so
    // content up to a bar's thickness too large got no bar and could not be reached.
    if (verticalRoom && verticalBefore)
        view.x += mBarThickness.x;
    if (horizontalRoom && horizontalBefore)
        view.y += mBarThickness.y;

    UpdateAutoClientExtent();

    bool needVertical = mClientExtent.y > view.y;
    const bool needHorizontal = mClientExtent.x > view.x - (needVertical ? mBarThickness.x : 0.0);
    if (needHorizontal && !needVertical)
        needVertical = mClientExtent.y > view.y - mBarThickness.y;

    ShowBar(true, needVertical);
    ShowBar(false, needHorizontal);
    UpdateScrollBarValues();

    if (IsVerticalBarShown() != verticalBefore)
        OnScrollBarVisibilityChanged(true);
    if (IsHorizontalBarShown() != horizontalBefore)
        OnScrollBarVisibilityChanged(false);
    const RectD clientAfter = GetClientSize();
    if (clientAfter.width != clientBefore.width || clientAfter.height != clientBefore.height)
        OnClientRectChanged();

    UpdateAutoClientExtent();
    mUpdatingBars = false;
    return S_OK;
}

void LScrollView::ShowBar(bool vertical, bool show)
{
    const RCPtr<LControl> bar = vertical ? mVerticalBar : mHorizontalBar;
    if (!bar || IsShown(bar) == show)
        return;
    // The bars take their thickness from the corner when there is one.
    const RCPtr<LControl> sized = mCorner ? mCorner : bar;
    if (!sized->GetLayout())
        return;
    const int32_t axis = vertical ? LLayoutDescriptor::AxisX : LLayoutDescriptor::AxisY;
    const PositionSpec position = sized->GetLayout()->Position(axis);
    SizeSpec size = sized->GetLayout()->Size(axis);
    size.referenceKind = SizeToSelf;
    size.referenceName = WString();
    size.abs = show ? std::trunc(vertical ? mBarThickness.x : mBarThickness.y) : 0.0;
    sized->SetLayout(axis, position, size);
}

void LScrollView::UpdateScrollBarValues()
{
    UpdateBarValue(false);
    UpdateBarValue(true);
}

void LScrollView::UpdateBarValue(bool vertical)
{
    const RCPtr<LControl> bar = vertical ? mVerticalBar : mHorizontalBar;
    IScrollBarControl* steps = AsBar(bar.Get());
    if (steps == nullptr || bar->GetParent() == nullptr)
        return;
    const RectD client = GetClientSize();
    const double extent = vertical ? mClientExtent.y : mClientExtent.x;
    const double viewLength = vertical ? client.height : client.width;

    if (vertical && mVerticalStepped != 0 && mVerticalStep > 0)
    {
        const double total = std::trunc(extent / mVerticalStep);
        const double visible = std::trunc(viewLength / mVerticalStep);
        const double before = bar->GetValue();
        double line = 1.0, page = std::min(visible, 1.0), thumb = 1.0;
        if (total > visible)
        {
            line = 1.0 / (total - visible);
            page = std::min(1.0, visible * line);
            thumb = visible / total;
        }
        steps->SetLineStep(line);
        steps->SetPageStep(page);
        steps->SetThumbFraction(thumb);
        steps->UpdateThumbSize();
        const double maximum = std::max(total - visible, 0.0);
        bar->SetValueRange(0.0, maximum, 0);
        const double value = std::min(before, maximum);
        bar->SetNormalizedValue(maximum > 0 ? value / maximum : 0.0);
        return;
    }

    const double range = extent - viewLength;
    double thumb = 1.0, page = 1.0;
    if (extent > viewLength)
    {
        thumb = std::clamp(float(viewLength / extent), 0.0f, 1.0f);
        page = std::clamp(float(viewLength / range), 0.0f, 1.0f);
    }
    bar->SetValueRange(0.0, range, 0);
    steps->SetThumbFraction(thumb);
    steps->UpdateThumbSize();
    steps->SetPageStep(page);
    steps->SetLineStep(page / 10.0);
    const double position = std::max(0.0, std::round(range * bar->GetNormalizedValue()));
    const PointD offset = GetScrollOffset();
    if (position != (vertical ? offset.y : offset.x))
        SetScrollOffset(vertical ? PointD(offset.x, position) : PointD(position, offset.y));
}

int32_t LScrollView::ScrollContent(const PointD& oldOffset, const PointD& newOffset)
{
    const RectD client = GetClientSize();
    for (const bool vertical : {false, true})
    {
        const RCPtr<LControl> bar = vertical ? mVerticalBar : mHorizontalBar;
        if (!bar)
            continue;
        const double range =
            std::max(0.0, vertical ? mClientExtent.y - client.height : mClientExtent.x - client.width);
        const double offset = vertical ? newOffset.y : newOffset.x;
        const double normalized = range == 0.0 ? 0.0 : offset / range;
        const RCPtr<LNotificationDistributor> sender(bar.Get());
        // The bar follows the content without telling the view back. A bar the view does not listen
        // to (its handler was taken away) is set as it is: switching off a handler that is not there
        // would throw out of the scroll, and the program would end with its error box.
        if (mViewHandler && mViewHandler->HasHandler(sender, u"NID_VALUE_CHANGE"))
        {
            CAutoNotificationDisabler<LScrollView> quiet(mViewHandler, sender, u"NID_VALUE_CHANGE");
            bar->SetNormalizedValue(normalized);
        }
        else
            bar->SetNormalizedValue(normalized);
    }
    return LControl::ScrollContent(oldOffset, newOffset);
}

int32_t LScrollView::ApplyWheel(LControl* bar, bool add, uint32_t modifiers)
{
    IScrollBarControl* steps = AsBar(bar);
    if (steps == nullptr)
        return 1;
    const double step = (modifiers & kModifierShift) != 0 ? steps->GetPageStep() : steps->GetLineStep();
    bar->SetNormalizedValue(bar->GetNormalizedValue() + (add ? step : -step));
    return S_OK;
}

int32_t LScrollView::OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    const bool horizontal = IsHorizontalBarShown();
    const bool vertical = IsVerticalBarShown();
    if (!param || (!horizontal && !vertical))
        return 1;
    const uint32_t modifiers = param->GetModifiers();
    LControl* bar;
    if (horizontal && vertical)
        bar = (modifiers & kModifierAlt) != 0 ? mHorizontalBar.Get() : mVerticalBar.Get();
    else
        bar = vertical ? mVerticalBar.Get() : mHorizontalBar.Get();
    // Direction 0 turns the wheel towards the user: the content moves on, as a page does.
    return ApplyWheel(bar, param->GetDirection() == 0, modifiers);
}

int32_t LScrollView::OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    const bool horizontal = IsHorizontalBarShown();
    const bool vertical = IsVerticalBarShown();
    if (!param || (!horizontal && !vertical))
        return 1;
    LControl* bar = horizontal ? mHorizontalBar.Get() : mVerticalBar.Get();
    // Direction 3 is a tilt (or swipe) to the right, which moves the view to the right as on every
    // desktop; direction 2 moves it to the left.
    return ApplyWheel(bar, param->GetDirection() == 3, param->GetModifiers());
}

} // namespace Orb
