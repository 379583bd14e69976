/*
 * Keeps a row's look in step with its state: each change of value or conditions, and each call to
 * SetBlank, recomputes the look index and repaints the whole row. In popup mode the row passes a
 * mouse capture up to the list, so the list follows the press.
 */
#include "OrbFramework/Controls/ListBoxItem/LListBoxItem.h"

#include <cmath>

namespace Orb
{

LListBoxItem::LListBoxItem(LControl* parent, const WString& name) : LControl(parent, name) {}

// The marked and on offsets add to the base, so an enabled row that is hovered without capture,
// marked and on shows 1 + 3 + 7 = 11. A captured drag shows 2 while hovered and 1 otherwise.
int32_t LListBoxItem::ComputeLookIndex() const
{
    if (mBlank)
        return 13;
    const bool on = IsOn();
    if (!IsEnabledInChain(true))
        return on ? 13 : 6;
    const bool hovered = mHover || mForcedHover;
    const bool dragging = mDrag[0];
    int32_t base = 0;
    if (mCapture && dragging)
        base = hovered ? 2 : 1;
    else if (hovered && !mCapture)
        base = 1;
    return base + (mMarked ? 3 : 0) + (on ? 7 : 0);
}

void LListBoxItem::RefreshLook()
{
    ShowLook(ComputeLookIndex());
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), true);
}

void LListBoxItem::SetBlank(bool blank)
{
    if (blank != mBlank)
    {
        mBlank = blank;
        if (blank)
            LControl::SetText(WString());
    }
    RefreshLook();
}

int32_t LListBoxItem::OnValueChanged()
{
    RefreshLook();
    return S_OK;
}

int32_t LListBoxItem::OnConditionsChanged(const RCPtr<LConditionsParam>&)
{
    RefreshLook();
    return S_OK;
}

int32_t LListBoxItem::OnCreated()
{
    SetFocusable(true);
    return LControl::OnCreated();
}

WString LListBoxItem::GetToolTipText() const
{
    if (IsTextTruncated())
        return GetText();
    return LControl::GetToolTipText();
}

// The row's origin is rounded and added, so a press at (5, 3) on a row at (0, 40.4) reaches the
// list as (5, 43).
int32_t LListBoxItem::CaptureMouse(uint32_t button, int32_t x, int32_t y)
{
    if (mPopupMode && mParent)
    {
        // The list follows the whole press, so a drag over other rows and the release reach it.
        const int32_t px = int32_t(std::lround(mRect.x));
        const int32_t py = int32_t(std::lround(mRect.y));
        return static_cast<UITarget*>(mParent.Get())->CaptureMouse(button, x + px, y + py);
    }
    return LControl::CaptureMouse(button, x, y);
}

} // namespace Orb
