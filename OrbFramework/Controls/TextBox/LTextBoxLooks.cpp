// The text box's geometry (text origin, character rectangles, the character under a point), its looks,
// caret painting and blinking, focus conditions, and its clipboard items.
#include "OrbFramework/Controls/TextBox/LTextBox.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Look/Look.h"
#include "OrbFramework/Controls/TextBox/TextCharacters.h"
#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/Renderer/Renderer.h"
#include "OrbFramework/Utilities/Graphics/LFontText.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
constexpr int32_t kHintLook = 9;

// Limits v to the range -8388608..8388608; GetCharacterRect passes each rectangle's width and
// height through it.
double Clamp23(double v)
{
    return std::clamp(v, -8388608.0, 8388608.0);
}
} // namespace

RectD LTextBox::GetTextClientRect() const
{
    return GetClientRect(0);
}

// Gives the first laid-out line's rectangle of look 0, shifted by that look's text origin. If
// there is no look, no text or no line, it gives the client rectangle's top-left corner with zero
// size, so callers still get a usable origin.
RectD LTextBox::FirstLineOrigin() const
{
    const RectD client = GetTextClientRect();
    const RCPtr<LLook> look = GetLook(0);
    const RCPtr<LFontText> text = look ? look->GetText() : RCPtr<LFontText>();
    if (!text || text->GetLineCount() == 0)
        return RectD(client.x, client.y, 0.0, 0.0);
    const RectT<float> line = text->GetLineRect(0);
    return RectD(look->GetTextOrigin().x + line.x, look->GetTextOrigin().y + line.y, line.width, line.height);
}

// Measures with the control's font, or the application's default font when the control has none.
// It returns 0 for empty text, and also when there is no measurement renderer or no font.
float LTextBox::MeasureWidth(const WString& text) const
{
    if (text.IsEmpty())
        return 0.0f;
    const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
    RCPtr<LFont> font = GetFont();
    if (!font && App() != nullptr)
        font = App()->GetDefaultFont();
    if (!renderer || !font)
        return 0.0f;
    return renderer->MeasureText(text, *font).width;
}

// The caret index is clamped to 0..length first. The caret's x is the origin plus the width of the
// text before the caret, minus one pixel. For example, with origin.x 4 and a prefix 20 wide, x is
// 23. Its height is the font's height, or the first line's height when there is no font.
void LTextBox::UpdateCaretRect()
{
    const RectD origin = FirstLineOrigin();
    const int32_t caret = std::clamp(mCaret, 0, GetTextLength());
    RCPtr<LFont> font = GetFont();
    if (!font && App() != nullptr)
        font = App()->GetDefaultFont();
    const double height = font ? double(font->GetHeight()) : origin.height;
    mCaretRect = RectD(origin.x + MeasureWidth(GetText().Left(caret)) - 1.0, origin.y, 1.0, height);
}

// index may equal the length, which is the end position. The rectangle spans from the prefix
// ending at index to the prefix ending one whole character later, so a surrogate pair gets one
// rectangle. Its width is one less than that advance.
RectD LTextBox::GetCharacterRect(int32_t index) const
{
    if (index < 0 || index > GetTextLength())
        return RectD();
    const RectD origin = FirstLineOrigin();
    const int32_t next = NextCharacterStart(GetText(), index);
    const float left = MeasureWidth(GetText().Left(index));
    const float right = MeasureWidth(GetText().Left(next));
    return RectD(origin.x + left, origin.y, Clamp23(double(right - left) - 1.0), Clamp23(origin.height));
}

// Both ends are inclusive, and they may come in either order. The result runs from the lower
// character's left edge to the higher one's right edge, and takes the lower one's y and height.
// For first equal to last it is that one character's rectangle.
RectD LTextBox::GetRangeRect(int32_t first, int32_t last) const
{
    const int32_t length = GetTextLength();
    if (first < 0 || last < 0 || first > length || last > length)
        return RectD();
    const RectD low = GetCharacterRect(std::min(first, last));
    if (first == last)
        return low;
    const RectD high = GetCharacterRect(std::max(first, last));
    return RectD(low.x, low.y, high.x + high.width - low.x, low.height);
}

int32_t LTextBox::GetCharacterIndexAt(const PointD& point) const
{
    const RectD client = GetTextClientRect();
    // The point is clamped into the client area and then moved by the scroll offset, so it is
    // compared in text coordinates.
    const double x =
        std::clamp(point.x, client.x, client.x + std::max(0.0, client.width)) + GetScrollOffset().x;
    const RectD origin = FirstLineOrigin();
    const WString& text = GetText();
    const int32_t length = GetTextLength();
    // The first character whose middle lies right of the point; one line, whole characters. A halving
    // search over the characters' rectangles, which are a pixel narrower than the characters, found no
    // character for a click in one's last pixel column and put the caret at 0.
    double left = origin.x;
    // Example: "ab" at origin.x 2, where "a" measures 6 and "ab" 14. Character 0 spans 2..8 with
    // its middle at 5, and character 1 spans 8..16 with its middle at 12. So x 4 gives 0, x 9
    // gives 1 and x 13 gives 2.
    for (int32_t i = 0; i < length;)
    {
        const int32_t next = NextCharacterStart(text, i);
        const double right = origin.x + MeasureWidth(text.Left(next));
        if (x < left + (right - left) * 0.5)
            return i;
        left = right;
        i = next;
    }
    return length;
}

// Alpha is ignored, and the three colour channels are averaged. An average below 129 gives an
// opaque white caret, anything else opaque black. For example, 0xFF808080 averages 128 and gets
// white.
uint32_t LTextBox::CaretColorFor(uint32_t color)
{
    const uint32_t average = (((color >> 16) & 0xFF) + ((color >> 8) & 0xFF) + (color & 0xFF)) / 3;
    return average < 129 ? 0xFFFFFFFFu : 0xFF000000u;
}

bool LTextBox::IsHot() const
{
    return mHover || mDrag[0];
}

// Cases are tried in order: disabled in the chain shows look 6. Unfocused, empty and hinted shows
// the hint. Focused with a selection shows the selection overlay. Otherwise look 4/3 shows when
// focused (hot or not) and 1/0 when unfocused.
int32_t LTextBox::UpdateLooks()
{
    if (GetLooks().GetCount() == 0)
        return S_OK;
    const bool hot = IsHot();
    if (!IsEnabledInChain(true))
    {
        ClearLookRegions();
        ShowLook(6);
        return S_OK;
    }
    const RectD client = GetTextClientRect();
    if (!HasFocus() && GetText().IsEmpty() && !mHintText.IsEmpty())
    {
        const RCPtr<LLook> hint = GetLook(kHintLook);
        // The hint needs look 9 to exist and to have text. The client area shows look 9 and the
        // rest shows look 2.
        if (int32_t(GetLooks().GetCount()) > kHintLook && hint && hint->GetText())
        {
            RectRegion region;
            region.AddRect(client);
            SetLookRegion(kHintLook, region);
            SetLookRegionExcluding(2, kHintLook);
            ShowLook(2);
            SetLookWeight(kHintLook, 1.0f, false);
        }
        return S_OK;
    }
    if (HasFocus() && mSelectionLength > 0)
    {
        const int32_t base = hot ? 4 : 3;
        const int32_t overlay = hot ? 11 : 10;
        // The range's last index is inclusive, hence the -1. The rectangle is moved from text
        // coordinates into view coordinates and then cut to the client area.
        RectD selection = GetRangeRect(mSelectionStart, mSelectionStart + mSelectionLength - 1);
        selection.x -= GetScrollOffset().x;
        selection.y -= GetScrollOffset().y;
        const double left = std::max(selection.x, client.x);
        const double right = std::min(selection.x + selection.width, client.x + client.width);
        const double top = std::max(selection.y, client.y);
        const double bottom = std::min(selection.y + selection.height, client.y + client.height);
        ClearLookRegions();
        // When the cut is empty, regions stay cleared and only the base look shows.
        if (right > left && bottom > top && GetLook(overlay))
        {
            RectRegion region;
            region.AddRect(RectD(left, top, right - left, bottom - top));
            SetLookRegion(overlay, region);
            SetLookRegionExcluding(base, overlay);
        }
        ShowLook(base);
        SetLookWeight(overlay, 1.0f, false);
        return S_OK;
    }
    ClearLookRegions();
    ShowLook(HasFocus() ? (hot ? 4 : 3) : (hot ? 1 : 0));
    return S_OK;
}

// Puts the hint text into look 9 and re-runs UpdateLooks, which shows it only when the field is
// unfocused and empty.
void LTextBox::ShowHint()
{
    if (mHintText.IsEmpty())
        return;
    if (const RCPtr<LLook> hint = GetLook(kHintLook); hint && int32_t(GetLooks().GetCount()) > kHintLook)
    {
        hint->SetText(mHintText);
        UpdateLooks();
    }
}

// Makes look 0's laid-out text bounds the scrollable extent, each axis clamped to ±kLimit.
void LTextBox::UpdateClientExtent()
{
    const RCPtr<LLook> look = GetLook(0);
    const RCPtr<LFontText> text = look ? look->GetText() : RCPtr<LFontText>();
    if (!text)
        return;
    const PointT<int32_t> bounds = text->GetTextBounds();
    constexpr double kLimit = 4503599627370496.0;
    SetClientExtent(std::clamp(double(bounds.x), -kLimit, kLimit),
                    std::clamp(double(bounds.y), -kLimit, kLimit));
}

void LTextBox::StartBlinkPeriod(double seconds)
{
    mNextBlink = NowSeconds() + seconds;
}

// Drawn only while focused and in the visible blink phase.
int32_t LTextBox::PaintOverChildren(LRenderer& renderer)
{
    if (!HasFocus() || !mCaretVisible)
        return S_OK;
    const PointD scroll = GetScrollOffset();
    // x is truncated to a whole pixel, so the line drawn at x + 0.5 fills exactly one column. The
    // colour is taken from the look under the caret's top so the caret contrasts with it.
    const float x = float(std::trunc(mCaretRect.x - scroll.x));
    const float top = float(mCaretRect.y - scroll.y);
    uint32_t under = 0;
    GetLookColorAt(under, PointI(int32_t(x), int32_t(top)), -1);
    const RGBAColor color = RGBAColor::FromARGB(CaretColorFor(under));
    // The line runs through the middle of its pixel column.
    renderer.DrawLine(PointT<float>(x + 0.5f, top), PointT<float>(x + 0.5f, top + float(mCaretRect.height)),
                      color, 1.0f);
    return S_OK;
}

int32_t LTextBox::OnTick()
{
    if (!HasFocus())
        return S_OK;
    const double now = NowSeconds();
    // The visible phase lasts 0.5 s and the hidden phase 0.3 s. For example, turning visible at
    // 10.0 s means the next toggle is at 10.5 s. The whole control is invalidated to repaint the
    // caret.
    if (now >= mNextBlink)
    {
        mCaretVisible = !mCaretVisible;
        mNextBlink = now + (mCaretVisible ? 0.5 : 0.3);
        InvalidateLocal(RectD(0, 0, GetWidth(), GetHeight()), false);
    }
    return S_OK;
}

int32_t LTextBox::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    // Holds a reference to itself so the calls below cannot release the control before the method
    // returns.
    const RCPtr<LControl> hold(this);
    // A null parameter gives 0 for both masks, so nothing counts as risen or fallen.
    const uint32_t previous = conditions ? conditions->GetPrevious() : 0;
    const uint32_t current = conditions ? conditions->GetCurrent() : 0;
    const auto risen = [&](uint32_t bit) { return (current & bit) != 0 && (previous & bit) == 0; };
    const auto fallen = [&](uint32_t bit) { return (current & bit) == 0 && (previous & bit) != 0; };
    LRootWindow* root = dynamic_cast<LRootWindow*>(GetRootWindow().Get());
    if (risen(kConditionHasFocus))
    {
        if (root != nullptr)
            root->SetTextInputFocus(true, this, 0);
        // Reached with Tab, the whole text is selected: what is typed replaces it.
        if (root != nullptr && root->IsTabbing())
        {
            SetSelectionRange(0, -1);
            SetCaretPosition(GetTextLength(), false);
        }
        UpdateLooks();
        StartBlinkPeriod(0.5);
        InvalidateLocal(RectD(0, 0, GetWidth(), GetHeight()), false);
        RequestIdle();
    }
    else if (fallen(kConditionHasFocus))
    {
        if (root != nullptr)
            root->SetTextInputFocus(false, this, 0);
        // Losing focus stops the ticks, hides the caret and scrolls back to the start.
        ReleaseIdle();
        mCaretVisible = false;
        mPendingHigh = 0;
        SetScrollOffset(PointD(0, 0));
        UpdateLooks();
        InvalidateLocal(RectD(0, 0, GetWidth(), GetHeight()), false);
    }
    else
    {
        if (risen(kConditionHover))
            SetCursor(GetUICursor(UICursorName::IBeam));
        // The end of a left drag stops kinetic scrolling on both axes.
        if (fallen(kConditionDragLeft))
        {
            StopKineticScroll(0);
            StopKineticScroll(1);
        }
    }
    const uint32_t watched = kConditionHover | kConditionHasFocus | kConditionEnabled;
    // Looks are refreshed again whenever hover, focus or enabled changed, or a drag ended, before
    // the base class handles the change.
    if (((previous ^ current) & watched) != 0 || fallen(kConditionDragLeft))
        UpdateLooks();
    return LScrollView::OnConditionsChanged(conditions);
}

const PointD& LTextBox::SetScrollOffset(const PointD& offset)
{
    // Re-entry guard: ExtendSelectionTo and UpdateLooks below may scroll again. While the guard is
    // set, a nested call changes nothing and returns the current offset.
    if (mScrollGuard)
        return GetScrollOffset();
    mScrollGuard = true;
    const PointD& result = LScrollView::SetScrollOffset(offset);
    if (IsKineticScrollActive(0))
    {
        // How far the text reaches: its laid-out width, kept as the client extent by SetText.
        const double extent = GetClientExtent().x;
        const double view = GetTextClientRect().width;
        // The largest useful offset has 3 pixels of slack. For example, extent 300 and view 200
        // give 103, and kinetic scrolling stops at 0 or at 103.
        const double largest = extent > view ? extent - view + 3.0 : 0.0;
        if (result.x <= 0.0 || result.x >= largest)
            StopKineticScroll(0);
    }
    if (mDrag[0])
    {
        if (const RCPtr<IRootWindowServices> root = GetRootWindow())
        {
            // While dragging, each scroll extends the selection to the character under the
            // pointer, converted to control-local coordinates.
            const PointI pointer = root->GetCursorPos();
            const PointD origin = GetRootPosition();
            ExtendSelectionTo(GetCharacterIndexAt(PointD(pointer.x - origin.x, pointer.y - origin.y)));
        }
    }
    else
    {
        UpdateLooks();
    }
    mScrollGuard = false;
    return result;
}

int32_t LTextBox::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    // The text is saved before the descriptor is applied. When the string table has a LABEL, the
    // saved text is restored and the label becomes the hint.
    const WString saved = GetText();
    const int32_t result = LScrollView::ApplyDescriptor(descriptor);
    const RCPtr<LStringTable> table = GetStringTable();
    WString label;
    if (table && table->GetString(u"LABEL", label))
    {
        // The label is the empty field's hint, not the text being edited.
        LControl::SetText(saved, true);
        mHintText = label;
        ShowHint();
    }
    return result;
}

int32_t LTextBox::Initialize()
{
    const int32_t result = LScrollView::Initialize();
    // A negative result from the base class is passed on, and the caret and looks are then left
    // alone.
    if (result < 0)
        return result;
    SetLabelTextScrolls(true);
    UpdateCaretRect();
    UpdateLooks();
    return S_OK;
}

WString LTextBox::GetToolTipText() const
{
    // A truncated text offers its full text as the tooltip.
    if (IsTextTruncated())
        return GetText();
    return LScrollView::GetToolTipText();
}

} // namespace Orb
