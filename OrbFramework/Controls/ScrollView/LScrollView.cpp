/*
 * Turns a skin's "hBar", "vBar" and "corner" children into the view's scroll bars, keeps the
 * client extent (set directly or grown from the children's far edges) and maps each bar's value to
 * the content's scroll offset. Initialize binds the parts and subscribes to each bar's
 * "NID_VALUE_CHANGE", and ApplyDescriptor binds them again after creation. Extent changes, child
 * changes and the end of a resize all run UpdateAutoClientExtent and UpdateScrollBars. Three flags
 * (mUpdatingBars, mSettingOffset, mResizingView) stop child changes caused by that work from
 * starting it again. The sizes reported to the layout take off the room the shown bars use.
 */
#include "OrbFramework/Controls/ScrollView/LScrollView.h"

#include "OrbFramework/ControlBase/Control/LControlServices_p.h"
#include "OrbFramework/ControlBase/Control/ClassHandlerTable.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Layout/LayoutSolver.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
// ClampExtent and GetClientSize keep values within plus or minus this bound. GetContentExtent
// reports it as the scroll range on an axis whose extent is 0 or less.
constexpr double kUnbounded = 4503599627370496.0; // 2^52
// When both axes differ from the stored extent by less than this, SetClientExtent returns 1 and
// sends no notification.
constexpr double kExtentTolerance = 2.220446049250313e-15;
constexpr uint32_t kModifierShift = 0x08;
constexpr uint32_t kModifierAlt = 0x40;

double ClampExtent(double value)
{
    return std::clamp(value, -kUnbounded, kUnbounded);
}
} // namespace

LScrollView::LScrollView(LControl* parent, const WString& name) : LControl(parent, name) {}

LScrollView::~LScrollView() = default;

// Gives null for a null control or one that does not implement the interface, so a child with a
// bar's name but another class is not taken as a bar.
IScrollBarControl* LScrollView::AsBar(LControl* control)
{
    return dynamic_cast<IScrollBarControl*>(control);
}

// ---------------------------------------------------------------------------------------------------
// Binding

int32_t LScrollView::Initialize()
{
    // A negative result from the base is returned before any skin part is looked up.
    const int32_t result = LControl::Initialize();
    if (result < 0)
        return result;
    // Created before BindScrollBars, which subscribes to the bars only when a handler exists.
    mViewHandler = ViewHandler::Create(this);
    mCorner = FindChildByName(u"corner");
    const RCPtr<LControl> horizontal = FindChildByName(u"hBar");
    // A child named "hBar" that is no scroll bar leaves the horizontal bar empty, so that axis has
    // no bar.
    mHorizontalBar = AsBar(horizontal.Get()) != nullptr ? horizontal : RCPtr<LControl>();
    const RCPtr<LControl> vertical = FindChildByName(u"vBar");
    mVerticalBar = AsBar(vertical.Get()) != nullptr ? vertical : RCPtr<LControl>();
    BindScrollBars();
    return S_OK;
}

void LScrollView::BindScrollBars()
{
    mBarThickness = PointD(0, 0);
    if (mCorner && mCorner->GetLayout())
    {
        mBarThickness.x = mCorner->GetLayout()->Size(LLayoutDescriptor::AxisX).abs;
        mBarThickness.y = mCorner->GetLayout()->Size(LLayoutDescriptor::AxisY).abs;
    }
    for (const bool vertical : {false, true})
    {
        const RCPtr<LControl>& bar = vertical ? mVerticalBar : mHorizontalBar;
        if (!bar)
            continue;
        // Subscribes only before creation. ApplyDescriptor calls BindScrollBars again later, and
        // this guard keeps it from adding a second handler for the same bar.
        if (!mCreated && mViewHandler)
            mViewHandler->AddHandler(&LScrollView::OnBarValueChanged,
                                     RCPtr<LNotificationDistributor>(bar.Get()), u"NID_VALUE_CHANGE");
        // The vertical bar's thickness is a width (x) and the horizontal bar's a height (y).
        // Example: a corner laid out 0 wide beside a "vBar" 16 wide gives x = 16.
        double& thickness = vertical ? mBarThickness.x : mBarThickness.y;
        if (thickness == 0.0)
            thickness = vertical ? bar->GetWidth() : bar->GetHeight();
        // A corner of size 0 beside a bar without size leaves the thickness 0: such a skin wants no
        // bar on that axis, and the bar stays hidden.
    }
    UpdateScrollBars();
}

int32_t LScrollView::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    if (!mCreated)
        return LControl::ApplyDescriptor(descriptor);
    // Auto extent is off while the descriptor is applied and the bars are rebound, so a
    // half-applied layout cannot set the extent. It is restored and applied once afterwards.
    const int32_t savedMode = mAutoExtentMode;
    mAutoExtentMode = kAutoExtentOff;
    const int32_t result = LControl::ApplyDescriptor(descriptor);
    BindScrollBars();
    mAutoExtentMode = savedMode;
    UpdateAutoClientExtent();
    UpdateScrollBars();
    // Runs the auto extent and bar update again and clears mResizingView.
    OnEndResize();
    return result;
}

int32_t LScrollView::ApplyCreateParams()
{
    const int32_t result = LControl::ApplyCreateParams();
    const LControlDescriptor* descriptor = mDescriptor.Get();
    if (descriptor == nullptr || !descriptor->GetCreateParams())
        return result;
    WString value;
    const bool x =
        descriptor->GetCreateParams()->GetString(u"AUTO_CLIENT_EXTENT_X", value) && IsCreateParamTrue(value);
    const bool y =
        descriptor->GetCreateParams()->GetString(u"AUTO_CLIENT_EXTENT_Y", value) && IsCreateParamTrue(value);
    // The mode is a sum of bits: both params true give 1 + 2 = kAutoExtentBoth. Margins are reset
    // to 0 here.
    mAutoExtentMode = (x ? kAutoExtentWidth : 0) + (y ? kAutoExtentHeight : 0);
    mExtentMarginX = 0;
    mExtentMarginY = 0;
    UpdateAutoClientExtent();
    return result;
}

// ---------------------------------------------------------------------------------------------------
// Notifications

int32_t LScrollView::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                         const RCPtr<LNotification>& notification)
{
    // While notifications are off, nothing is handled and 0 is returned.
    if (!AreNotificationsEnabled())
        return 0;
    // The view's own handlers come first, and a nonzero result keeps the base from seeing the
    // notification.
    if (const int32_t handled = HandleWithClassTable(*this, mViewHandler, sender, notification))
        return handled;
    return LControl::ReceiveNotification(sender, notification);
}

int32_t LScrollView::Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name)
{
    if (mViewHandler)
        mViewHandler->RemoveHandler(distributor, name);
    return LControl::Unsubscribe(distributor, name);
}

int32_t LScrollView::OnBarValueChanged(const RCPtr<LNotificationDistributor>& sender,
                                       const RCPtr<LNotification>&)
{
    // A sender that is neither of the two bars returns 1 and scrolls nothing.
    LControl* bar = dynamic_cast<LControl*>(sender.Get());
    if (bar == nullptr)
        return 1;
    const bool vertical = bar == mVerticalBar.Get();
    if (!vertical && bar != mHorizontalBar.Get())
        return 1;
    // Maps the normalized value back into the range UpdateBarValue gave the bar: rows in stepped
    // mode, content units otherwise.
    const double value = bar->NormalizedToValue(bar->GetNormalizedValue());
    double position;
    // In stepped mode the value is a row index. Example: 3.7 with a step of 20 gives an offset of
    // 60.
    if (vertical && mVerticalStepped != 0)
        position = std::trunc(value) * mVerticalStep;
    else
        position = std::round(value); // half away from zero
    const PointD offset = GetScrollOffset();
    SetScrollOffset(vertical ? PointD(offset.x, position) : PointD(position, offset.y));
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Extent

int32_t LScrollView::SetClientExtent(double width, double height)
{
    if (std::fabs(mClientExtent.x - width) < kExtentTolerance &&
        std::fabs(mClientExtent.y - height) < kExtentTolerance)
        return 1;
    mClientExtent = PointD(width, height);
    // Keeps the view alive while listeners to the extent notification run.
    const RCPtr<LControl> hold(this);
    // The bars are updated before any listener hears of the new extent.
    OnClientExtentChanged();
    DistributeNotification(u"NID_CLIENT_EXTENT_CHANGE");
    return S_OK;
}

int32_t LScrollView::OnClientExtentChanged()
{
    UpdateScrollBars();
    return S_OK;
}

int32_t LScrollView::OnClientRectChanged()
{
    return S_OK;
}

int32_t LScrollView::OnScrollBarVisibilityChanged(bool)
{
    return S_OK;
}

int32_t LScrollView::SetAutoClientExtent(int32_t mode, int32_t marginX, int32_t marginY)
{
    mAutoExtentMode = mode;
    mExtentMarginX = marginX;
    mExtentMarginY = marginY;
    UpdateAutoClientExtent();
    return S_OK;
}

PointI LScrollView::ChildrenFarEdge()
{
    int64_t farX = 0;
    int64_t farY = 0;
    // Children docked on an axis follow the view's size and are left out of that axis. Edges are
    // summed in 64 bits and capped at INT32_MAX, so x plus width cannot overflow.
    for (uint32_t i = GetChildCount(); i-- > 0;)
    {
        LControl* child = GetChildren().GetAt(i).Get();
        const RectI r = child->GetRect();
        if (!child->IsDockedOnAxis(LLayoutDescriptor::AxisX))
            farX = std::max<int64_t>(farX, int64_t(r.x) + r.width);
        if (!child->IsDockedOnAxis(LLayoutDescriptor::AxisY))
            farY = std::max<int64_t>(farY, int64_t(r.y) + r.height);
    }
    return PointI(int32_t(std::min<int64_t>(farX, INT32_MAX)), int32_t(std::min<int64_t>(farY, INT32_MAX)));
}

int32_t LScrollView::UpdateAutoClientExtent()
{
    if (mAutoExtentMode == kAutoExtentOff)
        return 1;
    const PointI far = ChildrenFarEdge();
    // Example: a far edge at x 300 with a margin of 10 gives a width of 310.
    const double w = ClampExtent(double(int64_t(far.x) + mExtentMarginX));
    const double h = ClampExtent(double(int64_t(far.y) + mExtentMarginY));
    switch (mAutoExtentMode)
    {
    case kAutoExtentWidth:
        // Width mode keeps the stored height, and height mode keeps the stored width.
        return SetClientExtent(w, mClientExtent.y);
    case kAutoExtentHeight:
        return SetClientExtent(mClientExtent.x, h);
    case kAutoExtentBoth:
        return SetClientExtent(w, h);
    // Modes outside 0 to 3 change nothing and return S_OK.
    default:
        return S_OK;
    }
}

void LScrollView::SetVerticalStepped(bool stepped, int32_t step)
{
    // A step of 0 or less turns stepped mode off even when stepped is true, and the stored step is
    // then 0.
    mVerticalStepped = stepped && step > 0 ? 1 : 0;
    mVerticalStep = mVerticalStepped != 0 ? step : 0;
    UpdateScrollBarValues();
}

// ---------------------------------------------------------------------------------------------------
// Sizes

RectD LScrollView::GetClientSize() const
{
    const RectD client = GetClientRect(-1);
    double width = std::clamp(client.width, -kUnbounded, kUnbounded);
    double height = std::clamp(client.height, -kUnbounded, kUnbounded);
    if (IsVerticalBarShown())
        width -= mCorner ? mCorner->GetWidth() : mVerticalBar->GetWidth();
    if (IsHorizontalBarShown())
        height -= mCorner ? mCorner->GetHeight() : mHorizontalBar->GetHeight();
    // At 0, 0: children are placed from the client origin; the look's client x, y would count twice in drags.
    return RectD(0, 0, std::max(0.0, width), std::max(0.0, height));
}

RectD LScrollView::GetContentExtent(LControl*)
{
    const RectD client = GetClientSize();
    // The scroll range is the extent minus the visible size, never below 0. Example: an extent of
    // 1000 in a client 400 high gives 600.
    const double width = mClientExtent.x <= 0 ? kUnbounded : std::max(0.0, mClientExtent.x - client.width);
    const double height = mClientExtent.y <= 0 ? kUnbounded : std::max(0.0, mClientExtent.y - client.height);
    return RectD(0, 0, width, height);
}

PointD LScrollView::GetScrollBarSize() const
{
    if (mCorner)
        return PointD(mCorner->GetWidth(), mCorner->GetHeight());
    return PointD(mVerticalBar ? mVerticalBar->GetWidth() : 0.0,
                  mHorizontalBar ? mHorizontalBar->GetHeight() : 0.0);
}

PointD LScrollView::GetMaximumSize()
{
    PointD maximum = LControl::GetMaximumSize();
    if (!mLayout)
        return maximum;
    const PointI far = ChildrenFarEdge();
    for (const int32_t axis : {LLayoutDescriptor::AxisX, LLayoutDescriptor::AxisY})
    {
        const SizeLimitSpec& limit = mLayout->MaxSize(axis);
        // Only an axis whose maximum size refers to another control than "Self" takes the
        // children's far edge; the others keep the base's maximum.
        if (limit.hasReference && limit.referenceName != u"Self")
            (axis == LLayoutDescriptor::AxisX ? maximum.x : maximum.y) =
                axis == LLayoutDescriptor::AxisX ? far.x : far.y;
    }
    return maximum;
}

RectD LScrollView::GetVisibleContentRect() const
{
    const RectD client = GetClientRect(-1);
    const RectD children = const_cast<LScrollView*>(this)->GetChildrenBounds();
    // The client size is capped at the children's far edge but is never below 1. The origin is the
    // scroll offset with negative values raised to 0.
    const double width = std::max(1.0, std::min(client.width, children.x + children.width));
    const double height = std::max(1.0, std::min(client.height, children.y + children.height));
    return RectD(std::max(0.0, mScrollOffset.x), std::max(0.0, mScrollOffset.y), width, height);
}

// ---------------------------------------------------------------------------------------------------
// Children, resizing, offset

int32_t LScrollView::OnChildChanged(LControl* child)
{
    // Bar updates, offset changes and resizes move children themselves, so those changes are
    // skipped here. OnEndResize covers the resize case once it is over.
    if (!mUpdatingBars && !mSettingOffset && !mResizingView)
    {
        const RCPtr<LControl> hold(this);
        // A child docked on both axes does not set a far edge, so only the bars are refreshed. Any
        // other child can change the auto extent.
        if (child != nullptr && child->GetLayout() && child->IsDockedOnAxis(LLayoutDescriptor::AxisX) &&
            child->IsDockedOnAxis(LLayoutDescriptor::AxisY))
            UpdateScrollBars();
        else
            UpdateAutoClientExtent();
    }
    return LControl::OnChildChanged(child);
}

int32_t LScrollView::OnChildRemoved(LControl* child, int32_t index)
{
    // Recomputed only while the view is attached to a root window.
    if (GetRootWindow())
        UpdateAutoClientExtent();
    return LControl::OnChildRemoved(child, index);
}

int32_t LScrollView::OnBeginResize()
{
    mResizingView = true;
    return LControl::OnBeginResize();
}

int32_t LScrollView::OnEndResize()
{
    // The base finishes the resize first. The flag is then cleared so child changes count again,
    // and the extent and bars are updated once.
    const int32_t result = LControl::OnEndResize();
    mResizingView = false;
    UpdateAutoClientExtent();
    UpdateScrollBars();
    return result;
}

const PointD& LScrollView::SetScrollOffset(const PointD& offset)
{
    // Only the outermost call clears the flag. Nested calls, such as those made while scrolling
    // the content, keep child changes suppressed until it returns.
    const bool outer = !mSettingOffset;
    mSettingOffset = true;
    const PointD& result = LControl::SetScrollOffset(offset);
    if (outer)
        mSettingOffset = false;
    return result;
}

int32_t LScrollView::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    // Starts drag scrolling only when the left-drag condition becomes set, not while it stays set.
    if (mDragScroll != 0 && conditions && (conditions->GetCurrent() & kConditionDragLeft) != 0 &&
        (conditions->GetPrevious() & kConditionDragLeft) == 0)
        SetDragMode(6, 1);
    return LControl::OnConditionsChanged(conditions);
}

} // namespace Orb
