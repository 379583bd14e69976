/*
 * Implements a scroll bar whose normalized value is shown by a "thumb" button sliding in the
 * "channel" child. The "dec" and "inc" arrows step it by a line, and presses in the channel step
 * it by a page. Initialize wires handlers to those children. OnEndResize measures the channel and
 * sizes the thumb, and PositionThumb maps value to position. A thumb drag maps position back to
 * value and holds other value sets until release. Paging repeats from OnTick while the pointer
 * stays on the pressed side of the thumb, with the channel's second look lit over that side. Keys
 * arrive as sibling-key offers filtered by an 8-bit keyboard mask.
 */
#include "OrbFramework/Controls/ScrollBar/LScrollbar.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/Renderer/RectRegion.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
// Null when there is no notification or its parameter is of another kind; callers then ignore the
// notification.
const LConditionsParam* ConditionsOf(const RCPtr<LNotification>& notification)
{
    return notification ? dynamic_cast<const LConditionsParam*>(notification->GetParameter().Get()) : nullptr;
}

// True only on the edge where the bit goes from clear to set. Handlers therefore act once per
// press or drag, not on every conditions notification while it lasts.
bool Risen(const LConditionsParam& c, uint32_t bit)
{
    return (c.GetCurrent() & bit) != 0 && (c.GetPrevious() & bit) == 0;
}

bool Fallen(const LConditionsParam& c, uint32_t bit)
{
    return (c.GetCurrent() & bit) == 0 && (c.GetPrevious() & bit) != 0;
}

// One key binding. The offered key word must equal keyWord exactly, the maskBit must be set in the
// keyboard mask, and an axis of 0 or 1 limits the binding to bars of that axis.
struct KeyRow
{
    uint32_t keyWord;
    uint8_t maskBit;
    int32_t axis;   // 0 horizontal, 1 vertical, -1 either
    int32_t action; // -1 line back, 1 line on, -2 page back, 2 page on, 10 start, 11 end
};

// Keys matching no row are not answered here.
constexpr KeyRow kKeyRows[] = {
    {0x20260000u, LScrollbar::kKeyUp, 1, -1},     {0x20280000u, LScrollbar::kKeyDown, 1, 1},
    {0x20250000u, LScrollbar::kKeyLeft, 0, -1},   {0x20270000u, LScrollbar::kKeyRight, 0, 1},
    {0x20210000u, LScrollbar::kKeyPageUp, 1, -2}, {0x20220000u, LScrollbar::kKeyPageDown, 1, 2},
    {0x20240000u, LScrollbar::kKeyHome, -1, 10},  {0x20230000u, LScrollbar::kKeyEnd, -1, 11},
};
} // namespace

LScrollbar::LScrollbar(LControl* parent, const WString& name)
    : LControlClass<LScrollbar, LControl>(parent, name)
{
    LControl::SetValueRange(0.0, 100.0, 0);
}

RCPtr<LControl> LScrollbar::GetChannel()
{
    return FindChildByName(u"channel");
}

// During a drag the value is stored as pending, unclamped, and the current value is returned
// unchanged. Otherwise the value is clamped to 0..1, so 1.3 stores 1, and the thumb follows.
double LScrollbar::SetNormalizedValue(double t)
{
    if (mDragging)
    {
        // The pointer places the thumb; the last value asked for meanwhile applies at the end.
        mPendingValue = t;
        return GetNormalizedValue();
    }
    const double stored = LControl::SetNormalizedValue(std::clamp(t, 0.0, 1.0));
    PositionThumb();
    return stored;
}

// Keeps the same actual value across the range change by normalizing it in the new range. Value 50
// in 0..100 becomes 0.25 in 0..200. Any negative base answer becomes E_INVALIDARG.
int32_t LScrollbar::SetValueRange(double minimum, double maximum, int32_t taper)
{
    const double value = GetValue();
    const int32_t result = LControl::SetValueRange(minimum, maximum, taper);
    SetNormalizedValue(ValueToNormalized(value));
    PositionThumb();
    return result < 0 ? E_INVALIDARG : S_OK;
}

// Measures the channel along the bar's axis. The origin is the channel's client edge in bar
// coordinates, and positions run from 0 to the client length. Without a thumb or channel nothing
// is measured.
int32_t LScrollbar::OnEndResize()
{
    const int32_t result = LControl::OnEndResize();
    const RCPtr<LControl> channel = GetChannel();
    if (!mThumb || !channel)
        return result;
    const int32_t axis = Axis();
    const RectD client = channel->GetClientRect();
    mChannelOrigin = (axis == 1 ? channel->GetY() + client.y : channel->GetX() + client.x);
    mChannelStart = 0.0;
    mChannelEnd = axis == 1 ? client.height : client.width;
    UpdateThumbSize();
    return result;
}

void LScrollbar::UpdateThumbSize()
{
    if (!mThumb || !mThumb->GetLayout())
        return;
    // The thumb covers the visible share of the channel, rounded half up. A channel of 200 with
    // fraction 0.25 gives 50. A fraction of 0.01 gives 2, which the minimum length replaces when
    // it is larger.
    const double proportional = std::floor((mChannelEnd - mChannelStart) * mThumbFraction + 0.5);
    mThumbLength = std::max(mMinimumThumbLength, proportional);
    PositionSpec position;
    SizeSpec size;
    mThumb->GetLayout()->GetLayout(Axis(), position, size);
    // A relative part of 0 makes the absolute length the whole size, overriding any relative size
    // the layout had.
    size.referenceKind = SizeToSelf;
    size.rel = 0.0f;
    size.abs = mThumbLength;
    mThumb->SetLayout(Axis(), position, size);
    PositionThumb();
}

// Needs a non-null thumb; every caller checks it first.
double LScrollbar::ThumbPosition() const
{
    return Axis() == 1 ? mThumb->GetY() : mThumb->GetX();
}

void LScrollbar::MoveThumbTo(double position)
{
    PositionSpec place;
    SizeSpec size;
    mThumb->GetLayout()->GetLayout(Axis(), place, size);
    place.rel = 0.0f;
    place.abs = position;
    mThumb->SetLayout(Axis(), place, size);
}

// Skipped while dragging, because the pointer places the thumb then. A channel of 200 with a 50
// thumb leaves a track of 150, and value 0.5 puts the thumb at 75.
void LScrollbar::PositionThumb()
{
    if (mDragging || !mThumb || !mThumb->GetLayout())
        return;
    // A channel not longer than the thumb leaves no track: the thumb stays at the start.
    const double track = std::max(0.0, mChannelEnd - mChannelStart - mThumbLength);
    const double position = std::round(track * GetNormalizedValue() + mChannelStart);
    if (position != ThumbPosition())
        MoveThumbTo(position);
}

// Handlers are registered only when the mask goes from zero to nonzero, so a repeated call does
// not register twice. They are registered on the parent, for sibling broadcasts, and directly.
// Only the low 8 bits are stored, and a mask above 0xFF also answers E_INVALIDARG. A zero mask
// keeps the handlers but disables every key row.
int32_t LScrollbar::SetKeyboardMask(uint32_t mask)
{
    if (mask != 0 && mKeyboardMask == 0 && mClassHandler)
    {
        if (LControl* parent = GetParent())
            mClassHandler->AddHandler(&LScrollbar::OnSiblingKey, RCPtr<LNotificationDistributor>(parent),
                                      u"NID_SIBLING_KEY");
        mClassHandler->AddDirectHandler(&LScrollbar::OnSiblingKey, u"NID_SIBLING_KEY");
    }
    mKeyboardMask = uint8_t(mask & 0xFF);
    return mask > 0xFF ? E_INVALIDARG : S_OK;
}

// Missing children are tolerated. Without a channel there is no thumb, dragging or paging, and a
// missing arrow is skipped.
int32_t LScrollbar::Initialize()
{
    if (LControl::Initialize() < 0)
        return E_FAIL;
    CreateClassHandler();
    if (const RCPtr<LControl> channel = GetChannel())
    {
        const RCPtr<LNotificationDistributor> channelSender(channel.Get());
        mClassHandler->AddHandler(&LScrollbar::OnChannelDrag, channelSender,
                                  u"NID_LEFT_DRAG_CONDITION_CHANGE");
        mClassHandler->AddHandler(&LScrollbar::OnChannelHover, channelSender, u"NID_HOVER_CONDITION_CHANGE");
        mThumb = DynamicCast<LButton>(channel->FindChildByName(u"thumb"));
        if (mThumb)
        {
            const RCPtr<LNotificationDistributor> thumbSender(mThumb.Get());
            mClassHandler->AddHandler(&LScrollbar::OnThumbMove, thumbSender, u"NID_MOUSE_MOVE");
            mClassHandler->AddHandler(&LScrollbar::OnThumbDrag, thumbSender,
                                      u"NID_LEFT_DRAG_CONDITION_CHANGE");
            mThumb->SetKeepPressedLook(true);
        }
    }
    RCPtr<LButton> arrows[2];
    const char16_t* names[2] = {u"dec", u"inc"};
    for (int32_t i = 0; i < 2; ++i)
    {
        arrows[i] = DynamicCast<LButton>(FindChildByName(names[i]));
        if (!arrows[i])
            continue;
        mClassHandler->AddHandler(&LScrollbar::OnArrow, RCPtr<LNotificationDistributor>(arrows[i].Get()),
                                  u"NID_BUTTON_AUTOREPEAT");
        // Holding an arrow sends repeated autorepeat notifications, each handled by OnArrow as one
        // line step.
        arrows[i]->SetAutoRepeat(true);
        arrows[i]->SetRepeating(false);
    }
    if (arrows[0] && arrows[1])
        mVertical = !((arrows[1]->GetX() - arrows[0]->GetX()) > (arrows[1]->GetY() - arrows[0]->GetY()));
    // Measures now so the thumb and track values exist before OnCreated. The mask of 255 enables
    // all eight key rows.
    OnEndResize();
    SetKeyboardMask(255);
    return S_OK;
}

int32_t LScrollbar::OnCreated()
{
    SetFocusable(true);
    for (const char16_t* name : {u"dec", u"inc", u"channel"})
        if (const RCPtr<LControl> part = FindChildByName(name))
            part->SetFocusable(true);
    if (mThumb)
    {
        mThumb->SetFocusable(true);
        // The thumb's extent across the bar (its width on a vertical bar) becomes its minimum
        // length. The OnEndResize that follows resizes the thumb with it.
        mMinimumThumbLength = mVertical ? mThumb->GetWidth() : mThumb->GetHeight();
    }
    OnEndResize();
    return S_OK;
}

int32_t LScrollbar::OnArrow(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>&)
{
    const LControl* arrow = dynamic_cast<const LControl*>(sender.Get());
    if (arrow == nullptr)
        return 1;
    // The sender's name picks the direction. SetNormalizedValue clamps, so repeats stop at 0 or 1.
    if (arrow->GetName() == WString(u"dec"))
        SetNormalizedValue(GetNormalizedValue() - mLineStep);
    else if (arrow->GetName() == WString(u"inc"))
        SetNormalizedValue(GetNormalizedValue() + mLineStep);
    return 1;
}

int32_t LScrollbar::OnThumbDrag(const RCPtr<LNotificationDistributor>&,
                                const RCPtr<LNotification>& notification)
{
    const LConditionsParam* conditions = ConditionsOf(notification);
    if (conditions == nullptr || !mThumb)
        return 1;
    // The grab offset keeps the pointer's spot on the thumb, so the thumb does not jump to the
    // pointer. A pending value of -1 means none.
    if (Risen(*conditions, kConditionDragLeft))
    {
        mDragging = true;
        // The press point comes in the channel's coordinates.
        mGrabOffsetX = int32_t(std::lround(conditions->GetPoint().x - mThumb->GetX()));
        mGrabOffsetY = int32_t(std::lround(conditions->GetPoint().y - mThumb->GetY()));
        mPendingValue = -1.0;
    }
    else if (Fallen(*conditions, kConditionDragLeft))
    {
        mDragging = false;
        // Only a value from 0 to 1 set during the drag is applied on release. Values outside that
        // range, or none, leave the drag's value.
        if (mPendingValue >= 0.0 && mPendingValue <= 1.0)
        {
            LControl::SetNormalizedValue(std::clamp(mPendingValue, 0.0, 1.0));
            PositionThumb();
        }
        mPendingValue = -1.0;
    }
    return 1;
}

int32_t LScrollbar::OnThumbMove(const RCPtr<LNotificationDistributor>&,
                                const RCPtr<LNotification>& notification)
{
    if (!mDragging || !mThumb || !notification)
        return 0;
    const auto* move = dynamic_cast<const LPointWithModifiersParam*>(notification->GetParameter().Get());
    if (move == nullptr)
        return 0;
    // The pointer comes in the thumb's coordinates; the channel's are the thumb's position plus them.
    const double pointer = Axis() == 1 ? mThumb->GetY() + move->GetY() - mGrabOffsetY
                                       : mThumb->GetX() + move->GetX() - mGrabOffsetX;
    const double last = std::max(mChannelStart, mChannelEnd - mThumbLength);
    const double position = std::clamp(pointer, mChannelStart, last);
    if (position == ThumbPosition())
        return 0;
    MoveThumbTo(position);
    // A channel not longer than the thumb has no track to divide: the value stays at the start.
    const double track = mChannelEnd - mChannelStart - mThumbLength;
    const double value = track > 0.0 ? std::clamp((position - mChannelStart) / track, 0.0, 1.0) : 0.0;
    // Calls the base directly, because the override would only store a pending value while
    // dragging.
    LControl::SetNormalizedValue(value);
    return 0;
}

// Returns 1 for a point before the thumb (page back), 2 for a point after it (page on), and 0 on
// the thumb or outside. The edges count as both sides. With the thumb at 40 and length 50, 20
// gives 1, 100 gives 2 and 60 gives 0.
int32_t LScrollbar::HitTestChannel(double along) const
{
    if (!mThumb)
        return 0;
    const double nearEdge = ThumbPosition();
    const double farEdge = nearEdge + mThumbLength;
    if (along >= mChannelStart && along <= nearEdge)
        return 1;
    if (along >= farEdge && along <= mChannelEnd)
        return 2;
    return 0;
}

// The cursor's distance along the bar's axis from the channel's root position. It is false without
// a root window or channel, and along is then untouched.
bool LScrollbar::PointerInChannel(LControl* channel, double& along) const
{
    const RCPtr<IRootWindowServices> root = GetRootWindow();
    if (!root || channel == nullptr)
        return false;
    const PointI pointer = root->GetCursorPos();
    const PointD origin = channel->GetRootPosition();
    along = Axis() == 1 ? pointer.y - origin.y : pointer.x - origin.x;
    return true;
}

// Uses HitTestChannel's codes: 1 pages back, 2 pages on, and anything else does nothing.
void LScrollbar::Page(int32_t direction)
{
    if (direction == 1)
        SetNormalizedValue(GetNormalizedValue() - mPageStep);
    else if (direction == 2)
        SetNormalizedValue(GetNormalizedValue() + mPageStep);
}

void LScrollbar::UpdateChannelLook()
{
    const RCPtr<LControl> channel = GetChannel();
    if (!channel)
        return;
    double along = 0.0;
    // The lit look shows only while paging with the pointer over the channel on the side being
    // paged. Otherwise look 0 covers the whole channel, which is repainted.
    const bool onPagingSide = mPagingDirection != 0 && channel->IsHovered() && mThumb &&
                              PointerInChannel(channel.Get(), along) &&
                              HitTestChannel(along) == mPagingDirection;
    if (!onPagingSide)
    {
        channel->ClearLookRegions();
        channel->ShowLook(0);
        channel->InvalidateLocal(RectD(0, 0, channel->GetWidth(), channel->GetHeight()), false);
        return;
    }
    const double nearEdge = ThumbPosition();
    const double farEdge = nearEdge + mThumbLength;
    const int32_t thickness = int32_t(std::lround(Axis() == 1 ? channel->GetWidth() : channel->GetHeight()));
    // The lit span runs from 0 to the thumb's near edge when paging back, or from its far edge to
    // the channel's end when paging on. Look 1 draws inside it and look 0 everywhere else.
    const int32_t from = int32_t(std::lround(mPagingDirection == 1 ? 0.0 : farEdge));
    const int32_t to = int32_t(std::lround(mPagingDirection == 1 ? nearEdge : mChannelEnd));
    RectRegion region;
    if (Axis() == 1)
        region.AddRect(0, from, thickness, to);
    else
        region.AddRect(from, 0, to, thickness);
    channel->SetLookWeight(0, 1.0f, false);
    channel->SetLookWeight(1, 1.0f, false);
    channel->SetLookRegion(1, region);
    channel->SetLookRegionExcluding(0, 1);
}

int32_t LScrollbar::OnChannelDrag(const RCPtr<LNotificationDistributor>& sender,
                                  const RCPtr<LNotification>& notification)
{
    const LConditionsParam* conditions = ConditionsOf(notification);
    LControl* channel = dynamic_cast<LControl*>(sender.Get());
    if (conditions == nullptr || channel == nullptr)
        return 1;
    if (Risen(*conditions, kConditionPressedLeft))
    {
        // The press point comes in the bar's coordinates (the channel's parent).
        const double along = Axis() == 1 ? conditions->GetPoint().y - channel->GetY()
                                         : conditions->GetPoint().x - channel->GetX();
        const int32_t direction = HitTestChannel(along);
        // A press on the thumb, or while already paging, starts nothing. Otherwise the first page
        // happens at once, the next waits the repeat delay, and idle ticks drive the repeats.
        if (direction != 0 && mPagingDirection == 0)
        {
            mPagingDirection = direction;
            Page(direction);
            UpdateChannelLook();
            mLastPageTick = NowSeconds();
            mTimeToNextPage = mPageRepeatDelay;
            RequestIdle();
        }
    }
    // Paging ends when the capture is lost, not merely when the pointer leaves the channel.
    // ReleaseIdle pairs with the RequestIdle of the press.
    if (Fallen(*conditions, kConditionCapture) && mPagingDirection != 0)
    {
        mPagingDirection = 0;
        UpdateChannelLook();
        ReleaseIdle();
    }
    return 1;
}

int32_t LScrollbar::OnChannelHover(const RCPtr<LNotificationDistributor>&,
                                   const RCPtr<LNotification>& notification)
{
    const LConditionsParam* conditions = ConditionsOf(notification);
    if (conditions != nullptr && Risen(*conditions, kConditionHoverOrForced))
    {
        // Time spent outside the channel does not count toward the next page.
        mLastPageTick = NowSeconds();
        if (mPagingDirection != 0)
            UpdateChannelLook();
    }
    return 1;
}

int32_t LScrollbar::OnTick()
{
    // Keeps the bar alive while paging changes its value.
    const RCPtr<LControl> hold(this);
    const RCPtr<LControl> channel = GetChannel();
    double along = 0.0;
    // Repeats only while the pointer stays on the paging side. Once the thumb has paged past the
    // pointer, HitTestChannel answers another side and the countdown stops.
    if (mPagingDirection != 0 && channel && channel->IsHovered() && PointerInChannel(channel.Get(), along) &&
        HitTestChannel(along) == mPagingDirection)
    {
        const double now = NowSeconds();
        // The countdown is first the repeat delay, then the repeat interval after each page. The
        // time since the last tick is subtracted, so irregular ticks still page on time.
        mTimeToNextPage -= now - mLastPageTick;
        mLastPageTick = now;
        if (mTimeToNextPage <= 0.0)
        {
            mTimeToNextPage = mPageRepeatInterval;
            Page(mPagingDirection);
        }
        UpdateChannelLook();
    }
    return LControl::OnTick();
}

int32_t LScrollbar::OnSiblingKey(const RCPtr<LNotificationDistributor>&,
                                 const RCPtr<LNotification>& notification)
{
    LSiblingKeyParam* offer =
        notification ? dynamic_cast<LSiblingKeyParam*>(notification->GetParameter().Get()) : nullptr;
    // Hidden bars, or those in a hidden chain, ignore keys.
    if (offer == nullptr || !IsVisibleInChain(true))
        return 0;
    for (const KeyRow& row : kKeyRows)
    {
        if (offer->GetKeyWord() != row.keyWord)
            continue;
        // A matching key that is masked out or meant for the other axis is left unanswered for
        // other controls.
        if ((mKeyboardMask & row.maskBit) == 0 || (row.axis >= 0 && row.axis != Axis()))
            return 0;
        switch (row.action)
        {
        case -1:
            SetNormalizedValue(GetNormalizedValue() - mLineStep);
            break;
        case 1:
            SetNormalizedValue(GetNormalizedValue() + mLineStep);
            break;
        case -2:
            SetNormalizedValue(GetNormalizedValue() - mPageStep);
            break;
        case 2:
            SetNormalizedValue(GetNormalizedValue() + mPageStep);
            break;
        case 10:
            SetNormalizedValue(0.0);
            break;
        // Only the End row reaches here, because every other action has its own case.
        default:
            SetNormalizedValue(1.0);
            break;
        }
        // Answers the offer, so a key that scrolled this bar is marked handled.
        offer->SetResult(0);
        return 0;
    }
    return 0;
}

} // namespace Orb
