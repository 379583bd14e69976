// The control's value (a position in 0..1 over a linear or exponential range) and its text.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControlServices_p.h"
#include "OrbFramework/ControlBase/Control/LValueParam.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

// Only taper 0 (linear, any bounds, even reversed or equal) and taper 1 (exponential, both bounds
// above zero) are accepted; anything else returns E_INVALIDARG and leaves the range as it was. The
// stored position is kept, so it now maps to a new value.
int32_t LControl::SetValueRange(double minimum, double maximum, int32_t taper)
{
    if (taper != 0 && !(taper == 1 && minimum > 0.0 && maximum > 0.0))
        return E_INVALIDARG;
    mMinValue = minimum;
    mMaxValue = maximum;
    mTaper = taper;
    return S_OK;
}

double LControl::NormalizedToValue(double t) const
{
    // Exponential mapping: with bounds 20 and 20000, t = 0.5 gives 20 * 1000^0.5 ≈ 632.5.
    if (mTaper == 1)
        return mMinValue * std::pow(mMaxValue / mMinValue, t);
    return mMinValue + (mMaxValue - mMinValue) * t;
}

double LControl::ValueToNormalized(double v) const
{
    const double low = std::min(mMinValue, mMaxValue);
    const double high = std::max(mMinValue, mMaxValue);
    // NaN is taken as the top of the range; clamping uses the ordered bounds because the minimum
    // may exceed the maximum.
    if (std::isnan(v))
        v = high;
    v = std::clamp(v, low, high);
    // Equal bounds would divide by zero, so the position is 0.
    if (mMinValue == mMaxValue)
        return 0.0;
    if (mTaper == 1)
        return std::log(v / mMinValue) / std::log(mMaxValue / mMinValue);
    // With bounds 10 and 0, v = 2.5 gives (2.5 - 10) / (0 - 10) = 0.75.
    return (v - mMinValue) / (mMaxValue - mMinValue);
}

double LControl::SetNormalizedValue(double t)
{
    // NaN and negative positions become 0, and anything above 1 becomes 1.
    const double clamped = (t < 0.0 || std::isnan(t)) ? 0.0 : (t > 1.0 ? 1.0 : t);
    if (clamped == mNormalizedValue)
        return mNormalizedValue;
    mNormalizedValue = clamped;
    // The hook runs before listeners hear of the change; its result is ignored.
    OnValueChanged();
    const ConstRCPtr<LValueParam> param = LValueParam::Create(clamped, NormalizedToValue(clamped));
    DistributeNotification(u"NID_VALUE_CHANGE", param);
    return mNormalizedValue;
}

int32_t LControl::OnValueChanged()
{
    return S_OK;
}

bool LControl::SetText(const WString& text, bool relayout)
{
    // The pointer test skips the full comparison when both strings share their data.
    if (text.GetData() == mText.GetData() || text == mText)
        return false;
    if (mRootWindow)
        mRootWindow->SetTitle(text);
    mText = text;
    PassTextToLooks();
    if (relayout && mLayout)
    {
        // A relayout is needed only if some axis has a minimum size without a reference and text
        // that is not clipped there.
        bool follows = false;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            const int32_t overflow = axis == 0 ? mLayout->GetTextOverflowX() : mLayout->GetTextOverflowY();
            if (!mLayout->MinSize(axis).hasReference && overflow != TextOverflowClip)
                follows = true;
        }
        if (follows)
            UpdateLayout();
    }
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    return true;
}

int32_t LControl::SetText(const WString& text)
{
    // 0 means the text changed, 1 that it was the same.
    return SetText(text, true) ? 0 : 1;
}

} // namespace Orb
