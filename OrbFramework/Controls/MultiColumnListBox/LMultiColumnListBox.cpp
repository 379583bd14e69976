/*
 * Builds one table out of child list boxes that it finds by name, and makes them act as one.
 * Initialize collects the numbered columns and headers, subscribes to their notifications and
 * docks them. OnCreated then sets the row step, the size limits and the client extent. Selection
 * and scroll changes are copied into the other columns while the table's handler for the receiving
 * column is muted, so the copies do not loop back. Hover copies skip forced hover for the same
 * reason. A header click calls PerformSort, which reorders every column's item data by one shared
 * row order and flips that column's entry in mNextAscending.
 */
#include "OrbFramework/Controls/MultiColumnListBox/LMultiColumnListBox.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/Controls/ListBoxItem/LItemConditionsParam.h"
#include "OrbFramework/Notification/LNotification.h"

#include <algorithm>
#include <memory>

namespace Orb
{

namespace
{
using Disabler = CAutoNotificationDisabler<LMultiColumnListBox>;

// Only ASCII A-Z is folded, so 'Q' compares as 'q'. Every other code unit, including non-ASCII
// letters, compares by its raw value.
char16_t Folded(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
}

// Keeps the column in place when the table scrolls vertically; it still follows the horizontal offset.
void DockVertically(LControl& control)
{
    // A control without a layout is left as it is.
    if (!control.GetLayout())
        return;
    PositionSpec position;
    SizeSpec size;
    // Only the spec for axis 1 is read and written back, so the other axis keeps its layout.
    control.GetLayout()->GetLayout(1, position, size);
    position.docked = true;
    control.SetLayout(1, position, size);
}

// One row of a sort: where it was and its key.
struct SortRecord
{
    // The row's index before sorting. After std::sort, records[j].row names the old row that moves
    // to position j.
    uint32_t row;
    WString key;
};
} // namespace

LMultiColumnListBox::LMultiColumnListBox(LControl* parent, const WString& name)
    : LControlClass<LMultiColumnListBox, LPanel>(parent, name)
{
}

bool LMultiColumnListBox::KeyLess(const WString& a, const WString& b)
{
    // The same storage holds the same text, and a text is never less than itself.
    if (a.GetData() == b.GetData())
        return false;
    const char16_t* x = a.GetData();
    const char16_t* y = b.GetData();
    for (; *x != 0 && *y != 0; ++x, ++y)
        if (Folded(*x) != Folded(*y))
            return Folded(*x) < Folded(*y);
    // The loop stopped at the end of one text, so a is less only when it ended first: "ab" is less
    // than "abc". "Ab" and "aB" are not less either way, so std::sort, which is not stable, may
    // leave them in either order.
    return *x == 0 && *y != 0;
}

void LMultiColumnListBox::Subscribe(Member member, LControl* sender, const char16_t* id)
{
    // A negative result is raised through ORB_THROW_FAILED_RESULT, not returned, and Initialize
    // does not catch it.
    const int32_t result = mClassHandler->AddHandler(member, AsSender(sender), id);
    if (result < 0)
        ORB_THROW_FAILED_RESULT(result);
}

int32_t LMultiColumnListBox::Initialize()
{
    int32_t result = LPanel::Initialize();
    CreateClassHandler();
    // The search counts up from 1 and stops at the first missing name, or at a child that is not a
    // list box. With listboxNoScroll1, 2 and 4, only two columns are used.
    for (uint32_t k = 1;; ++k)
    {
        const RCPtr<LListBox> column =
            DynamicCast<LListBox>(FindChildByName(WString::Format(u"listboxNoScroll%u", k)));
        if (!column)
            break;
        mColumns.push_back(column);
        Subscribe(&LMultiColumnListBox::OnColumnItemHoverChanged, column.Get(),
                  u"NID_ITEM_HOVER_CONDITION_CHANGE");
        Subscribe(&LMultiColumnListBox::OnColumnSelectionChanged, column.Get(), u"NID_SELECTION_CHANGE");
        Subscribe(&LMultiColumnListBox::OnColumnItemActivated, column.Get(), u"NID_ITEM_ACTIVATED");
        Subscribe(&LMultiColumnListBox::OnColumnItemDoubleClicked, column.Get(), u"NID_ITEM_DOUBLE_CLICKED");
        // Scroll offset and client extent are followed on the first column only. ScrollContent
        // pushes the offset into every column, so the others need not report it.
        if (k == 1)
        {
            Subscribe(&LMultiColumnListBox::OnColumnScrollOffsetChanged, column.Get(),
                      u"NID_SCROLL_OFFSET_CHANGE");
            Subscribe(&LMultiColumnListBox::OnColumnClientExtentChanged, column.Get(),
                      u"NID_CLIENT_EXTENT_CHANGE");
        }
        DockVertically(*column);
    }
    for (uint32_t k = 1;; ++k)
    {
        const RCPtr<LButton> header =
            DynamicCast<LButton>(FindChildByName(WString::Format(u"buttonColumnHeader%u", k)));
        if (!header)
            break;
        mHeaders.push_back(header);
        Subscribe(&LMultiColumnListBox::OnHeaderClicked, header.Get(), u"NID_LEFT_CLICK");
        DockVertically(*header);
    }
    // With no headers the panel's result stands. Three columns and two headers give 0; equal
    // counts give 1.
    if (!mHeaders.empty())
        result = mHeaders.size() == mColumns.size() ? 1 : 0;
    // Every column sorts ascending first; PerformSort flips its entry after each sort.
    mNextAscending.assign(mColumns.size(), true);
    SetAutoClientExtent(0, 0, 0);
    SetVerticalStepped(true, GetVerticalStep());
    return result;
}

int32_t LMultiColumnListBox::OnCreated()
{
    // The loop starts at 1, so the first column's focusability stays as its skin set it.
    for (size_t i = 1; i < mColumns.size(); ++i)
        mColumns[i]->SetFocusable(true);
    if (!mColumns.empty())
    {
        // One vertical step is one row of the first column, so a scroll step moves exactly one
        // row.
        SetVerticalStepped(true, mColumns[0]->GetRowHeight());
        UpdateScrollBarValues();
    }
    ApplyColumnSizeLimits();
    UpdateClientExtent();
    return S_OK;
}

// Only the limits the skin leaves at an absolute 0 are rewritten: maximum width to 0, minimum
// height to one row, maximum height to 0. All other limits keep the layout's values.
void LMultiColumnListBox::ApplyColumnSizeLimits()
{
    for (size_t i = mColumns.size(); i-- > 0;)
    {
        LListBox& column = *mColumns[i];
        const RCPtr<LControlDescriptor>& descriptor = column.GetDescriptor();
        const LLayoutDescriptor* skin = descriptor ? descriptor->GetLayout().Get() : nullptr;
        const RCPtr<LLayoutDescriptor>& layout = column.GetLayout();
        // A column with no skin layout or no current layout is skipped.
        if (skin == nullptr || !layout)
            continue;
        if (skin->MaxSize(0).abs == 0.0)
        {
            SizeLimitSpec maximum = layout->MaxSize(0);
            maximum.rel = 0.0f;
            maximum.abs = 0.0;
            column.SetMinMaxSize(0, layout->MinSize(0), maximum);
        }
        if (skin->MinSize(1).abs == 0.0 || skin->MaxSize(1).abs == 0.0)
        {
            SizeLimitSpec minimum = layout->MinSize(1);
            SizeLimitSpec maximum = layout->MaxSize(1);
            if (skin->MinSize(1).abs == 0.0)
            {
                minimum.rel = 0.0f;
                // For example, a row height of 20 gives a minimum height of 20, one visible row.
                minimum.abs = column.GetRowHeight();
            }
            if (skin->MaxSize(1).abs == 0.0)
            {
                maximum.rel = 0.0f;
                maximum.abs = 0.0;
            }
            column.SetMinMaxSize(1, minimum, maximum);
        }
    }
}

void LMultiColumnListBox::UpdateClientExtent()
{
    if (mColumns.empty())
        return;
    const LListBox& last = *mColumns.back();
    // The width is the last column's right edge, e.g. x 300 plus width 120 gives 420. The height
    // is the first column's extent.
    SetClientExtent(last.GetX() + last.GetWidth(), mColumns[0]->GetClientExtent().y);
}

int32_t LMultiColumnListBox::ColumnIndexOf(const LNotificationDistributor* sender) const
{
    for (size_t i = mColumns.size(); i-- > 0;)
        if (static_cast<const LNotificationDistributor*>(mColumns[i].Get()) == sender)
            return int32_t(i);
    // -1 when the sender is not a column, e.g. a header.
    return -1;
}

int32_t LMultiColumnListBox::PerformSort(int32_t column)
{
    if (column < 0 || size_t(column) >= mColumns.size())
        return E_INVALIDARG;
    // Holds the table alive while the row changes below run notification handlers.
    const RCPtr<LControl> hold(this);
    LListBox& sortColumn = *mColumns[size_t(column)];
    // The row count comes from the first column. A column with fewer items gets only the positions
    // below its own count.
    const uint32_t n = mColumns[0]->GetItemCount();
    std::vector<SortRecord> records;
    std::vector<bool> marked;
    records.reserve(n);
    for (uint32_t r = 0; r < n; ++r)
    {
        // Keys come from the sorted column. Marks come from the first column and are later written
        // to every column.
        records.push_back({r, sortColumn.GetItemText(r)});
        marked.push_back(mColumns[0]->IsItemMarked(r));
    }
    // The selection is read from the sorted column before every column's selection is cleared.
    const std::vector<uint32_t> selected = sortColumn.GetSelectedIndices();
    {
        // The columns' own selection notifications while rows move are not the table's.
        std::vector<std::unique_ptr<Disabler>> quiet;
        // One disabler per column; all of them end with this block, and with them the muting.
        for (size_t c = mColumns.size(); c-- > 0;)
            quiet.push_back(std::make_unique<Disabler>(mClassHandler, AsSender(mColumns[c].Get()),
                                                       u"NID_SELECTION_CHANGE"));
        for (size_t c = mColumns.size(); c-- > 0;)
            mColumns[c]->ClearSelection();
        const bool ascending = mNextAscending[size_t(column)];
        std::sort(records.begin(), records.end(),
                  [ascending](const SortRecord& a, const SortRecord& b)
                  { return ascending ? KeyLess(a.key, b.key) : KeyLess(b.key, a.key); });
        // The first sort of a column is ascending, the next descending, and so on.
        mNextAscending[size_t(column)] = !ascending;
        for (size_t c = mColumns.size(); c-- > 0;)
        {
            LListBox& target = *mColumns[c];
            // All of a column's data is copied out first, because writing in place would overwrite
            // rows not yet read.
            std::vector<ConstRCPtr<LTaggableObject>> data(n);
            for (uint32_t r = n; r-- > 0;)
                data[r] = target.GetItemData(r);
            // With records in the order 2, 0, 1, position 0 gets the data of old row 2.
            for (uint32_t j = n; j-- > 0;)
                if (j < target.GetItemCount())
                    target.SetItemData(j, data[records[j].row]);
        }
        for (uint32_t j = n; j-- > 0;)
        {
            for (size_t c = mColumns.size(); c-- > 0;)
                mColumns[c]->SetItemMarked(j, marked[records[j].row]);
            // A row selected before the sort is selected again at its new position, in every
            // column. The call is not exclusive, so earlier rows stay selected. A failed select
            // skips the remaining columns for that row.
            if (std::find(selected.begin(), selected.end(), records[j].row) != selected.end())
                for (size_t c = mColumns.size(); c-- > 0;)
                    if (mColumns[c]->SelectItems(int32_t(j), -1, false) < 0)
                        break;
        }
    }
    return S_OK;
}

int32_t LMultiColumnListBox::OnHeaderClicked(const RCPtr<LNotificationDistributor>& sender,
                                             const RCPtr<LNotification>&)
{
    // Header i sorts column i.
    for (size_t i = mHeaders.size(); i-- > 0;)
        if (static_cast<LNotificationDistributor*>(mHeaders[i].Get()) == sender.Get())
        {
            // A header without a column sorts nothing.
            PerformSort(int32_t(i));
            break;
        }
    return 1;
}

int32_t LMultiColumnListBox::OnColumnSelectionChanged(const RCPtr<LNotificationDistributor>& sender,
                                                      const RCPtr<LNotification>&)
{
    const RCPtr<LControl> hold(this);
    // The sender's state is copied to every other column row by row. An item value of 0.5 or more
    // counts as selected.
    const int32_t source = ColumnIndexOf(sender.Get());
    if (source >= 0)
    {
        const LListBox& from = *mColumns[size_t(source)];
        const uint32_t n = mColumns[0]->GetItemCount();
        // With single selection, selecting a row in a column also clears that column's other rows.
        const bool exclusive = !mColumns[0]->IsMultiSelect();
        for (uint32_t row = n; row-- > 0;)
            for (size_t j = mColumns.size(); j-- > 0;)
            {
                if (int32_t(j) == source)
                    continue;
                LListBox& to = *mColumns[j];
                const bool wanted = from.GetItemValue(row) >= 0.5;
                const bool there = to.GetItemValue(row) >= 0.5;
                if (wanted == there)
                    continue;
                // Mutes only this target's notification, so the change does not re-enter this
                // handler.
                Disabler quiet(mClassHandler, AsSender(&to), u"NID_SELECTION_CHANGE");
                if (wanted)
                    to.SelectItems(int32_t(row), -1, exclusive);
                else
                    to.DeselectItem(row);
            }
    }
    // Sent even when the sender is not a column.
    DistributeNotification(u"NID_SELECTION_CHANGE");
    return 1;
}

int32_t LMultiColumnListBox::OnColumnItemHoverChanged(const RCPtr<LNotificationDistributor>& sender,
                                                      const RCPtr<LNotification>& notification)
{
    const int32_t source = ColumnIndexOf(sender.Get());
    const auto* param = notification
                            ? dynamic_cast<const LItemConditionsParam*>(notification->GetParameter().Get())
                            : nullptr;
    if (source < 0 || param == nullptr || param->GetItemIndex() < 0)
        return 1;
    const RCPtr<LControl> hold(this);
    const uint32_t item = uint32_t(param->GetItemIndex());
    // Entering hover forces hover on the same row elsewhere. Leaving hover removes it.
    const bool was = (param->GetPrevious() & kConditionHoverOrForced) != 0;
    const bool is = (param->GetCurrent() & kConditionHoverOrForced) != 0;
    for (size_t j = mColumns.size(); j-- > 0;)
    {
        if (int32_t(j) == source)
            continue;
        if (is && !was)
        {
            // Only the pointer's own hover is mirrored, not the hover the mirroring gives.
            if (param->GetHover())
                mColumns[j]->SetRowForcedHover(item, true);
        }
        else if (was && !is)
        {
            mColumns[j]->SetRowForcedHover(item, false);
        }
        else
        {
            // Neither entering nor leaving hover: the look index is copied, so the row looks the
            // same across columns.
            mColumns[j]->ShowRowLook(item, param->GetLookIndex());
        }
    }
    return 1;
}

int32_t LMultiColumnListBox::OnColumnItemActivated(const RCPtr<LNotificationDistributor>&,
                                                   const RCPtr<LNotification>&)
{
    DistributeNotification(u"NID_ITEM_ACTIVATED");
    return 1;
}

int32_t LMultiColumnListBox::OnColumnItemDoubleClicked(const RCPtr<LNotificationDistributor>&,
                                                       const RCPtr<LNotification>&)
{
    DistributeNotification(u"NID_ITEM_DOUBLE_CLICKED");
    return 1;
}

int32_t LMultiColumnListBox::ScrollContent(const PointD& oldOffset, const PointD& newOffset)
{
    if (mColumns.empty())
        return LScrollView::ScrollContent(oldOffset, newOffset);
    const RCPtr<LControl> hold(this);
    {
        // Muted because OnColumnScrollOffsetChanged would otherwise set the table's offset back
        // mid-scroll. Each column keeps its own horizontal offset.
        Disabler quiet(mClassHandler, AsSender(mColumns[0].Get()), u"NID_SCROLL_OFFSET_CHANGE");
        for (const RCPtr<LListBox>& column : mColumns)
            column->SetScrollOffset(PointD(column->GetScrollOffset().x, newOffset.y));
    }
    return LScrollView::ScrollContent(oldOffset, newOffset);
}

int32_t LMultiColumnListBox::OnColumnScrollOffsetChanged(const RCPtr<LNotificationDistributor>&,
                                                         const RCPtr<LNotification>&)
{
    // Scrolling the first column itself, e.g. with the wheel, moves the table, and through
    // ScrollContent every column.
    if (!mColumns.empty())
        SetScrollOffset(mColumns[0]->GetScrollOffset());
    return 1;
}

int32_t LMultiColumnListBox::OnColumnClientExtentChanged(const RCPtr<LNotificationDistributor>&,
                                                         const RCPtr<LNotification>&)
{
    if (!mColumns.empty())
    {
        // When the first column's rows change, the step, scroll bars and extent follow it.
        SetVerticalStepped(true, mColumns[0]->GetVerticalStep());
        UpdateScrollBarValues();
        UpdateClientExtent();
    }
    return 1;
}

int32_t LMultiColumnListBox::OnChildChanged(LControl* child)
{
    // Only the last column matters here, since the extent's width is its right edge.
    if (child != nullptr && !mColumns.empty() &&
        child->GetName() == WString::Format(u"listboxNoScroll%u", uint32_t(mColumns.size())))
        UpdateClientExtent();
    return S_OK;
}

RectD LMultiColumnListBox::GetClientSize() const
{
    if (mColumns.empty())
        return RectD(0, 0, 0, 0);
    const LListBox& first = *mColumns[0];
    const RectD client = GetClientRect(-1);
    // The area starts at the first column and is as wide as the table's client area minus
    // GetScrollBarSize().x. Its height is the first column's client height.
    return RectD(first.GetX(), first.GetY(), client.width - GetScrollBarSize().x,
                 first.GetClientSize().height);
}

} // namespace Orb
