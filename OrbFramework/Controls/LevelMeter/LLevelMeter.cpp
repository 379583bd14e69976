/*
 * Drives a level meter's bar, peak mark and clip light from SetLevels. Initialize finds the three
 * parts by name and fails without the bar or the light, and OnCreated picks the axis, records the
 * peak track and hides the parts until a level arrives. Each SetLevels stores the level as the
 * control's value, sizes the bar on the axis and slides the peak mark along its track. The light
 * turns on for a changed clip counter and, when latching, stays on until a click on it clears it.
 */
#include "OrbFramework/Controls/LevelMeter/LLevelMeter.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <cmath>

namespace Orb
{

LLevelMeter::LLevelMeter(LControl* parent, const WString& name)
    : LControlClass<LLevelMeter, LControl>(parent, name)
{
}

int32_t LLevelMeter::Initialize()
{
    const int32_t result = LControl::Initialize();
    CreateClassHandler();
    mPeakMark = FindChildByName(u"peakLo");
    mActiveOverlay = FindChildByName(u"activeOverlay");
    mClipButton = FindChildByName(u"clipButton");
    if (mPeakMark)
        mPeakMark->SetUseParentToolTip(true);
    if (mActiveOverlay)
        mActiveOverlay->SetUseParentToolTip(true);
    // A skin that lacks either part cannot show a level at all.
    if (!mActiveOverlay || !mClipButton)
        return E_FAIL;
    return result;
}

int32_t LLevelMeter::OnCreated()
{
    // Taller than wide is vertical; a square meter is horizontal.
    mVertical = GetHeight() > GetWidth() ? 1 : 0;
    if (mPeakMark)
    {
        mPeakMark->SetVisible(false);
        mPeakMark->SetFocusable(true);
        mPeakLowPosition = PointD(mPeakMark->GetX(), mPeakMark->GetY());
        if (mPeakMark->GetLayout())
            mPeakLowLayoutAbs = mPeakMark->GetLayout()->Position(mVertical).abs;
        if (const RCPtr<LControl> high = FindChildByName(u"peakHi"))
        {
            high->SetVisible(false);
            high->SetFocusable(true);
            mPeakHighPosition = PointD(high->GetX(), high->GetY());
        }
        else
        {
            // Without "peakHi" there is no track, so the mark is dropped and no peak is ever
            // shown.
            mPeakMark.Reset();
        }
    }
    if (mActiveOverlay)
    {
        mActiveOverlay->SetVisible(false);
        mActiveOverlay->SetFocusable(true);
    }
    if (mClipButton)
        mClipButton->SetFocusable(true);
    SetFocusable(true);
    OnValueChanged();
    return S_OK;
}

int32_t LLevelMeter::OnValueChanged()
{
    // SetLevels sets mUpdating around its own SetNormalizedValue, so the value change it causes
    // does not run SetLevels again; an outside value change shows peak 0, which hides the mark.
    if (!mUpdating)
        SetLevels(GetNormalizedValue(), 0.0, mClipCounter);
    return S_OK;
}

int32_t LLevelMeter::SetLevel(double level, double peak)
{
    return SetLevels(level, peak, mClipCounter);
}

int32_t LLevelMeter::SetLevels(double level, double peak, int32_t clipCounter)
{
    const RCPtr<LControl> hold(this);
    if (mClipButton)
    {
        // Counter 3 followed by 4 lights the light; the same counter turns it off unless latching,
        // which keeps it lit.
        if (clipCounter != mClipCounter)
            mClipButton->SetNormalizedValue(1.0);
        else if (!mClipLatching)
            mClipButton->SetNormalizedValue(0.0);
    }
    mClipCounter = clipCounter;
    mUpdating = true;
    SetNormalizedValue(level);
    mUpdating = false;
    const int32_t axis = mVertical;
    if (mActiveOverlay && mActiveOverlay->GetLayout())
    {
        const double extent = axis == 1 ? GetHeight() : GetWidth();
        // A vertical meter 200 high at level 0.75 gives round(200 * 0.25) = 50, an overlay 50 high
        // over the top; a horizontal meter 100 wide at level 0.004 gives 0, so the bar hides.
        const double e = std::round(extent * (axis == 1 ? 1.0 - level : level));
        // An endless or undefined level shows no bar, as it shows no peak.
        if (!(e >= 1.0) || !std::isfinite(e))
        {
            mActiveOverlay->SetVisible(false);
        }
        else
        {
            mActiveOverlay->SetVisible(true);
            PositionSpec position;
            SizeSpec size;
            mActiveOverlay->GetLayout()->GetLayout(axis, position, size);
            size.referenceKind = SizeToSelf;
            size.abs = e;
            mActiveOverlay->SetLayout(axis, position, size);
        }
    }
    if (mPeakMark && mPeakMark->GetLayout())
    {
        // The signed distance from the low to the high position: low y 190 and high y 10 give
        // -180, so peak 0.5 moves the mark 90 towards smaller y.
        const double travel =
            axis == 1 ? mPeakHighPosition.y - mPeakLowPosition.y : mPeakHighPosition.x - mPeakLowPosition.x;
        const double p = std::round(travel * peak);
        if (p == 0.0 || !std::isfinite(p))
        {
            mPeakMark->SetVisible(false);
        }
        else
        {
            mPeakMark->SetVisible(true);
            PositionSpec position;
            SizeSpec size;
            mPeakMark->GetLayout()->GetLayout(axis, position, size);
            // Counted from where the skin put the mark: p alone put a mark placed away from the
            // meter's edge off its track.
            position.abs = mPeakLowLayoutAbs + p;
            mPeakMark->SetLayout(axis, position, size);
        }
    }
    return S_OK;
}

int32_t LLevelMeter::SetClipLatching(bool latching)
{
    if (!mClipButton)
        return E_FAIL;
    mClipButton->SetNormalizedValue(0.0);
    // The light goes off before this check; an unchanged setting returns here, so the click
    // handler is never subscribed twice.
    if (latching == mClipLatching)
        return S_OK;
    mClipLatching = latching;
    if (latching)
        mClassHandler->AddHandler(&LLevelMeter::OnClipButtonClicked,
                                  RCPtr<LNotificationDistributor>(mClipButton.Get()), u"NID_LEFT_CLICK");
    else
        Unsubscribe(RCPtr<LNotificationDistributor>(mClipButton.Get()), u"NID_LEFT_CLICK");
    return S_OK;
}

bool LLevelMeter::IsClipped() const
{
    // Lit means a value of 0.5 or more; without a light nothing is clipped.
    return mClipButton && mClipButton->GetNormalizedValue() >= 0.5;
}

int32_t LLevelMeter::OnClipButtonClicked(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // Only a lit light is cleared and reported; a click on a dark light sends nothing.
    if (mClipButton && mClipButton->GetNormalizedValue() >= 0.5)
    {
        const RCPtr<LControl> hold(this);
        mClipButton->SetNormalizedValue(0.0);
        DistributeNotification(u"NID_CLIPLIGHT_UNLATCHED");
    }
    return 1;
}

} // namespace Orb
