// The list box's row pool, its template, scrolling by whole rows and its content extent.
#include "OrbFramework/Controls/ListBox/LListBox.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

namespace
{
// Rows fill the visible height only; this bounds a list whose rows have no height.
constexpr uint32_t kMaxRows = 1024;

// std::lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
int32_t RoundHalfAway(double value)
{
    return int32_t(std::lround(value));
}

// n from a fixed row's name "item<n>", or 0.
int32_t FixedRowNumber(const WString& name)
{
    // For example "item12" gives 12. "item", "item1x" and "item0" all give 0, so fixed rows number
    // from 1.
    if (name.GetLength() < 5 || name.SubString(0, 4) != WString(u"item"))
        return 0;
    int32_t n = 0;
    for (uint32_t i = 4; i < name.GetLength(); ++i)
    {
        const char16_t c = name.GetData()[i];
        // Digits are refused once n exceeds 100000, so n * 10 + 9 stays far inside int32_t.
        if (c < u'0' || c > u'9' || n > 100000)
            return 0;
        n = n * 10 + (c - u'0');
    }
    return n;
}
} // namespace

LListBox::LListBox(LControl* parent, const WString& name) : LControlClass<LListBox, LScrollView>(parent, name)
{
}

LListBox::~LListBox() = default;

// Rows come one of two ways. A child named templateItem is measured, its descriptor kept for
// cloning rows, and then closed, and the items come from the string table. Otherwise children
// item1, item2 and so on are adopted as fixed rows, each becoming an item.
int32_t LListBox::Initialize()
{
    const int32_t result = LScrollView::Initialize();
    if (result < 0)
        return result;
    // The class handler must exist before any row is adopted, since AdoptRow returns early without
    // it.
    CreateClassHandler();
    // The client extent is set by UpdateContentExtent rather than computed automatically.
    SetAutoClientExtent(kAutoExtentOff, 0, 0);
    const RCPtr<LControl> templateRow = FindChildByName(WString(u"templateItem"));
    if (templateRow)
    {
        mTemplateDescriptor = templateRow->GetDescriptor();
        SetTemplateItem(templateRow.Get());
        templateRow->Close();
        // Vertical scrolling moves in steps of one row height.
        SetVerticalStepped(true, mRowHeight);
        UpdateScrollBarValues();
        // A list without a string table gets E_INVALIDARG here and stays empty.
        LoadItemsFromStringTable(GetStringTable().Get());
        // An empty list has its rows too, from the size it has by now.
        EnsureRows();
    }
    else
    {
        AdoptFixedRows();
    }
    return S_OK;
}

// Adoption stops at the first missing number or the first child that is not an LListBoxItem. For
// example item1, item2 and item4 give two rows. No template descriptor is kept here, so EnsureRows
// and AddRow never add rows to a fixed list.
void LListBox::AdoptFixedRows()
{
    for (int32_t k = 0;; ++k)
    {
        const RCPtr<LControl> row = FindChildByName(WString::Format(u"item%d", k + 1));
        if (!row || dynamic_cast<LListBoxItem*>(row.Get()) == nullptr)
            break;
        // The first row doubles as the template that sets the row height and the base width.
        if (k == 0)
        {
            SetTemplateItem(row.Get());
            SetVerticalStepped(true, mRowHeight);
        }
        mRows.push_back(row.Get());
        InsertItemRecord(uint32_t(k));
        // Each fixed row's own text becomes its item's data.
        GetItem(uint32_t(k)).itemData = LWrapperStringable<WString>::Create(row->GetText());
        AdoptRow(row.Get());
    }
    if (mRows.empty())
        return;
    RefreshRowsFrom(0);
    if (mPopupMode)
        SetClientHeight(GetItemsHeight());
    // Rows of a fixed width are laid out at the widest item's width: measure before they are.
    UpdateWidestItemWidth();
    UpdateContentExtent();
    if (mSorted)
        SortItems();
}

void LListBox::AdoptRow(LControl* row)
{
    // This return also skips the popup mode and the drag threshold.
    if (!mClassHandler)
        return;
    const RCPtr<LNotificationDistributor> sender(row);
    // Each row's mouse-down, drag and hover notifications reach the list through the class
    // handler.
    mClassHandler->AddHandler(&LListBox::OnRowMouseDown, sender, u"NID_MOUSE_DOWN");
    mClassHandler->AddHandler(&LListBox::OnRowLeftDrag, sender, u"NID_LEFT_DRAG_CONDITION_CHANGE");
    mClassHandler->AddHandler(&LListBox::OnRowHover, sender, u"NID_HOVER_CONDITION_CHANGE");
    if (LListBoxItem* item = dynamic_cast<LListBoxItem*>(row))
        item->SetPopupMode(mPopupMode);
    row->SetDragThreshold(mRowDragThreshold);
}

// The base width is taken with empty text, and the height with a non-empty sample text. The row's
// own text is then put back.
int32_t LListBox::SetTemplateItem(LControl* templateRow)
{
    if (templateRow == nullptr)
        return E_INVALIDARG;
    // A row sized to the list's client part would otherwise measure the list's width into every
    // item's width: shrink the client part to nothing visible while the row is measured.
    const double widthBefore = GetWidth();
    SizeLimitSpec minimum;
    SizeLimitSpec maximum;
    if (mLayout)
    {
        mLayout->GetMinSize(LLayoutDescriptor::AxisX, minimum);
        mLayout->GetMaxSize(LLayoutDescriptor::AxisX, maximum);
        // The minimum width is cleared so the list can shrink; the existing limits are saved first
        // and restored at the end.
        SetMinMaxSize(LLayoutDescriptor::AxisX, SizeLimitSpec(), maximum);
        SetClientWidth(GetWidth() - GetClientSize().width);
    }
    const WString ownText = templateRow->GetText();
    templateRow->SetText(WString(), true);
    mRowBaseWidth = RoundHalfAway(templateRow->GetWidth());
    templateRow->SetText(WString(u"{WXyg|}"), true);
    mRowHeight = RoundHalfAway(templateRow->GetHeight());
    // A height that rounds below 1 falls back to 14.
    if (mRowHeight < 1)
        mRowHeight = 14;
    templateRow->SetText(ownText, true);
    if (templateRow->GetLayout())
        mTemplateLayout = templateRow->GetLayout()->Clone();
    mTemplateFont = templateRow->GetFont();
    if (mLayout)
        RestoreWidthAfterMeasuring(minimum, maximum, widthBefore);
    // The popup is sized to at least one row, so an empty list with 18 px rows has an 18 px client
    // height.
    if (mPopupMode)
        SetClientHeight(double(mRowHeight) * std::max<uint32_t>(GetItemCount(), 1));
    // This flag lets GetItemWidth measure before rows exist, and lets EnsureRows run.
    mTemplateMeasured = true;
    return S_OK;
}

// Puts back the saved limits. When the template expands and no minimum was set, the width from
// before measuring becomes the minimum.
void LListBox::RestoreWidthAfterMeasuring(SizeLimitSpec minimum, const SizeLimitSpec& maximum,
                                          double widthBefore)
{
    // A list whose rows grow with their text must not shrink below the width the skin gave it.
    if (TemplateExpands() && minimum.abs == 0.0)
        minimum.abs = widthBefore;
    SetMinMaxSize(LLayoutDescriptor::AxisX, minimum, maximum);
    const RCPtr<LLayoutDescriptor> own = mDescriptor ? mDescriptor->GetLayout() : RCPtr<LLayoutDescriptor>();
    if (!own)
        return;
    PositionSpec position;
    SizeSpec size;
    PositionSpec ownPosition;
    SizeSpec ownSize;
    // Keeps the current X position and takes the X size from the list's own descriptor, undoing
    // the shrink made while measuring.
    mLayout->GetLayout(LLayoutDescriptor::AxisX, position, size);
    own->GetLayout(LLayoutDescriptor::AxisX, ownPosition, ownSize);
    SetLayout(LLayoutDescriptor::AxisX, position, ownSize);
}

// Clones the template's layout and docks the new row on Y. The first row docks to the client's
// top, and each later row to the bottom of the previous row, so the rows stack. The clone is named
// "ItemControl<n>", where n is the new row count, and its text is clipped horizontally.
int32_t LListBox::AddRow()
{
    IFrameworkApp* app = App();
    LControlFactory* factory = app != nullptr ? app->GetControlFactory() : nullptr;
    if (!mTemplateDescriptor || !mTemplateDescriptor->GetLayout() || factory == nullptr)
        return E_FAIL;
    const RCPtr<LLayoutDescriptor> layout = mTemplateDescriptor->GetLayout()->Clone();
    PositionSpec position;
    SizeSpec size;
    layout->GetLayout(LLayoutDescriptor::AxisY, position, size);
    position.docked = true;
    position.anchor = 0.0f;
    position.abs = 0.0;
    if (mRows.empty())
    {
        position.referenceKind = PositionToClient;
        position.referenceName = WString();
        position.rel = 0.0f;
    }
    else
    {
        position.referenceKind = PositionToSibling;
        position.referenceName = mRows.back()->GetName();
        position.rel = 1.0f;
    }
    layout->SetLayout(LLayoutDescriptor::AxisY, position, size);
    layout->SetTextOverflowX(TextOverflowClip);
    RCPtr<LControlDescriptor> descriptor;
    factory->CloneControlDescriptor(descriptor, mTemplateDescriptor, layout,
                                    WString::Format(u"ItemControl%d", int32_t(mRows.size()) + 1));
    RCPtr<LControl> row;
    factory->CreateControl(row, descriptor, RCPtr<LControl>(this));
    if (!row)
        return E_FAIL;
    if (LListBoxItem* item = dynamic_cast<LListBoxItem*>(row.Get()))
        item->SetUseParentToolTip(true);
    AdoptRow(row.Get());
    mRows.push_back(row.Get());
    int32_t rowIndex = -1;
    // The new row's item follows from its position. UpdateRow fills it, leaving it empty and
    // disabled when that position lies past the last item.
    const uint32_t shownItem = uint32_t(GetItemIndexOfRow(row.Get()));
    UpdateRow(shownItem, rowIndex);
    return S_OK;
}

// For example a client height of 100 with 18 px rows gives floor(5.55) = 5. The result is at least
// 1 and at most kMaxRows.
uint32_t LListBox::FullyVisibleRows() const
{
    const double height = GetClientSize().height;
    const double rows = std::floor(height / double(std::max(mRowHeight, 1)));
    return rows < 1.0 ? 1u : uint32_t(std::min(rows, double(kMaxRows)));
}

int32_t LListBox::EnsureRows()
{
    // mEnsuringRows makes a nested call return 1 at once. Without a measured template and a
    // template descriptor there is nothing to clone, and 1 is returned.
    if (mEnsuringRows || mApplyingDescriptor || !mTemplateMeasured || !mTemplateDescriptor)
        return 1;
    mEnsuringRows = true;
    const double clientHeight = GetClientSize().height;
    // Rows are added until their summed height reaches the client height, so the last row may be
    // cut off. For example 100 px with 18 px rows gives 6 rows (108). Rows are never removed here.
    while (mRows.size() < kMaxRows)
    {
        double bottom = 0.0;
        // A row the skin gives no height counts as a row of the measured height.
        for (const LControl* row : mRows)
            bottom += row->GetHeight() > 0.0 ? row->GetHeight() : double(std::max(mRowHeight, 1));
        if (bottom >= clientHeight)
            break;
        if (AddRow() < 0)
            break;
    }
    mEnsuringRows = false;
    return S_OK;
}

// Positions past the end count as shown, as the empty rows below the last item. For example with 5
// items of which item 1 is hidden, CountShown(0, 8) gives 4 + 3 = 7.
uint32_t LListBox::CountShown(uint32_t from, uint32_t to) const
{
    if (to <= from)
        return 0;
    const uint32_t count = GetItemCount();
    uint32_t shown = 0;
    for (uint32_t i = from; i < std::min(to, count); ++i)
        if (!GetItem(i).hidden)
            ++shown;
    if (to > count)
        shown += to - std::max(from, count);
    return shown;
}

// Row k shows the k-th shown item counting from mTopIndex. For rows below the last item the result
// can be at or past the item count.
int32_t LListBox::GetItemIndexOfRow(const LControl* row) const
{
    const auto found = std::find(mRows.begin(), mRows.end(), row);
    if (found == mRows.end())
        return -1;
    uint32_t steps = uint32_t(found - mRows.begin());
    uint32_t index = mTopIndex;
    while (!ItemShown(index))
        ++index;
    while (steps-- > 0)
    {
        ++index;
        while (!ItemShown(index))
            ++index;
    }
    return int32_t(index);
}

int32_t LListBox::GetRowIndexOfItem(uint32_t itemIndex) const
{
    // Returns -1 for an item above the top, an item not shown, or an item below the last row.
    if (itemIndex < mTopIndex || !ItemShown(itemIndex))
        return -1;
    const uint32_t row = CountShown(mTopIndex, itemIndex);
    return row < mRows.size() ? int32_t(row) : -1;
}

int32_t LListBox::UpdateRow(uint32_t itemIndex, int32_t& rowIndex)
{
    // rowIndex is set even when it is -1, so callers can tell that no row shows the item.
    rowIndex = GetRowIndexOfItem(itemIndex);
    if (rowIndex < 0)
        return 1;
    LControl* row = mRows[uint32_t(rowIndex)];
    const RCPtr<LControl> hold(row);
    const bool exists = itemIndex < GetItemCount();
    const SItem empty;
    const SItem& item = exists ? GetItem(itemIndex) : empty;
    row->SetText(exists ? GetItemText(itemIndex) : WString());
    row->SetNormalizedValue(item.value);
    LListBoxItem* listRow = dynamic_cast<LListBoxItem*>(row);
    // The mark and the look change only when the mark differs, so an unchanged item doesn't redraw
    // its look.
    if (listRow != nullptr && listRow->IsMarked() != item.marked)
    {
        listRow->SetMarked(item.marked);
        listRow->RefreshLook();
    }
    // A row past the last item is disabled, with empty text.
    row->SetEnabled(exists);
    if (listRow != nullptr)
        listRow->SetBlank(item.blank);
    return S_OK;
}

int32_t LListBox::RefreshRowsFrom(uint32_t index)
{
    if (mRows.empty())
        return 1;
    const int32_t last = GetItemIndexOfRow(mRows.back());
    // Runs from the later of index and the top through the item on the last row, including empty
    // rows past the end.
    for (uint32_t i = std::max(index, mTopIndex); int64_t(i) <= int64_t(last); ++i)
    {
        int32_t rowIndex = -1;
        if (UpdateRow(i, rowIndex) < 0)
            break;
    }
    return S_OK;
}

int32_t LListBox::ScrollContent(const PointD& oldOffset, const PointD& newOffset)
{
    if (newOffset.y != oldOffset.y)
    {
        // The offset is truncated to whole rows, then moved past hidden items so that it counts
        // shown items. For example an offset of 54 with 18 px rows gives 3, and a hidden item 1
        // makes it 4. Capping at UINT32_MAX / 2 keeps n + 1 from overflowing.
        const double rows = std::trunc(newOffset.y / double(std::max(mRowHeight, 1)));
        const uint32_t count = GetItemCount();
        uint32_t n = rows <= 0.0 ? 0u : uint32_t(std::min(rows, double(UINT32_MAX / 2)));
        for (uint32_t i = 0; i < count && i <= n && n + 1 < count; ++i)
            if (GetItem(i).hidden)
                ++n;
        if (n != mTopIndex)
        {
            mTopIndex = n;
            RefreshRowsFrom(n);
            // The row under the pointer now shows another item: its hover state is taken again.
            const RCPtr<IRootWindowServices> root = GetRootWindow();
            if (LRootWindow* window = dynamic_cast<LRootWindow*>(root.Get()))
            {
                const RCPtr<LControl> hovered = window->GetHoverControl();
                if (hovered && std::find(mRows.begin(), mRows.end(), hovered.Get()) != mRows.end())
                {
                    hovered->SetVisible(false);
                    hovered->SetVisible(true);
                }
            }
        }
    }
    // The base class still moves the content whether or not the top changed.
    return LScrollView::ScrollContent(oldOffset, newOffset);
}

int32_t LListBox::EnsureItemVisible(uint32_t index)
{
    const uint32_t count = GetItemCount();
    if (index >= count)
        return E_INVALIDARG;
    // A hidden item is replaced by the nearest shown item before it, or else the nearest one after
    // it. When no item is shown, 1 is returned.
    if (GetItem(index).hidden)
    {
        int64_t found = -1;
        for (int64_t i = int64_t(index) - 1; i >= 0 && found < 0; --i)
            if (!GetItem(uint32_t(i)).hidden)
                found = i;
        for (uint32_t i = index + 1; i < count && found < 0; ++i)
            if (!GetItem(i).hidden)
                found = i;
        if (found < 0)
            return 1;
        index = uint32_t(found);
    }
    if (mRows.empty())
        return 1;
    const uint32_t last = FullyVisibleRows() - 1;
    // Steps up from an item over the given number of shown items; the first shown item when that runs
    // out.
    const auto stepUp = [this](uint32_t from, uint32_t steps)
    {
        uint32_t at = from;
        for (int64_t i = int64_t(from) - 1; i >= 0 && steps > 0; --i)
        {
            if (!GetItem(uint32_t(i)).hidden)
            {
                at = uint32_t(i);
                --steps;
            }
        }
        return at;
    };
    uint32_t lastShown = count - 1;
    while (lastShown > 0 && GetItem(lastShown).hidden)
        --lastShown;
    // maxTop is the top that puts the last shown item on the last fully visible row.
    const uint32_t maxTop = stepUp(lastShown, last);
    uint32_t newTop = mTopIndex;
    // Scrolls as little as possible. For example with 20 items, 5 full rows and the top at 6: item
    // 17 gives top 15, item 2 gives top 2, item 9 needs no scroll, and item 12 gives top 8.
    if (index > maxTop)
        newTop = maxTop;
    else if (index < mTopIndex)
        newTop = index;
    else if (int64_t(index) <= GetItemIndexOfRow(mRows[std::min<size_t>(last, mRows.size() - 1)]))
        return S_OK;
    else
        newTop = stepUp(index, last);
    const uint32_t shownBefore = CountShown(0, newTop);
    if (shownBefore == mTopIndex)
        return S_OK;
    // The offset counts shown items before the top times the row height, the inverse of
    // ScrollContent's conversion.
    SetScrollOffset(PointD(mScrollOffset.x, double(shownBefore) * double(mRowHeight)));
    return S_OK;
}

int32_t LListBox::OnEndResize()
{
    const int32_t result = LScrollView::OnEndResize();
    // A taller list gets rows for its new height, and the top is brought back into range.
    EnsureRows();
    if (GetItemCount() > 0)
        EnsureItemVisible(std::min(mTopIndex, GetItemCount() - 1));
    return result;
}

int32_t LListBox::OnChildChanged(LControl* child)
{
    const int32_t result = LScrollView::OnChildChanged(child);
    EnsureRows();
    return result;
}

bool LListBox::TemplateExpands() const
{
    return mTemplateLayout && mTemplateLayout->GetTextOverflowX() == TextOverflowExpand;
}

// The content width is the widest item's width when the template sizes itself on X, and 0
// otherwise, so that rows follow the client. Self-sized rows are centred and all set to that
// width. Nothing happens during a batch.
int32_t LListBox::UpdateContentExtent()
{
    if (mBatchUpdate)
        return S_OK;
    PositionSpec position;
    SizeSpec size;
    bool selfSized = true;
    if (mTemplateLayout)
    {
        mTemplateLayout->GetLayout(LLayoutDescriptor::AxisX, position, size);
        selfSized = size.referenceKind == SizeToSelf;
    }
    const double width = selfSized ? double(mWidestItemWidth) : 0.0;
    SetClientExtent(width, double(GetItemsHeight()));
    if (selfSized)
    {
        for (LControl* row : mRows)
        {
            PositionSpec rowPosition;
            SizeSpec rowSize;
            if (!row->GetLayout())
                continue;
            row->GetLayout()->GetLayout(LLayoutDescriptor::AxisX, rowPosition, rowSize);
            rowPosition.referenceKind = PositionToClient;
            rowPosition.referenceName = WString();
            rowPosition.anchor = 0.5f;
            rowPosition.rel = 0.5f;
            rowPosition.abs = 0.0;
            rowSize.referenceKind = SizeToSelf;
            rowSize.referenceName = WString();
            rowSize.abs = width;
            row->SetLayout(LLayoutDescriptor::AxisX, rowPosition, rowSize);
        }
    }
    return S_OK;
}

int32_t LListBox::SetWidestItemWidth(int32_t width)
{
    if (mBatchUpdate || width == mWidestItemWidth)
        return S_OK;
    mWidestItemWidth = width;
    UpdateContentExtent();
    // An expanding template grows the client to the widest item plus the scroll bar's width.
    if (TemplateExpands())
        SetClientWidth(GetScrollBarSize().x + double(width));
    return S_OK;
}

int32_t LListBox::UpdateWidestItemWidth()
{
    if (mBatchUpdate)
        return S_OK;
    int32_t widest = 0;
    for (uint32_t i = 0; i < GetItemCount(); ++i)
        widest = std::max(widest, GetItemWidth(i));
    return SetWidestItemWidth(widest);
}

int32_t LListBox::OnScrollBarVisibilityChanged(bool vertical)
{
    const int32_t result = LScrollView::OnScrollBarVisibilityChanged(vertical);
    // A vertical scroll bar that appears or disappears changes the width that the text needs.
    if (vertical && TemplateExpands())
        SetClientWidth(GetScrollBarSize().x + double(mWidestItemWidth));
    return result;
}

int32_t LListBox::SetClientSizeOnAxis(int32_t axis, double clientSize)
{
    if (!mLayout)
        return E_FAIL;
    PositionSpec position;
    SizeSpec size;
    mLayout->GetLayout(axis, position, size);
    const RectD client = GetClientRect(-1);
    // The frame is the outer size minus the client size. For example an outer height of 120 with a
    // client of 116, asked for 90, gives 94.
    const double frame =
        axis == LLayoutDescriptor::AxisX ? GetWidth() - client.width : GetHeight() - client.height;
    size.referenceKind = SizeToSelf;
    size.referenceName = WString();
    size.rel = 0.0f;
    size.abs = double(RoundHalfAway(frame + clientSize));
    return SetLayout(axis, position, size);
}

int32_t LListBox::SetClientWidth(double width)
{
    return SetClientSizeOnAxis(LLayoutDescriptor::AxisX, width);
}

int32_t LListBox::SetClientHeight(double height)
{
    // Only the height waits for the batch to end; SetClientWidth does not.
    return mBatchUpdate ? S_OK : SetClientSizeOnAxis(LLayoutDescriptor::AxisY, height);
}

// Snaps the height limits and the height to the frame plus whole rows, at least one row. For
// example with a frame of 4 and 18 px rows, a minimum of 60 gives 4 + 18 * 3 = 58. The height
// itself passes its whole value as the content.
int32_t LListBox::SnapHeightToRows()
{
    if (!mLayout)
        return E_FAIL;
    const double rowHeight = double(std::max(mRowHeight, 1));
    const double frame = std::trunc(GetHeight() - GetClientRect(-1).height);
    const auto snap = [&](double value, double content)
    { return std::max(frame + rowHeight, frame + rowHeight * std::trunc(content / rowHeight)); };
    SizeLimitSpec minimum;
    SizeLimitSpec maximum;
    mLayout->GetMinSize(LLayoutDescriptor::AxisY, minimum);
    mLayout->GetMaxSize(LLayoutDescriptor::AxisY, maximum);
    if (minimum.abs > frame)
        minimum.abs = snap(minimum.abs, minimum.abs - frame);
    if (maximum.abs > frame)
        maximum.abs = snap(maximum.abs, maximum.abs - frame);
    if (minimum.abs > 0.0 || maximum.abs > 0.0)
        SetMinMaxSize(LLayoutDescriptor::AxisY, minimum, maximum);
    PositionSpec position;
    SizeSpec size;
    mLayout->GetLayout(LLayoutDescriptor::AxisY, position, size);
    if (size.abs > 0.0)
    {
        size.abs = snap(size.abs, size.abs);
        SetLayout(LLayoutDescriptor::AxisY, position, size);
    }
    return S_OK;
}

int32_t LListBox::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    mApplyingDescriptor = true;
    // The template descriptor is cleared so that only one arriving with the new descriptor counts.
    // mApplyingDescriptor keeps EnsureRows from running in between.
    mTemplateDescriptor = nullptr;
    const int32_t result = LScrollView::ApplyDescriptor(descriptor);
    mApplyingDescriptor = false;
    // Without a new template, no rows are added here.
    EnsureRows();
    RefreshRowsFrom(mTopIndex);
    if (mTemplateMeasured)
        UpdateWidestItemWidth();
    return result;
}

int32_t LListBox::AddChildFromDescriptor(LControl* child, const RCPtr<LControlDescriptor>& descriptor)
{
    // A child that has no descriptor is accepted unchanged.
    if (child != nullptr && !descriptor)
        return S_OK;
    if (child == nullptr)
    {
        // The only child without a control that is accepted is the template: it is created,
        // measured and closed.
        if (!descriptor || descriptor->GetName() != WString(u"templateItem"))
            return E_FAIL;
        mTemplateDescriptor = descriptor;
        IFrameworkApp* app = App();
        LControlFactory* factory = app != nullptr ? app->GetControlFactory() : nullptr;
        if (factory == nullptr)
            return E_FAIL;
        RCPtr<LControl> templateRow;
        factory->CreateControl(templateRow, descriptor, RCPtr<LControl>(this));
        if (!templateRow)
            return E_FAIL;
        SetTemplateItem(templateRow.Get());
        templateRow->Close();
        return S_OK;
    }
    const int32_t n = FixedRowNumber(child->GetName());
    // A child named "item<n>" that matches an existing row takes that row's place before the base
    // class adds it.
    const bool row = n > 0 && size_t(n) <= mRows.size() && dynamic_cast<LListBoxItem*>(child) != nullptr;
    const auto previous = row ? mRows[size_t(n) - 1] : nullptr;
    if (row)
        mRows[size_t(n) - 1] = child;
    const int32_t result = LScrollView::AddChildFromDescriptor(child, descriptor);
    // A child this list refuses (its name is taken) does not become a row.
    if (row && result < 0)
        mRows[size_t(n) - 1] = previous;
    return result;
}

int32_t LListBox::OnChildRemoved(LControl* child, int32_t index)
{
    const auto found = std::find(mRows.begin(), mRows.end(), child);
    // Later rows move up one place in the pool.
    if (found != mRows.end())
        mRows.erase(found);
    return LScrollView::OnChildRemoved(child, index);
}

int32_t LListBox::ReleaseInternalReferences()
{
    // The pool is emptied before the base class releases the children.
    mRows.clear();
    return LScrollView::ReleaseInternalReferences();
}

int32_t LListBox::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const int32_t result = LScrollView::OnConditionsChanged(conditions);
    if (conditions && (conditions->GetChanged() & (kConditionEnabled | kConditionHasFocus)) != 0)
    {
        // Look 1 when the list is disabled anywhere up the chain, 2 when it has focus, and 0
        // otherwise. A look the list doesn't have falls back to 0.
        int32_t look = 0;
        if (!IsEnabledInChain(true))
            look = 1;
        else if (HasFocus())
            look = 2;
        if (uint32_t(look) >= mLooks.GetCount())
            look = 0;
        ShowLook(look);
    }
    return result;
}

} // namespace Orb
