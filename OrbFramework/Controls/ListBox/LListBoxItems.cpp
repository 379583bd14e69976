// The list box's item model: records, insertion and deletion, texts, widths, sorting, and the items a
// string table lists.
#include "OrbFramework/Controls/ListBox/LListBox.h"

#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Orb
{

namespace
{
// "ITEM.<n>" entries with n at or beyond this are ignored: a string table lists a handful of choices,
// and one mistyped line must not make a list of a hundred million items.
constexpr int64_t kMaxStringTableItems = 10000;

// The number after the prefix, read as the C library's wide atoi reads it (leading blanks, a sign,
// digits up to the first other character); values beyond the cap stay beyond it.
int64_t ReadIndex(const WString& text, uint32_t start)
{
    // Reading starts at start, the position just past the prefix; text with no digits there reads
    // as 0.
    const char16_t* data = text.GetData();
    const uint32_t length = text.GetLength();
    uint32_t i = start;
    while (i < length && (data[i] == u' ' || data[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < length && (data[i] == u'-' || data[i] == u'+'))
        negative = data[i++] == u'-';
    int64_t value = 0;
    for (; i < length && data[i] >= u'0' && data[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (data[i] - u'0'), kMaxStringTableItems * 10);
    return negative ? -value : value;
}

bool TextsEqual(const WString& a, const WString& b, bool caseSensitive)
{
    // Two strings sharing one buffer are equal without comparing their characters.
    if (a.GetData() == b.GetData())
        return true;
    return caseSensitive ? a == b : a.CompareNoCase(b) == 0;
}
} // namespace

uint32_t LListBox::GetItemCount() const
{
    return uint32_t(mItems.size());
}

LListBox::SItem& LListBox::GetItem(uint32_t index)
{
    // There is no bounds check here; callers test the index against GetItemCount first.
    return mItems[index];
}

const LListBox::SItem& LListBox::GetItem(uint32_t index) const
{
    return mItems[index];
}

void LListBox::InsertItemRecord(uint32_t index)
{
    // An index past the end appends the new default record.
    mItems.insert(mItems.begin() + std::min<size_t>(index, mItems.size()), SItem());
}

void LListBox::RemoveItemRecord(uint32_t index)
{
    // An index out of range leaves the records as they are.
    if (index < mItems.size())
        mItems.erase(mItems.begin() + index);
}

void LListBox::SwapItems(uint32_t a, uint32_t b)
{
    // Both indices must be in range; SortItemRange only passes positions inside the range it has
    // checked.
    std::swap(mItems[a], mItems[b]);
}

// Every item is selectable here; the index is not used.
bool LListBox::IsItemSelectable(uint32_t) const
{
    return true;
}

int32_t LListBox::GetItemsHeight() const
{
    // Only shown items count, each one row high. For example 3 shown items of 20 px give 60. The
    // product is taken in 64 bits before it is clamped.
    return SaturatedHeight(int64_t(CountShown(0, GetItemCount())) * mRowHeight);
}

// Negative heights clamp to 0.
int32_t LListBox::SaturatedHeight(int64_t height)
{
    // A long list of a tall row template reaches the largest height and stays there.
    return int32_t(std::clamp<int64_t>(height, 0, INT32_MAX));
}

// Width is the template's empty-text width (mRowBaseWidth) plus the measured text width, rounded
// half up. For example base 12 and text 37.6 give 12 + 38 = 50.
int32_t LListBox::GetItemWidth(uint32_t index)
{
    if (index >= GetItemCount())
        return 0;
    // Before the first row exists the template's font measures (it is the rows' font).
    const RCPtr<LFont> font = !mRows.empty() ? mRows.front()->GetFont() : mTemplateFont;
    // Before the template has been measured and while there are no rows, there is nothing to
    // measure with, so the width is 0.
    if (mRows.empty() && !mTemplateMeasured)
        return 0;
    const WString text = GetItemText(index);
    double width = 0.0;
    const RCPtr<LMeasurementRenderer> measurer = GetMeasurementRenderer();
    // Without a font, a measurer or any text, only the base width is returned.
    if (font && measurer && !text.IsEmpty())
        width = measurer->MeasureText(text, *font).width;
    return mRowBaseWidth + int32_t(width + 0.5);
}

// For example an anchor at 5, after an insert at 3, becomes 6. An anchor at 2 stays at 2.
void LListBox::ShiftIndicesForInsert(uint32_t index)
{
    // The anchor and caret keep naming the items they named, so Enter activates the item the user sees.
    if (mAnchorIndex >= 0 && uint32_t(mAnchorIndex) >= index)
        ++mAnchorIndex;
    if (mCaretIndex >= 0 && uint32_t(mCaretIndex) >= index)
        ++mCaretIndex;
}

// The deleted item's index becomes -1, and later indices move up by one. For example a caret at 7,
// after deleting item 4, becomes 6.
void LListBox::ShiftIndicesForDelete(uint32_t index)
{
    for (int32_t* at : {&mAnchorIndex, &mCaretIndex})
    {
        if (*at < 0)
            continue;
        if (uint32_t(*at) == index)
            *at = -1;
        else if (uint32_t(*at) > index)
            --*at;
    }
}

// Follows a std::rotate of [first, last) around middle. Items before middle move forward by last -
// middle, and the rest move back by middle - first. For example with first 2, middle 5 and last 9,
// index 3 becomes 7 and index 6 becomes 3. Indices outside the range, including -1, stay as they
// are.
void LListBox::FollowRotatedItems(uint32_t first, uint32_t middle, uint32_t last)
{
    for (int32_t* at : {&mAnchorIndex, &mCaretIndex})
    {
        if (*at < int32_t(first) || *at >= int32_t(last))
            continue;
        *at = *at < int32_t(middle) ? *at + int32_t(last - middle) : *at - int32_t(middle - first);
    }
}

// An index equal to the count appends. The result is the position the item was inserted at, before
// any sort runs.
int32_t LListBox::InsertItem(uint32_t index, const ConstRCPtr<LTaggableObject>& data)
{
    if (index > GetItemCount())
        return E_INVALIDARG;
    // Holds a reference to the list until the method returns.
    const RCPtr<LControl> hold(this);
    InsertItemRecord(index);
    GetItem(index).itemData = data;
    // Indices shift before the rows are refreshed, so the refresh sees the anchor and caret on
    // their own items.
    ShiftIndicesForInsert(index);
    // The first items may be inserted before rows exist, or while rows don't yet fill the height.
    EnsureRows();
    RefreshRowsFrom(index);
    UpdateContentExtent();
    // An insert can only widen the widest item, so one measurement is enough; no rescan is needed.
    const int32_t width = GetItemWidth(index);
    if (width > mWidestItemWidth)
        SetWidestItemWidth(width);
    // A batch measures the height once at its end: counting every item per item would be quadratic.
    if (mPopupMode && !mBatchUpdate)
        SetClientHeight(GetItemsHeight());
    // Sorting can move the new item away from the returned index.
    if (mSorted)
        SortItems();
    return int32_t(index);
}

int32_t LListBox::DeleteItem(uint32_t index)
{
    if (index >= GetItemCount())
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    // Measured before the record goes, so the width can be compared with the widest afterwards.
    const int32_t width = GetItemWidth(index);
    DeselectItem(index);
    // The count is checked again after DeselectItem, and E_FAIL is returned when the item is no
    // longer there.
    if (index >= GetItemCount())
        return E_FAIL;
    RemoveItemRecord(index);
    ShiftIndicesForDelete(index);
    const uint32_t count = GetItemCount();
    // If either index still lies past the end, both are cleared together.
    if ((mAnchorIndex >= 0 && uint32_t(mAnchorIndex) >= count) ||
        (mCaretIndex >= 0 && uint32_t(mCaretIndex) >= count))
        mAnchorIndex = mCaretIndex = -1;
    EnsureRows();
    RefreshRowsFrom(index);
    // Only deleting an item as wide as the widest can make the widest narrower; a tie rescans and
    // finds the same width.
    if (width == mWidestItemWidth)
        UpdateWidestItemWidth();
    if (mPopupMode && !mBatchUpdate)
        SetClientHeight(GetItemsHeight());
    // Keeps the top within the list: when the top now lies past the last item, the last item is
    // scrolled into view.
    if (count > 0)
        EnsureItemVisible(std::min(mTopIndex, count - 1));
    // Returns the number of items left.
    return int32_t(count);
}

int32_t LListBox::DeleteAllItems()
{
    int32_t result = S_OK;
    // Deleting from the end means no remaining index shifts during the loop. The loop stops at the
    // first failure.
    for (uint32_t i = GetItemCount(); i-- > 0;)
    {
        if (DeleteItem(i) < 0)
        {
            result = E_FAIL;
            break;
        }
    }
    mAnchorIndex = mCaretIndex = -1;
    return result;
}

// Appends items with no data, or trims them from the end. Batch mode defers the extent, width and
// height work to a single pass at the end. The result is the count reached, negated when the
// target was not reached. For example a target of 10 that stops at 7 gives -7.
int32_t LListBox::SetItemCount(uint32_t count)
{
    if (count == GetItemCount())
        return int32_t(count);
    const RCPtr<LControl> hold(this);
    mBatchUpdate = true;
    while (GetItemCount() < count)
        if (InsertItem(GetItemCount(), nullptr) < 0)
            break;
    while (GetItemCount() > count)
        if (DeleteItem(GetItemCount() - 1) < 0)
            break;
    mBatchUpdate = false;
    UpdateContentExtent();
    UpdateWidestItemWidth();
    if (mPopupMode)
        SetClientHeight(GetItemsHeight());
    return GetItemCount() == count ? int32_t(count) : -int32_t(GetItemCount());
}

// An index out of range is ignored and still returns S_OK.
int32_t LListBox::SetItemData(uint32_t index, const ConstRCPtr<LTaggableObject>& data)
{
    if (index >= GetItemCount())
        return S_OK;
    const int32_t oldWidth = GetItemWidth(index);
    GetItem(index).itemData = data;
    RefreshItem(index);
    if (mBatchUpdate)
        return S_OK;
    // The item that was widest may have become narrower, so all widths are rescanned. Otherwise
    // the item can only raise the widest width.
    if (oldWidth == mWidestItemWidth)
    {
        UpdateWidestItemWidth();
    }
    else
    {
        const int32_t width = GetItemWidth(index);
        if (width > mWidestItemWidth)
            SetWidestItemWidth(width);
    }
    return S_OK;
}

int32_t LListBox::SetItem(uint32_t index, const ConstRCPtr<LTaggableObject>& data, double value, bool marked,
                          bool blank)
{
    if (index >= GetItemCount())
        return S_OK;
    SItem& item = GetItem(index);
    item.itemData = data;
    item.value = value;
    item.marked = marked;
    item.blank = blank;
    return RefreshItem(index);
}

// flag picks which bool of the record is set. The result is 1 when it was set and 0 when the index
// was out of range.
int32_t LListBox::SetItemFlag(uint32_t index, bool SItem::*flag, bool value)
{
    if (index >= GetItemCount())
        return 0;
    GetItem(index).*flag = value;
    int32_t row = -1;
    // UpdateRow redraws only when the item currently has a row.
    UpdateRow(index, row);
    return 1;
}

int32_t LListBox::SetItemMarked(uint32_t index, bool marked)
{
    return SetItemFlag(index, &SItem::marked, marked);
}

int32_t LListBox::SetItemBlank(uint32_t index, bool blank)
{
    return SetItemFlag(index, &SItem::blank, blank);
}

bool LListBox::IsItemMarked(uint32_t index) const
{
    return index < GetItemCount() && GetItem(index).marked;
}

ConstRCPtr<LTaggableObject> LListBox::GetItemData(uint32_t index) const
{
    return index < GetItemCount() ? GetItem(index).itemData : ConstRCPtr<LTaggableObject>();
}

double LListBox::GetItemValue(uint32_t index) const
{
    return index < GetItemCount() ? GetItem(index).value : 0.0;
}

// Text comes from the data object's ToString; an item with no data has empty text.
WString LListBox::GetItemText(uint32_t index) const
{
    if (index >= GetItemCount() || !GetItem(index).itemData)
        return WString();
    return GetItem(index).itemData->ToString();
}

int32_t LListBox::FindItem(const WString& text, bool caseSensitive) const
{
    // Searches from the end, so among equal texts the highest index wins. For example "A", "B",
    // "A" searched for "a" without case gives 2.
    for (uint32_t i = GetItemCount(); i-- > 0;)
        if (TextsEqual(GetItemText(i), text, caseSensitive))
            return int32_t(i);
    return -1;
}

int32_t LListBox::RefreshItem(uint32_t index)
{
    // Only a row that currently shows the item is updated.
    const int32_t rowIndex = GetRowIndexOfItem(index);
    if (rowIndex >= 0)
    {
        mRows[uint32_t(rowIndex)]->SetText(GetItemText(index));
        int32_t row = -1;
        UpdateRow(index, row);
    }
    // In popup mode the list is sized to its items, so a change of text recomputes the extent and
    // the height.
    if (mPopupMode)
    {
        UpdateContentExtent();
        SetClientHeight(GetItemsHeight());
    }
    return S_OK;
}

RectD LListBox::GetItemRect(uint32_t index) const
{
    if (index >= GetItemCount())
        return RectD();
    const int32_t rowIndex = GetRowIndexOfItem(index);
    // An item scrolled out of the rows, or a hidden item, has an empty rect.
    return rowIndex < 0 ? RectD() : mRows[uint32_t(rowIndex)]->GetRect();
}

int32_t LListBox::SetRowForcedHover(uint32_t index, bool forced)
{
    const int32_t rowIndex = GetRowIndexOfItem(index);
    // Returns 1 when the item is on no row.
    if (rowIndex < 0)
        return 1;
    mRows[uint32_t(rowIndex)]->SetForcedHover(forced);
    return S_OK;
}

int32_t LListBox::ShowRowLook(uint32_t index, int32_t look)
{
    const int32_t rowIndex = GetRowIndexOfItem(index);
    if (rowIndex < 0)
        return 1;
    LControl* row = mRows[uint32_t(rowIndex)];
    // A look index the row doesn't have returns 1.
    if (look < 0 || uint32_t(look) >= row->GetLooks().GetCount())
        return 1;
    return row->ShowLook(look);
}

bool LListBox::SortItems()
{
    // True only when the range sort returns S_OK; an empty list returns 1, which gives false.
    return SortItemRange(0, GetItemCount()) == S_OK;
}

int32_t LListBox::SortItemRange(uint32_t start, uint32_t count)
{
    // An empty range returns 1, as for nothing done.
    if (count == 0)
        return 1;
    // The sum is taken in 64 bits so that start + count cannot wrap past the check.
    if (uint64_t(start) + count > GetItemCount())
        return E_INVALIDARG;
    // order[k] will hold the item index that belongs at position start + k. Texts are read once,
    // so comparisons don't call ToString. std::sort is not stable, so texts equal without case may
    // end in any order.
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), start);
    std::vector<WString> texts(count);
    for (uint32_t k = 0; k < count; ++k)
        texts[k] = GetItemText(start + k);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return texts[a - start].CompareNoCase(texts[b - start]) < 0; });
    // The anchor and the caret go where their items go.
    for (int32_t* at : {&mAnchorIndex, &mCaretIndex})
    {
        // An index's new position is where its old index appears in order. For example with start
        // 3 and order {5, 3, 4}, an anchor at 5 moves to 3.
        if (*at < int32_t(start) || *at >= int32_t(start + count))
            continue;
        *at = int32_t(start + uint32_t(std::find(order.begin(), order.end(), uint32_t(*at)) - order.begin()));
    }
    // Exchange records until every position holds its item; at[p] is the item now at position p.
    std::vector<uint32_t> at(count);
    // where[i] is the position of relative item i. For example with order {5, 3, 4} and start 3,
    // the first step swaps items 3 and 5, the second swaps 4 and 5, and the third finds item 4
    // already in place. At most count - 1 swaps happen.
    std::vector<uint32_t> where(count);
    std::iota(at.begin(), at.end(), 0u);
    std::iota(where.begin(), where.end(), 0u);
    for (uint32_t k = 0; k < count; ++k)
    {
        const uint32_t wanted = order[k] - start;
        const uint32_t from = where[wanted];
        if (from == k)
            continue;
        SwapItems(start + k, start + from);
        const uint32_t displaced = at[k];
        at[from] = displaced;
        where[displaced] = from;
        at[k] = wanted;
        where[wanted] = k;
    }
    // Any shown item may have moved, so every row from the top is filled again.
    RefreshRowsFrom(mTopIndex);
    if (mCaretIndex >= 0)
        EnsureItemVisible(uint32_t(mCaretIndex));
    return S_OK;
}

// Each key "ITEM.<n>" gives item n its text. Gaps become items whose text is empty, and a later
// key with the same n overwrites an earlier one. For example ITEM.0 and ITEM.2 make three items,
// with the middle one empty.
int32_t LListBox::LoadItemsFromStringTable(const LStringTable* table)
{
    if (table == nullptr)
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    // The list is emptied first, so the table replaces any items already there.
    DeleteAllItems();
    Array<StringPair> pairs;
    table->GetAllStrings(pairs);
    const WString prefix(u"ITEM.");
    std::vector<WString> texts;
    for (uint32_t i = 0; i < pairs.GetCount(); ++i)
    {
        const StringPair& pair = pairs.GetAt(i);
        // The prefix must match exactly, including case.
        if (pair.first.GetLength() < prefix.GetLength() ||
            pair.first.SubString(0, int32_t(prefix.GetLength())) != prefix)
            continue;
        const int64_t index = ReadIndex(pair.first, prefix.GetLength());
        // Negative indices and indices at or beyond the cap are skipped.
        if (index < 0 || index >= kMaxStringTableItems)
            continue;
        if (size_t(index) >= texts.size())
            texts.resize(size_t(index) + 1);
        texts[size_t(index)] = pair.second;
    }
    // A table without item keys leaves the list empty.
    SetItemCount(uint32_t(texts.size()));
    // The batch makes each SetItemData skip its width bookkeeping; one rescan follows at the end.
    mBatchUpdate = true;
    for (uint32_t i = 0; i < texts.size(); ++i)
        SetItemData(i, LWrapperStringable<WString>::Create(texts[i]));
    mBatchUpdate = false;
    UpdateContentExtent();
    UpdateWidestItemWidth();
    if (mPopupMode)
        SetClientHeight(GetItemsHeight());
    return S_OK;
}

} // namespace Orb
