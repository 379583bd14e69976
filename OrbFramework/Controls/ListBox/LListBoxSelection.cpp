// The list box's selection, its answers to the pointer on its rows and to the keys, activation and the
// popup behaviour.
#include "OrbFramework/Controls/ListBox/LListBox.h"

#include "OrbFramework/Controls/DropDown/LDropDownControl.h"
#include "OrbFramework/Controls/ListBoxItem/LItemConditionsParam.h"

#include <algorithm>

namespace Orb
{

namespace
{
// Compared with a key word after kKeyCompareMask; the shift forms are the same words with
// kKeyShiftBit added.
constexpr uint32_t kUpWord = 0x20260000u;
constexpr uint32_t kDownWord = 0x20280000u;
constexpr uint32_t kShiftUpWord = kUpWord | kKeyShiftBit;
constexpr uint32_t kShiftDownWord = kDownWord | kKeyShiftBit;
// The virtual key, its modifiers and the pressed bit; the side bits do not take part.
constexpr uint32_t kKeyCompareMask = 0x2FFF0000u;

// The selection threshold for item values: 0.5 and above counts as selected, so 0.49 is off and
// 0.5 is on; mSelectedCount and every test of an item's value in this file go through it.
bool IsSelected(double value)
{
    return value >= 0.5;
}

// Yields null when there is no notification or its parameter is not a condition change; the
// callers then do nothing.
const LConditionsParam* ConditionsOf(const RCPtr<LNotification>& notification)
{
    return notification ? dynamic_cast<const LConditionsParam*>(notification->GetParameter().Get()) : nullptr;
}
} // namespace

// Only a crossing of the 0.5 threshold changes mSelectedCount, so 0.7 to 1.0 leaves the count and
// 0.7 to 0.2 lowers it by one. An index past the end is ignored yet reports S_OK. No notification
// is sent here; the callers send one after their whole change.
int32_t LListBox::SetItemValue(uint32_t index, double value)
{
    if (index >= GetItemCount())
        return S_OK;
    SItem& item = GetItem(index);
    const bool was = IsSelected(item.value);
    item.value = value;
    const bool is = IsSelected(value);
    if (was != is)
        mSelectedCount += is ? 1 : -1;
    int32_t row = -1;
    UpdateRow(index, row);
    return S_OK;
}

// Returns first, or E_INVALIDARG when first is not an item (a negative first fails too, as it
// turns huge when unsigned). A negative last means first alone. Exclusive mode leaves exactly the
// range selected; otherwise the range is added to the current selection. NotifySelectionChanged
// runs once, only if some item changed.
int32_t LListBox::SelectItems(int32_t first, int32_t last, bool exclusive)
{
    const uint32_t count = GetItemCount();
    if (uint32_t(first) >= count)
        return E_INVALIDARG;
    if (last < 0)
        last = first;
    const RCPtr<LControl> hold(this);
    // A single item that is already selected, and when exclusive is the only one, is just scrolled
    // into view: anchor, caret and listeners are left alone.
    if (first == last && IsSelected(GetItem(uint32_t(first)).value) && (!exclusive || mSelectedCount == 1))
    {
        EnsureItemVisible(uint32_t(first));
        return first;
    }
    mAnchorIndex = first;
    mCaretIndex = last;
    bool changed = false;
    if (exclusive)
    {
        const int32_t low = std::min(first, last);
        const int32_t high = std::max(first, last);
        // Example with eight items, first 5 and last 2: items 2 to 5 end selected and 0, 1, 6 and
        // 7 cleared, whichever order first and last come in.
        for (uint32_t i = count; i-- > 0;)
        {
            const bool wanted = int32_t(i) >= low && int32_t(i) <= high;
            if (IsSelected(GetItem(i).value) != wanted)
            {
                SetItemValue(i, wanted ? 1.0 : 0.0);
                changed = true;
            }
        }
    }
    else
    {
        // The caret walks from first towards last, selecting each unselected item on the way, so
        // it comes to rest on last.
        const int32_t step = last >= first ? 1 : -1;
        mCaretIndex = first;
        while (true)
        {
            if (uint32_t(mCaretIndex) < GetItemCount() && !IsSelected(GetItem(uint32_t(mCaretIndex)).value))
            {
                SetItemValue(uint32_t(mCaretIndex), 1.0);
                changed = true;
            }
            if (mCaretIndex == last)
                break;
            // Past the end there is nothing more to select.
            if (step > 0 && uint32_t(mCaretIndex) >= GetItemCount())
            {
                mCaretIndex = last;
                break;
            }
            mCaretIndex += step;
        }
    }
    if (mCaretIndex >= 0)
        EnsureItemVisible(uint32_t(mCaretIndex));
    if (changed)
        NotifySelectionChanged();
    return first;
}

// Returns 1 without notifying when index is past the end or not selected. With nothing left
// selected, anchor and caret both become -1.
int32_t LListBox::DeselectItem(uint32_t index)
{
    if (index >= GetItemCount() || !IsSelected(GetItem(index).value))
        return 1;
    const RCPtr<LControl> hold(this);
    SetItemValue(index, 0.0);
    // 64-bit arithmetic, so index - 1 and index + 1 never wrap; neighbours out of range count as
    // unselected.
    const auto selectedAt = [this](int64_t i)
    { return i >= 0 && i < int64_t(GetItemCount()) && IsSelected(GetItem(uint32_t(i)).value); };
    if (mSelectedCount <= 0)
    {
        mAnchorIndex = mCaretIndex = -1;
    }
    else if (int32_t(index) == mCaretIndex)
    {
        // The caret moves to a selected neighbour, the next item first, then the previous, else
        // onto the anchor, and an anchor on the same item follows it. Example: 3, 4 and 5
        // selected, anchor and caret on 4, deselect 4: both move to 5.
        const bool together = mAnchorIndex == mCaretIndex;
        if (selectedAt(int64_t(index) + 1))
            mCaretIndex = int32_t(index) + 1;
        else if (selectedAt(int64_t(index) - 1))
            mCaretIndex = int32_t(index) - 1;
        else
            mCaretIndex = mAnchorIndex;
        if (together)
            mAnchorIndex = mCaretIndex;
    }
    else if (int32_t(index) == mAnchorIndex)
    {
        if (selectedAt(int64_t(index) + 1))
            mAnchorIndex = int32_t(index) + 1;
        else if (selectedAt(int64_t(index) - 1))
            mAnchorIndex = int32_t(index) - 1;
        else
            mAnchorIndex = -1;
    }
    NotifySelectionChanged();
    return S_OK;
}

// Anchor and caret are left as they are; one notification follows only if any item was selected.
int32_t LListBox::ClearSelection()
{
    const RCPtr<LControl> hold(this);
    bool changed = false;
    for (uint32_t i = GetItemCount(); i-- > 0;)
    {
        if (IsSelected(GetItem(i).value))
        {
            SetItemValue(i, 0.0);
            changed = true;
        }
    }
    if (changed)
        NotifySelectionChanged();
    return S_OK;
}

// The member list is rebuilt in ascending order on each call, so the returned reference sees its
// contents replaced by the next call.
const std::vector<uint32_t>& LListBox::GetSelectedIndices()
{
    mSelectedIndices.clear();
    for (uint32_t i = 0; i < GetItemCount(); ++i)
        if (IsSelected(GetItem(i).value))
            mSelectedIndices.push_back(i);
    return mSelectedIndices;
}

// The hook runs in both modes; in popup mode listeners learn the choice from NID_ITEM_ACTIVATED
// through ActivateItem instead.
int32_t LListBox::NotifySelectionChanged()
{
    OnSelectionChanged();
    if (!mPopupMode)
        DistributeNotification(u"NID_SELECTION_CHANGE");
    return S_OK;
}

int32_t LListBox::OnSelectionChanged()
{
    return S_OK;
}

int32_t LListBox::OnItemActivated(int32_t)
{
    return S_OK;
}

// Searches each item once, starting after 'after' and wrapping round, and selects the first match
// alone; returns -1 with the selection unchanged when none matches. Example: five items with after
// 3 check 4, 0, 1, 2, 3. With no items the loop never runs, so the modulo never divides by zero.
int32_t LListBox::SelectNextMatch(const WString& text, int32_t after, bool caseSensitive)
{
    const int64_t count = GetItemCount();
    if (after < -1 || after >= count)
        after = -1;
    for (int64_t k = 1; k <= count; ++k)
    {
        const uint32_t i = uint32_t((after + k) % count);
        const WString itemText = GetItemText(i);
        const bool match = itemText.GetData() == text.GetData() ||
                           (caseSensitive ? itemText == text : itemText.CompareNoCase(text) == 0);
        if (match)
        {
            SelectItems(int32_t(i), -1, true);
            return int32_t(i);
        }
    }
    return -1;
}

// Returns 1 for an index that is not a selectable item. The hook runs first, a popup list then
// hides, and the notification goes out only when the list has a parent.
int32_t LListBox::ActivateItem(int32_t index)
{
    if (index < 0 || uint32_t(index) >= GetItemCount() || !IsItemSelectable(uint32_t(index)))
        return 1;
    const RCPtr<LControl> hold(this);
    OnItemActivated(index);
    if (mPopupMode)
        SetVisible(false);
    if (mParent)
        DistributeNotification(u"NID_ITEM_ACTIVATED");
    return S_OK;
}

int32_t LListBox::SetPopupMode(bool popupMode)
{
    mPopupMode = popupMode;
    for (LControl* row : mRows)
        if (LListBoxItem* item = dynamic_cast<LListBoxItem*>(row))
            item->SetPopupMode(popupMode);
    return S_OK;
}

// Outside the client size the point misses; the scroll offset then moves it into the content
// coordinates of the rows.
int32_t LListBox::GetItemAtPoint(const PointI& point) const
{
    const RectD client = GetClientRect(-1);
    const RectD size = GetClientSize();
    const double x = double(point.x) - client.x;
    const double y = double(point.y) - client.y;
    if (x < 0.0 || y < 0.0 || x >= size.width || y >= size.height)
        return -1;
    // Child rectangles are kept in content coordinates (a docked axis has the offset built in).
    const double px = x + mScrollOffset.x;
    const double py = y + mScrollOffset.y;
    // Tried from last to first, so where rows overlap the later one in mRows wins.
    for (size_t k = mRows.size(); k-- > 0;)
    {
        const LControl* row = mRows[k];
        const RectD& r = row->GetRect();
        if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height)
        {
            const int32_t item = GetItemIndexOfRow(row);
            return item >= 0 && uint32_t(item) < GetItemCount() ? item : -1;
        }
    }
    return -1;
}

// Presses of another button, from senders that are not LListBoxItem rows, or in popup mode change
// nothing; every answer is 1.
int32_t LListBox::OnRowMouseDown(const RCPtr<LNotificationDistributor>& sender,
                                 const RCPtr<LNotification>& notification)
{
    const LMouseButtonParam* param =
        notification ? dynamic_cast<const LMouseButtonParam*>(notification->GetParameter().Get()) : nullptr;
    LControl* row = dynamic_cast<LControl*>(sender.Get());
    if (param == nullptr || param->GetButton() != 1 || dynamic_cast<LListBoxItem*>(row) == nullptr ||
        mPopupMode)
        return 1;
    const RCPtr<LControl> hold(this);
    const int32_t item = GetItemIndexOfRow(row);
    if (item < 0)
        return 1;
    // Read before any change, so toggles act on the row's state at the press.
    const bool rowOn = row->GetNormalizedValue() >= 0.5;
    if (!mMultiSelect)
    {
        SelectItems(item, item, true);
    }
    else if (mSelectionMode == 1)
    {
        const uint32_t modifiers = param->GetModifiers();
        const bool ctrl = (modifiers & 0x01) != 0;
        const bool shift = (modifiers & 0x08) != 0;
        if (!ctrl && !shift)
        {
            SelectItems(item, item, true);
        }
        else if (shift && !ctrl)
        {
            // Set here because SelectItems rejects an anchor of -1: with no anchor a shift-click
            // changes no selection but still moves the caret.
            mCaretIndex = item;
            SelectItems(mAnchorIndex, item, true);
        }
        else if (ctrl && shift)
        {
            // SelectItems returns early for an already selected item without touching anchor and
            // caret, so they are set here in either case.
            mAnchorIndex = mCaretIndex = item;
            SelectItems(item, item, false);
        }
        else if (rowOn)
        {
            DeselectItem(uint32_t(item));
        }
        else
        {
            SelectItems(item, item, false);
        }
    }
    else if (rowOn)
    {
        DeselectItem(uint32_t(item));
    }
    else
    {
        SelectItems(item, item, false);
    }
    if (param->GetDoubleClick() != 0)
        DistributeNotification(u"NID_ITEM_DOUBLE_CLICKED");
    return 1;
}

// Nothing is sent when the notification carries no condition change.
void LListBox::SendItemConditions(LControl* row, const RCPtr<LNotification>& notification, const char16_t* id)
{
    const LConditionsParam* conditions = ConditionsOf(notification);
    if (conditions == nullptr)
        return;
    const RCPtr<LItemConditionsParam> param = LItemConditionsParam::Create(
        GetItemIndexOfRow(row), row->GetShownLookIndex(), row->IsHovered(), conditions->GetPrevious(),
        conditions->GetCurrent(), conditions->GetPoint());
    DistributeNotification(id, ConstRCPtr<LRefCountedObject>(param.Get()));
}

int32_t LListBox::OnRowHover(const RCPtr<LNotificationDistributor>& sender,
                             const RCPtr<LNotification>& notification)
{
    LControl* row = dynamic_cast<LControl*>(sender.Get());
    const LConditionsParam* conditions = ConditionsOf(notification);
    if (row == nullptr || conditions == nullptr || !row->IsEnabledInChain(true))
        return 1;
    const RCPtr<LControl> hold(this);
    // Bits set now but not before: previous 0b01 and current 0b11 give 0b10, so a hover that only
    // persists does not select again.
    const uint32_t risen = conditions->GetCurrent() & ~conditions->GetPrevious();
    if (mPopupMode && (risen & kConditionHoverOrForced) != 0)
    {
        const int32_t item = GetItemIndexOfRow(row);
        if (item >= 0)
            SelectItems(item, -1, true);
    }
    SendItemConditions(row, notification, u"NID_ITEM_HOVER_CONDITION_CHANGE");
    return 1;
}

int32_t LListBox::OnRowLeftDrag(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification)
{
    LControl* row = dynamic_cast<LControl*>(sender.Get());
    if (row == nullptr || !row->IsEnabledInChain(true))
        return 1;
    SendItemConditions(row, notification, u"NID_ITEM_LEFT_DRAG_CONDITION_CHANGE");
    return 1;
}

// Rows in popup mode pass their capture up to the list, so during a captured press the selection
// tracks the pointer. Off every item the selection is cleared, and over an item that is not
// selectable it stays.
int32_t LListBox::OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param)
{
    if (!mPopupMode || !param || !mCapture || !mDrag[0])
        return LScrollView::OnMouseMoveHook(param);
    const int32_t item = GetItemAtPoint(PointI(param->GetX(), param->GetY()));
    if (item >= 0)
    {
        if (IsItemSelectable(uint32_t(item)))
            SelectItems(item, -1, true);
    }
    else
    {
        ClearSelection();
    }
    return S_OK;
}

// A release over an item activates it, which hides the list. Elsewhere the list closes only under
// a drop-down parent and outside that parent's bounds; otherwise the release is consumed and the
// list stays open.
int32_t LListBox::OnLeftButtonUp(const ConstRCPtr<LMouseButtonParam>& param)
{
    if (!mPopupMode || !param)
        return LScrollView::OnLeftButtonUp(param);
    const RCPtr<LControl> hold(this);
    const PointI point(param->GetX(), param->GetY());
    const int32_t item = GetItemAtPoint(point);
    if (item >= 0 && mParent)
    {
        ActivateItem(item);
        return S_OK;
    }
    LControl* owner = mParent.Get();
    if (dynamic_cast<LDropDownControl*>(owner) == nullptr)
        return S_OK;
    PointD inOwner(point.x, point.y);
    owner->ConvertPointFrom(this, inOwner);
    // A release over the owner leaves the list open; anywhere else it closes without a choice.
    if (inOwner.x < 0.0 || inOwner.y < 0.0 || inOwner.x >= owner->GetWidth() ||
        inOwner.y >= owner->GetHeight())
        SetVisible(false);
    return S_OK;
}

int32_t LListBox::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    if (!key)
        return 1;
    const uint32_t word = key->GetKeyWord() & kKeyCompareMask;
    if (!IsVirtualKeyPress(key->GetKeyWord()))
        return LScrollView::OnKeyHook(key);
    const RCPtr<LControl> hold(this);
    const int32_t count = int32_t(GetItemCount());
    // With no caret (-1) the loop starts at -2 and finds nothing, whereas searchDown then starts
    // at item 0. Example: caret 3, item 4 not selectable, item 5 selectable: down finds 5.
    const auto searchUp = [&]() -> int32_t
    {
        for (int32_t i = mCaretIndex - 1; i >= 0 && i < count; --i)
            if (IsItemSelectable(uint32_t(i)))
                return i;
        return -1;
    };
    const auto searchDown = [&]() -> int32_t
    {
        for (int32_t i = mCaretIndex < 0 ? 0 : mCaretIndex + 1; i >= 0 && i < count; ++i)
            if (IsItemSelectable(uint32_t(i)))
                return i;
        return -1;
    };
    const auto passTo = [this, &key](const char16_t* bar)
    {
        if (const RCPtr<LControl> control = FindChildByName(WString(bar)))
            control->OnKeyDown(key);
    };
    if (word == kUpWord || word == kDownWord || word == kShiftUpWord || word == kShiftDownWord)
    {
        const int32_t found = (word == kUpWord || word == kShiftUpWord) ? searchUp() : searchDown();
        // No selectable item in that direction: the key is consumed and nothing changes.
        if (found < 0)
            return S_OK;
        if ((word == kShiftUpWord || word == kShiftDownWord) && mMultiSelect)
            SelectItems(mAnchorIndex, found, false);
        else
            SelectItems(found, -1, true);
        return S_OK;
    }
    // The pressed bit is dropped, so these cases compare only the key and its modifiers.
    switch (word & ~kKeyPressedBit)
    {
    case 0x00250000u: // Left
    case 0x00270000u: // Right
        passTo(u"hBar");
        return S_OK;
    case 0x00210000u: // Page Up
    case 0x00220000u: // Page Down
        passTo(u"vBar");
        return S_OK;
    case 0x00240000u: // Home
    case 0x00230000u: // End
        passTo(u"hBar");
        passTo(u"vBar");
        return S_OK;
    case 0x000D0000u: // Enter
        if (mCaretIndex >= 0)
            ActivateItem(mCaretIndex);
        return S_OK;
    default:
        return LScrollView::OnKeyHook(key);
    }
}

} // namespace Orb
