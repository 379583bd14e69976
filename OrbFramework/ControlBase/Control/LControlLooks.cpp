// Looks: adding, weighting and showing them, their regions, the client rectangle they give the
// control, and what they tell the layout about the text (truncation, growth).
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/Look/Look.h"
#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/Utilities/Graphics/LFontText.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
// Reported where no look exists. Its top byte is zero, which IsTransparentAt reads as see-through.
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
}

// Returns E_INVALIDARG for a null part and E_FAIL when the index names no look or the named slot
// is empty.
int32_t LControl::SetLookTextPart(const RCPtr<LVisualPart>& part, int32_t index)
{
    if (!part)
        return E_INVALIDARG;
    // GetLook answers an index outside the list with a look of its choosing; this call names one.
    const bool named = index == -1 || (index >= 0 && index < static_cast<int32_t>(mLooks.GetCount()));
    const RCPtr<LLook> look = named ? GetLook(index) : RCPtr<LLook>();
    if (!look)
        return E_FAIL;
    look->SetTextForegroundPart(part);
    return S_OK;
}

RCPtr<LLook> LControl::GetLook(int32_t index) const
{
    return RCPtr<LLook>(FindLook(index));
}

// An index inside the list returns that slot even when it is null. Any other index returns the
// first non-null look with positive weight, then the first non-null look, then null. With weights
// {0, 0.5, 1} and index -1, look 1 is returned.
LLook* LControl::FindLook(int32_t index) const
{
    const uint32_t count = mLooks.GetCount();
    if (index >= 0 && uint32_t(index) < count)
        return mLooks.GetAt(uint32_t(index)).Get();
    for (uint32_t i = 0; i < count; ++i)
        if (mLooks.GetAt(i) && i < mLookWeights.size() && mLookWeights[i] > 0.0f)
            return mLooks.GetAt(i).Get();
    for (uint32_t i = 0; i < count; ++i)
        if (mLooks.GetAt(i))
            return mLooks.GetAt(i).Get();
    return nullptr;
}

// Returns -1 when no look has positive weight, even though FindLook(-1) then still answers with
// the first non-null look.
int32_t LControl::GetShownLookIndex() const
{
    for (uint32_t i = 0; i < mLooks.GetCount(); ++i)
        if (mLooks.GetAt(i) && i < mLookWeights.size() && mLookWeights[i] > 0.0f)
            return int32_t(i);
    return -1;
}

// Each new look gets weight 0, so it stays hidden until ShowLook or SetLookWeight raises it. The
// weights list only grows, so it never becomes shorter than the look list.
int32_t LControl::AddLook(const RCPtr<LLook>& look)
{
    const int32_t index = mLooks.Append(look);
    if (mLookWeights.size() < mLooks.GetCount())
        mLookWeights.push_back(0.0f);
    return index;
}

int32_t LControl::ShowLook(int32_t index)
{
    return SetLookWeight(index, 1.0f, true);
}

int32_t LControl::SetLookWeight(int32_t index, float weight, bool exclusive)
{
    if (index < 0 || uint32_t(index) >= mLookWeights.size())
        return E_INVALIDARG;
    bool changed = false;
    // A weight outside 0..1, or NaN, is not stored, yet an exclusive call still zeroes every other
    // weight. The control repaints only when some weight actually changed.
    if (weight >= 0.0f && weight <= 1.0f)
    {
        changed = mLookWeights[index] != weight;
        mLookWeights[index] = weight;
    }
    if (exclusive)
    {
        for (size_t i = 0; i < mLookWeights.size(); ++i)
        {
            if (int32_t(i) == index || mLookWeights[i] == 0.0f)
                continue;
            mLookWeights[i] = 0.0f;
            changed = true;
        }
    }
    if (changed)
        InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    return S_OK;
}

int32_t LControl::ClearLookRegions()
{
    for (uint32_t i = 0; i < mLooks.GetCount(); ++i)
        if (const RCPtr<LLook>& look = mLooks.GetAt(i))
            look->GetLookRegion().Clear();
    return S_OK;
}

int32_t LControl::ClearLookRegion(int32_t index)
{
    const RCPtr<LLook> look = GetLook(index);
    if (!look)
        return E_INVALIDARG;
    look->GetLookRegion().Clear();
    return S_OK;
}

int32_t LControl::SetLookRegion(int32_t index, const RectRegion& region)
{
    const RCPtr<LLook> look = GetLook(index);
    if (!look)
        return E_INVALIDARG;
    look->GetLookRegion().Clear();
    look->GetLookRegion().Append(region);
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    return S_OK;
}

int32_t LControl::SetLookRegionExcluding(int32_t index, int32_t excludedIndex)
{
    const RCPtr<LLook> look = GetLook(index);
    const RCPtr<LLook> excluded = GetLook(excludedIndex);
    if (!look || !excluded)
        return E_INVALIDARG;
    RectRegion& region = look->GetLookRegion();
    region.Clear();
    // The region becomes the whole control, at rounded size, minus whatever the excluded look's
    // region holds.
    region.AddRect(0, 0, RoundToInt32(mRect.width), RoundToInt32(mRect.height));
    region.SubtractRegion(excluded->GetLookRegion());
    region.Normalize();
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    return S_OK;
}

int32_t LControl::SetLookImage(const RCPtr<LBitmap>& bitmap, int32_t resizeType, int32_t lookIndex,
                               bool replace)
{
    const RCPtr<LLook> look = GetLook(lookIndex);
    if (!look)
        return E_FAIL;
    // Returns 1 and does nothing when asked to clear an image the look never had.
    if (!bitmap && !look->GetImagePart())
        return 1;
    look->SetImage(bitmap, resizeType, replace);
    // Setting an image on a hidden look causes no repaint.
    if (lookIndex == GetShownLookIndex())
        InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    return S_OK;
}

RectD LControl::GetClientRect(int32_t lookIndex) const
{
    // Asked at every level of every walk up the tree: the look is read without taking a reference.
    if (const LLook* look = FindLook(lookIndex))
    {
        const RectI& client = look->GetClientRect();
        return RectD(client.x, client.y, client.width, client.height);
    }
    return RectD(0, 0, mRect.width, mRect.height);
}

void LControl::ResizeLooks()
{
    // Looks work in whole pixels, so the control's fractional size is rounded before it is passed
    // on.
    const PointI size(RoundToInt32(mRect.width), RoundToInt32(mRect.height));
    for (uint32_t i = 0; i < mLooks.GetCount(); ++i)
        if (const RCPtr<LLook>& look = mLooks.GetAt(i))
            look->SetSize(size);
}

void LControl::PassTextToLooks()
{
    for (uint32_t i = mLooks.GetCount(); i-- > 0;)
        if (const RCPtr<LLook>& look = mLooks.GetAt(i))
            look->SetText(mText);
}

int32_t LControl::GetLookColorAt(uint32_t& color, const PointI& point, int32_t lookIndex)
{
    const RCPtr<LLook> look = GetLook(lookIndex);
    color = look ? look->GetColorAtPoint(point) : kTransparentWhite;
    return S_OK;
}

bool LControl::IsTextTruncated() const
{
    const RCPtr<LLook> look = GetLook(-1);
    if (!look)
        return false;
    // The descriptor's text box for the current size is compared with the first line's measured
    // width. The width is clamped to ±8388608 before it becomes a float.
    const float width = float(std::clamp(mRect.width, -8388608.0, 8388608.0));
    float boxWidth = 0.0f;
    if (const RCPtr<LLookDescriptor>& descriptor = look->GetDescriptor())
        boxWidth = descriptor->GetTextRect(width, float(mRect.height)).width;
    const RCPtr<LFontText>& text = look->GetText();
    // With no laid-out text object, any non-empty control text counts as truncated.
    if (!text)
        return !mText.IsEmpty();
    const float textWidth = text->GetLineCount() == 0 ? 0.0f : text->GetLineRect(0).width;
    return boxWidth < textWidth;
}

// Applies only when the axis's overflow mode is TextOverflowExpand and the shown look has both
// text and a descriptor. It raises the minimum so the text fits, by scaling the pixel excess by
// the fraction of the control the text box spans.
double LControl::TextGrowthMinimum(int32_t axis, double minimum, const PointD& size)
{
    if (!mLayout)
        return minimum;
    const int32_t overflow = axis == 0 ? mLayout->GetTextOverflowX() : mLayout->GetTextOverflowY();
    if (overflow != TextOverflowExpand)
        return minimum;
    const RCPtr<LLook> look = GetLook(-1);
    if (!look || !look->GetText() || !look->GetDescriptor())
        return minimum;
    const LLookDescriptor& descriptor = *look->GetDescriptor();
    const RCPtr<LFontText>& text = look->GetText();
    RectT<float> box = descriptor.GetTextRect(float(size.x), float(size.y));
    box.width = std::clamp(box.width, -8388608.0f, 8388608.0f);
    box.height = std::clamp(box.height, -8388608.0f, 8388608.0f);
    if (axis == 0)
    {
        // Wrapping is turned off so the width is measured as a single line.
        text->SetWrap(false);
        const double excess = std::ceil(double(text->MeasureWidth()) - box.width);
        if (excess > 0.0)
        {
            const double span = double(descriptor.mTextRightRel) - descriptor.mTextLeftRel;
            // With measured text 130, a text box 100 wide and a span of 0.5, the excess is 30, the
            // growth is 60, and the minimum becomes at least size.x + 60.
            const double grow = double(int32_t(std::ceil(excess / span)));
            minimum = std::max(minimum, grow + size.x);
            const SizeLimitSpec& maximum = mLayout->MaxSize(0);
            // A positive fixed maximum without a reference caps the growth, and wrapping is turned
            // back on so the text breaks within the capped width.
            if (maximum.abs > 0.0 && !maximum.hasReference && minimum > maximum.abs)
            {
                minimum = maximum.abs;
                text->SetWrap(true);
            }
        }
        return minimum;
    }
    // The height is measured at the current width, with the wrap state the x pass left, since
    // ApplyLayoutMinSize handles axis 0 first.
    const double excess = std::ceil(double(text->MeasureHeight(int32_t(size.x))) - box.height);
    if (excess > 0.0)
    {
        const double span = double(descriptor.mTextBottomRel) - descriptor.mTextTopRel;
        const double grow = double(int32_t(std::ceil(excess / span)));
        minimum = std::max(minimum, grow + size.y);
    }
    return minimum;
}

} // namespace Orb
