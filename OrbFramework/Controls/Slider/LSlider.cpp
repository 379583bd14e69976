/*
 * Keeps a "thumb" button on the straight track between two hidden marker children and keeps the
 * control's normalized value in step with the thumb's place. Value changes from keys, the wheel,
 * track clicks and timed repeats go through LControl::SetNormalizedValue and then PositionThumb,
 * which maps the value onto the track. Thumb drags work the other way: OnThumbMove moves the thumb
 * and TakeValueFromThumb reads the value back from its distance along the track. While a drag
 * lasts, outside SetNormalizedValue calls are parked in mPendingValue and applied on release.
 * Initialize must find the markers and build the thumb before OnCreated measures the marker
 * anchor.
 */
#include "OrbFramework/Controls/Slider/LSlider.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/objectbase/LHolder.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
// Null when there is no notification or its parameter is not a conditions parameter.
const LConditionsParam* ConditionsOf(const RCPtr<LNotification>& notification)
{
    return notification ? dynamic_cast<const LConditionsParam*>(notification->GetParameter().Get()) : nullptr;
}

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t RoundHalfAway(double v)
{
    return int32_t(std::lround(v));
}

// Straight-line (Euclidean) distance, so positions off the track's line still count by their
// direct distance from a point.
double Distance(const PointI& a, const PointI& b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
} // namespace

LSlider::LSlider(LControl* parent, const WString& name) : LControlClass<LSlider, LPanel>(parent, name) {}

bool LSlider::HasTrack() const
{
    // Dragging and track stepping need all three children; keys and the wheel work without them.
    return mThumb && mStart && mEnd;
}

PointI LSlider::StartPosition() const
{
    return mStart ? PointI(RoundHalfAway(mStart->GetX()), RoundHalfAway(mStart->GetY())) : PointI(0, 0);
}

PointI LSlider::EndPosition() const
{
    return mEnd ? PointI(RoundHalfAway(mEnd->GetX()), RoundHalfAway(mEnd->GetY())) : PointI(0, 0);
}

PointI LSlider::ThumbPosition() const
{
    return mThumb ? PointI(RoundHalfAway(mThumb->GetX()), RoundHalfAway(mThumb->GetY())) : PointI(0, 0);
}

// Only each axis's absolute position is rewritten; the rest of the position spec and the size stay
// as they were. MakeThumbDescriptor clears docking, anchor and the relative part, so this absolute
// value alone places the thumb.
void LSlider::MoveThumbTo(const PointI& position)
{
    if (!mThumb || !mThumb->GetLayout())
        return;
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        PositionSpec place;
        SizeSpec size;
        mThumb->GetLayout()->GetLayout(axis, place, size);
        place.abs = axis == 0 ? position.x : position.y;
        mThumb->SetLayout(axis, place, size);
    }
}

// Skipped during a drag so the thumb stays under the pointer. For example, start (10,20), end
// (110,20) and a value of 0.25 give (10+25, 20+0) = (35,20).
int32_t LSlider::PositionThumb()
{
    if (mDragging || !HasTrack())
        return S_OK;
    const PointI s = StartPosition();
    const PointI e = EndPosition();
    const double t = GetNormalizedValue();
    const PointI position(s.x + RoundHalfAway((e.x - s.x) * t), s.y + RoundHalfAway((e.y - s.y) * t));
    // Leaves the layout untouched when the thumb is already in place.
    if (position != ThumbPosition())
        MoveThumbTo(position);
    return S_OK;
}

double LSlider::SetNormalizedValue(double t)
{
    // Parked here and applied by OnThumbDrag on release; the returned value is still the current
    // one.
    if (mDragging)
    {
        mPendingValue = t;
        return GetNormalizedValue();
    }
    LControl::SetNormalizedValue(t);
    PositionThumb();
    return GetNormalizedValue();
}

// The value is the thumb's distance from the start over the track length. For example, a thumb at
// (35,20) on a 100-long track from (10,20) gives 0.25.
void LSlider::TakeValueFromThumb()
{
    const double track = Distance(EndPosition(), StartPosition());
    // Markers in one place leave no track to measure along.
    if (!(track > 0.0))
        return;
    LControl::SetNormalizedValue(Distance(ThumbPosition(), StartPosition()) / track);
}

void LSlider::StepToward(const PointI& point)
{
    if (!HasTrack())
        return;
    const PointI s = StartPosition();
    const double track = Distance(EndPosition(), s);
    if (!(track > 0.0))
        return;
    // Shifts the point by the start marker's anchor so it is measured the same way as the marker
    // and thumb positions.
    const PointI p(point.x - mMarkerAnchor.x, point.y - mMarkerAnchor.y);
    const double dt = Distance(ThumbPosition(), s);
    const double dp = Distance(p, s);
    const double target = dp / track;
    const double value = GetNormalizedValue();
    // A point at least as far from the start as the thumb steps up, otherwise down, and never past
    // the point itself. For example, value 0.2, step 0.1 and target 0.25 give min(0.3, 0.25) =
    // 0.25.
    const double next =
        dt <= dp ? std::min(value + mClickStep, target) : std::max(value - mClickStep, target);
    LControl::SetNormalizedValue(next);
    PositionThumb();
}

void LSlider::StepValue(double delta)
{
    // Adds delta in value units, not normalized ones, then goes through SetNormalizedValue so a
    // step during a drag is parked as well.
    SetNormalizedValue(ValueToNormalized(GetValue() + delta));
}

void LSlider::SendCapture(bool capturing)
{
    // The flag travels in a holder so listeners can tell the start of a drag from its end.
    const RCPtr<LHolder<bool>> holder = LHolder<bool>::Create();
    holder->Value() = capturing;
    DistributeNotification(u"NID_VALUE_CHANGE_CAPTURE", ConstRCPtr<LRefCountedObject>(holder.Get()));
}

int32_t LSlider::OnThumbDrag(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    // Keeps the slider alive while notification listeners run.
    const RCPtr<LControl> hold(this);
    const LConditionsParam* conditions = ConditionsOf(notification);
    if (conditions == nullptr || !mThumb)
        return 1;
    const bool was = (conditions->GetPrevious() & kConditionDragLeft) != 0;
    const bool is = (conditions->GetCurrent() & kConditionDragLeft) != 0;
    if (is && !was)
    {
        mDragging = true;
        const PointI thumb = ThumbPosition();
        // The pointer's offset inside the thumb, so that OnThumbMove keeps that same offset
        // instead of jumping the thumb's corner to the pointer.
        mGrabOffset = PointI(RoundHalfAway(conditions->GetPoint().x) - thumb.x,
                             RoundHalfAway(conditions->GetPoint().y) - thumb.y);
        // -1 marks that no value is parked.
        mPendingValue = -1.0;
        SendCapture(true);
    }
    else if (was && !is)
    {
        mDragging = false;
        // Only a parked value inside [0, 1] is applied; the initial -1 is not.
        if (mPendingValue >= 0.0 && mPendingValue <= 1.0)
        {
            LControl::SetNormalizedValue(mPendingValue);
            PositionThumb();
        }
        mPendingValue = -1.0;
        SendCapture(false);
    }
    return 1;
}

int32_t LSlider::OnThumbMove(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!mDragging || !HasTrack() || !notification)
        return 1;
    const auto* move = dynamic_cast<const LPointWithModifiersParam*>(notification->GetParameter().Get());
    if (move == nullptr)
        return 1;
    const RectD client = GetClientRect();
    const PointI thumb = ThumbPosition();
    // Converts the move into the slider's coordinates, using the thumb's position and the client
    // rect, minus the scroll offset.
    const PointI pointer(RoundHalfAway(thumb.x + move->GetX() - GetScrollOffset().x + client.x),
                         RoundHalfAway(thumb.y + move->GetY() - GetScrollOffset().y + client.y));
    const PointI q(pointer.x - mGrabOffset.x, pointer.y - mGrabOffset.y);
    const PointI s = StartPosition();
    const PointI e = EndPosition();
    PointI position;
    // A vertical or horizontal track needs no slope; this also keeps the division below from
    // dividing by zero.
    if (s.x == e.x)
    {
        position = PointI(thumb.x, q.y);
    }
    else if (s.y == e.y)
    {
        position = PointI(q.x, thumb.y);
    }
    else
    {
        // The foot of the perpendicular from q onto the track's line.
        const float m = float(e.y - s.y) / float(e.x - s.x);
        const float b = float(s.y) - float(s.x) * m;
        // For example, start (0,0) and end (10,10) give m = 1 and b = 0; q = (4,8) gives x = (8 +
        // 4 - 0) / 2 = 6, so the thumb goes to (6,6).
        const float x = ((float(q.y) + float(q.x) / m) - b) / (m + 1.0f / m);
        const int32_t px = RoundHalfAway(x);
        position = PointI(px, RoundHalfAway(float(px) * m + b));
    }
    // Each coordinate is clamped to the box spanned by the markers, which keeps the thumb between
    // the two ends.
    position.x = std::clamp(position.x, std::min(s.x, e.x), std::max(s.x, e.x));
    position.y = std::clamp(position.y, std::min(s.y, e.y), std::max(s.y, e.y));
    if (position != thumb)
    {
        MoveThumbTo(position);
        // The value follows the thumb here; PositionThumb is skipped while dragging, so the thumb
        // is not snapped back.
        TakeValueFromThumb();
    }
    return 1;
}

int32_t LSlider::OnThumbClick(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    return 0;
}

int32_t LSlider::OnLeftClickHook(const ConstRCPtr<LMouseButtonParam>& param)
{
    // A click on the track moves one click step toward the pointer before the panel handles it.
    if (param)
        StepToward(param->GetPoint());
    return LPanel::OnLeftClickHook(param);
}

int32_t LSlider::OnTick()
{
    // Runs only between a drag-left press on the slider and its release (see OnConditionsChanged).
    if (!mTrackHeld)
        return S_OK;
    const RCPtr<LControl> hold(this);
    if (!(mHover || mForcedHover) || !IsEnabledInChain(true))
        return S_OK;
    const double now = NowSeconds();
    // Counts down by the real time since the last tick: the first repeat comes 0.3 s after the
    // press, then one every 0.1 s while the pointer stays over an enabled slider.
    mTimeToNextRepeat -= now - mLastRepeatTick;
    mLastRepeatTick = now;
    if (mTimeToNextRepeat > 0.0)
        return S_OK;
    mTimeToNextRepeat = 0.1;
    if (const RCPtr<IRootWindowServices> root = GetRootWindow())
    {
        const PointI pointer = root->GetCursorPos();
        const PointD origin = GetRootPosition();
        // Converts the cursor from root-window coordinates into the slider's own coordinates.
        StepToward(PointI(RoundHalfAway(pointer.x - origin.x), RoundHalfAway(pointer.y - origin.y)));
    }
    return S_OK;
}

int32_t LSlider::HandleArrowKey(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return 1;
    const uint32_t word = key->GetKeyWord();
    const uint32_t virtualKey = GetVirtualKeyOf(word);
    const bool arrow =
        virtualKey == kLeft || virtualKey == kUp || virtualKey == kRight || virtualKey == kDown;
    if (!arrow)
        return 1;
    // A word whose top bit, pressed bit and masked bits are all clear counts as a release; it ends
    // the held state and sends the key-up notification.
    if ((word & 0x80000000u) == 0 && (word & kKeyPressedBit) == 0 && (word & 0xFF00FFFFu) == 0)
    {
        mArrowKeyHeld = false;
        DistributeNotification(u"NID_VALUE_CHANGE_KEY_UP", ConstRCPtr<LRefCountedObject>(key.Get()));
        return 0;
    }
    // Only a word that is exactly the pressed bit plus the virtual key shifted up by 16 counts as
    // a press; any other word is passed on with 1.
    if (word != (kKeyPressedBit | (virtualKey << 16)))
        return 1;
    const RCPtr<LControl> hold(this);
    // Key-down is sent only once per hold; auto-repeated presses just step the value.
    if (!mArrowKeyHeld)
    {
        mArrowKeyHeld = true;
        DistributeNotification(u"NID_VALUE_CHANGE_KEY_DOWN", ConstRCPtr<LRefCountedObject>(key.Get()));
    }
    StepValue(virtualKey == kRight || virtualKey == kUp ? 1.0 : -1.0);
    return 0;
}

int32_t LSlider::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    return HandleArrowKey(key);
}

int32_t LSlider::OnKey(const ConstRCPtr<LKeyParam>& key)
{
    // Keys not used as arrows fall through to the panel.
    if (HandleArrowKey(key) == 0)
        return S_OK;
    return LPanel::OnKey(key);
}

int32_t LSlider::OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    if (param)
        StepValue(param->GetDirection() == 1 ? 1.0 : -1.0);
    return 0;
}

int32_t LSlider::OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    if (param)
        StepValue(param->GetDirection() == 3 ? 1.0 : -1.0);
    return 0;
}

void LSlider::ShowFocusLook()
{
    // Look 2 when disabled, 1 when the slider or a child has focus, otherwise 0.
    if (!IsEnabledInChain(true))
        ShowLook(2);
    else
        ShowLook((HasFocus() || ContainsFocus()) ? 1 : 0);
}

int32_t LSlider::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const RCPtr<LControl> hold(this);
    const uint32_t previous = conditions ? conditions->GetPrevious() : 0;
    const uint32_t current = conditions ? conditions->GetCurrent() : 0;
    const auto risen = [&](uint32_t bit) { return (current & bit) != 0 && (previous & bit) == 0; };
    const auto fallen = [&](uint32_t bit) { return (current & bit) == 0 && (previous & bit) != 0; };
    // A left drag starting on the slider itself (the track) begins the timed repeat that OnTick
    // serves.
    if (risen(kConditionDragLeft) && IsEnabledInChain(true) && !mTrackHeld)
    {
        mTrackHeld = true;
        RequestIdle();
        mLastRepeatTick = NowSeconds();
        mTimeToNextRepeat = 0.3;
    }
    else if (fallen(kConditionDragLeft) && mTrackHeld)
    {
        mTrackHeld = false;
        ReleaseIdle();
    }
    const uint32_t focusBits = kConditionHasFocus | kConditionContainsFocus;
    const bool hadFocus = (previous & focusBits) != 0;
    const bool hasFocus = (current & focusBits) != 0;
    // Losing focus while an arrow is held sends a key-up so an owner's grouping of changes still
    // ends.
    if (hadFocus && !hasFocus && mArrowKeyHeld)
    {
        mArrowKeyHeld = false;
        DistributeNotification(u"NID_VALUE_CHANGE_KEY_UP");
    }
    // The look depends only on focus and the enabled bit, so it is refreshed only when one of
    // those changed.
    if (hadFocus != hasFocus || ((previous ^ current) & kConditionEnabled) != 0)
        ShowFocusLook();
    return LPanel::OnConditionsChanged(conditions);
}

int32_t LSlider::OnEndResize()
{
    const int32_t result = LPanel::OnEndResize();
    // Picks up a thumb that was added as a child without Initialize creating it.
    if (!mThumb)
        mThumb = DynamicCast<LButton>(FindChildByName(u"thumb"));
    PositionThumb();
    return result;
}

RCPtr<LControlDescriptor> LSlider::MakeThumbDescriptor() const
{
    // Returns null when there is no start marker with a descriptor and layout, or no control
    // factory.
    if (!mStart || !mStart->GetDescriptor() || !mStart->GetDescriptor()->GetLayout())
        return RCPtr<LControlDescriptor>();
    const LControlFactory* factory = App() != nullptr ? App()->GetControlFactory() : nullptr;
    if (factory == nullptr)
        return RCPtr<LControlDescriptor>();
    // Placed by its absolute position alone.
    const RCPtr<LLayoutDescriptor> layout = mStart->GetDescriptor()->GetLayout()->Clone();
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        layout->Position(axis).docked = false;
        layout->Position(axis).anchor = 0.0f;
        layout->Position(axis).rel = 0.0f;
    }
    RCPtr<LControlDescriptor> out;
    factory->CloneControlDescriptor(out, mStart->GetDescriptor(), layout, WString(u"thumb"));
    return out;
}

int32_t LSlider::Initialize()
{
    if (LPanel::Initialize() < 0)
        return E_FAIL;
    CreateClassHandler();
    mEnd = FindChildByName(u"thumbEnd");
    mStart = FindChildByName(u"thumbStart");
    // The thumb is built only once, as a copy of the start marker.
    if (mStart && !mThumb)
    {
        const RCPtr<LControlDescriptor> descriptor = MakeThumbDescriptor();
        const LControlFactory* factory = App() != nullptr ? App()->GetControlFactory() : nullptr;
        if (descriptor && factory != nullptr)
        {
            RCPtr<LControl> made;
            factory->CreateControl(made, descriptor, RCPtr<LControl>(this));
            mThumb = DynamicCast<LButton>(made);
        }
    }
    if (mThumb)
    {
        mThumb->SetVisible(true);
        const RCPtr<LNotificationDistributor> thumb(mThumb.Get());
        // All three handlers listen on the thumb; its drag, its moves and its clicks drive the
        // slider.
        AddRequiredHandler(&LSlider::OnThumbMove, thumb, u"NID_MOUSE_MOVE", ORB_THROW_SITE);
        AddRequiredHandler(&LSlider::OnThumbClick, thumb, u"NID_LEFT_CLICK", ORB_THROW_SITE);
        AddRequiredHandler(&LSlider::OnThumbDrag, thumb, u"NID_LEFT_DRAG_CONDITION_CHANGE", ORB_THROW_SITE);
        mThumb->SetKeepPressedLook(true);
    }
    // Positions the thumb now that the markers and the thumb are known.
    OnEndResize();
    SetValueRange(0.0, 127.0, 0);
    SetDragThreshold(0);
    // Without both markers there is no track: the slider still takes keys and the wheel, but its skin
    // is wrong and says so.
    return mStart && mEnd ? S_OK : E_FAIL;
}

int32_t LSlider::AddChildFromDescriptor(LControl* child, const RCPtr<LControlDescriptor>& descriptor)
{
    // Only a "thumb" child without a descriptor is handled here; it gets the start marker's
    // descriptor with the layout from MakeThumbDescriptor.
    if (child == nullptr || descriptor)
        return LPanel::AddChildFromDescriptor(child, descriptor);
    if (child->GetName() != WString(u"thumb"))
        return E_FAIL;
    const RCPtr<LControlDescriptor> thumbDescriptor = MakeThumbDescriptor();
    if (!thumbDescriptor)
        return E_FAIL;
    const int32_t result = LPanel::AddChildFromDescriptor(child, thumbDescriptor);
    if (result >= 0)
        child->SetVisible(true);
    return result;
}

int32_t LSlider::OnCreated()
{
    for (LControl* marker : {mStart.Get(), mEnd.Get()})
        if (marker != nullptr)
            marker->SetVisible(false);
    if (mStart)
    {
        // The anchor defaults to the marker's center; a nonzero layout anchor replaces it as a
        // fraction of the size. For example, width 20 and anchor 0.25 give x = 5.
        mMarkerAnchor =
            PointI(RoundHalfAway(mStart->GetWidth() * 0.5), RoundHalfAway(mStart->GetHeight() * 0.5));
        if (const RCPtr<LLayoutDescriptor>& layout = mStart->GetLayout())
        {
            if (layout->Position(0).anchor != 0.0f)
                mMarkerAnchor.x = RoundHalfAway(layout->Position(0).anchor * mStart->GetWidth());
            if (layout->Position(1).anchor != 0.0f)
                mMarkerAnchor.y = RoundHalfAway(layout->Position(1).anchor * mStart->GetHeight());
        }
    }
    OnEndResize();
    ShowFocusLook();
    return LPanel::OnCreated();
}

} // namespace Orb
