// The framework's vertical list of text items ("Framework.ListBox", "Framework.listboxNoScroll").
//
// Items are records in a vector; they are shown through a small pool of row controls (LListBoxItem)
// cloned from the skin's "templateItem" child (or the skin's fixed rows "item1", "item2", ...) and
// stacked under each other. Scrolling changes which items the rows show; it never moves the rows, and
// there are only as many rows as fill the visible height, whatever the number of items.
//
// Every algorithm reaches the items through the record operations (GetItemCount, GetItem,
// InsertItemRecord, RemoveItemRecord, SwapItems), so a derived list may keep larger records.
//
// Selection: an item is selected while its value is 0.5 or more. The anchor is the fixed end of a
// range selection, the caret the moving end, where the keys start and what Enter activates. Both
// follow their items when items are inserted, deleted or sorted.
//
// Popup mode (the combo box's list, the menus): rows hand their presses to the list, hovering selects
// without "NID_SELECTION_CHANGE", and a release over an item activates it and hides the list.
//
// Notifications sent, synchronously: "NID_SELECTION_CHANGE" (not in popup mode), "NID_ITEM_ACTIVATED",
// "NID_ITEM_DOUBLE_CLICKED" (no parameter); "NID_ITEM_HOVER_CONDITION_CHANGE" and
// "NID_ITEM_LEFT_DRAG_CONDITION_CHANGE" (LItemConditionsParam).
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/ListBoxItem/LListBoxItem.h"
#include "OrbFramework/Controls/ScrollView/LScrollView.h"

#include <vector>

namespace Orb
{

class LListBox : public LControlClass<LListBox, LScrollView>
{
public:
    // One item. A null data object stands for an empty text.
    struct SItem
    {
        ConstRCPtr<LTaggableObject> itemData;
        double value = 0.0;
        bool marked = false;
        bool blank = false;
        // Skipped by the rows, by scrolling and by every count of shown items.
        bool hidden = false;
    };

    LListBox(LControl* parent, const WString& name);

    // ---- Own virtual operations, in table order ----
    virtual uint32_t GetItemCount() const;
    // The count reached, or the negated item count when an insertion failed.
    virtual int32_t SetItemCount(uint32_t count);
    // Sorts every item by text; false when there was nothing to sort.
    virtual bool SortItems();
    // Measures the row template (its base width and the row height) and adopts its settings.
    virtual int32_t SetTemplateItem(LControl* templateRow);
    // Hook: the selection changed (also in popup mode). Empty here.
    virtual int32_t OnSelectionChanged();
    // Hook: an item is being activated, before the list hides (popup mode) and notifies. Empty here.
    virtual int32_t OnItemActivated(int32_t index);
    // The item the row shows (also past the end for spare rows), or -1 for a control that is no row.
    virtual int32_t GetItemIndexOfRow(const LControl* row) const;
    virtual int32_t AddRow();
    // Writes the item into its row: 0 with the row index, or 1 (row index -1) when the item has no row.
    virtual int32_t UpdateRow(uint32_t itemIndex, int32_t& rowIndex);
    // The row that shows the item, or -1.
    virtual int32_t GetRowIndexOfItem(uint32_t itemIndex) const;
    // The row's width with the item's text; 0 without rows or past the end.
    virtual int32_t GetItemWidth(uint32_t index);
    // Shown items times the row height, at most INT32_MAX.
    virtual int32_t GetItemsHeight() const;
    virtual bool IsItemSelectable(uint32_t index) const;
    // Valid indices only.
    virtual void SwapItems(uint32_t a, uint32_t b);
    // 1 for a count of 0, E_INVALIDARG for a range past the end.
    virtual int32_t SortItemRange(uint32_t start, uint32_t count);
    // Valid indices only.
    virtual SItem& GetItem(uint32_t index);
    virtual const SItem& GetItem(uint32_t index) const;
    // An empty record at index (0..count).
    virtual void InsertItemRecord(uint32_t index);
    virtual void RemoveItemRecord(uint32_t index);

    // ---- Items ----
    // The index, or a negative result (index past the count).
    int32_t InsertItem(uint32_t index, const ConstRCPtr<LTaggableObject>& data);
    // The new count, or E_INVALIDARG. Virtual: a derived list follows what a deletion changes beyond the
    // record and the rows from its place on (a checked list's count, a tree's parent row).
    virtual int32_t DeleteItem(uint32_t index);
    int32_t DeleteAllItems();
    int32_t SetItemData(uint32_t index, const ConstRCPtr<LTaggableObject>& data);
    int32_t SetItem(uint32_t index, const ConstRCPtr<LTaggableObject>& data, double value, bool marked,
                    bool blank);
    // 1 when set, 0 past the end.
    int32_t SetItemMarked(uint32_t index, bool marked);
    int32_t SetItemBlank(uint32_t index, bool blank);
    bool IsItemMarked(uint32_t index) const;
    ConstRCPtr<LTaggableObject> GetItemData(uint32_t index) const;
    double GetItemValue(uint32_t index) const;
    WString GetItemText(uint32_t index) const;
    // The highest index whose text equals the text, or -1.
    int32_t FindItem(const WString& text, bool caseSensitive) const;
    int32_t RefreshItem(uint32_t index);
    // The row's rectangle, all zero without a row.
    RectD GetItemRect(uint32_t index) const;
    int32_t SetRowForcedHover(uint32_t index, bool forced);
    int32_t ShowRowLook(uint32_t index, int32_t look);
    // The entries "ITEM.<n>" become items n; E_INVALIDARG for a null table.
    int32_t LoadItemsFromStringTable(const LStringTable* table);
    // Rounds the list's height limits and size down to whole rows (at least one).
    int32_t SnapHeightToRows();
    // The item shown in the first row.
    uint32_t GetTopIndex() const { return mTopIndex; }
    int32_t GetRowHeight() const { return mRowHeight; }
    uint32_t GetRowCount() const { return uint32_t(mRows.size()); }
    LControl* GetRow(uint32_t rowIndex) const { return rowIndex < mRows.size() ? mRows[rowIndex] : nullptr; }
    int32_t GetWidestItemWidth() const { return mWidestItemWidth; }
    const RCPtr<LControlDescriptor>& GetTemplateDescriptor() const { return mTemplateDescriptor; }

    // ---- Scrolling and size ----
    // Scrolls whole rows so that the item is shown; E_INVALIDARG past the end, 1 when nothing can show.
    int32_t EnsureItemVisible(uint32_t index);
    int32_t EnsureRows();
    int32_t RefreshRowsFrom(uint32_t index);
    int32_t UpdateContentExtent();
    int32_t SetWidestItemWidth(int32_t width);
    int32_t UpdateWidestItemWidth();
    int32_t SetClientWidth(double width);
    int32_t SetClientHeight(double height);

    // ---- Selection ----
    // first, or E_INVALIDARG when first is past the end; a negative last means first.
    int32_t SelectItems(int32_t first, int32_t last, bool exclusive);
    // 0; 1 when past the end or not selected.
    int32_t DeselectItem(uint32_t index);
    int32_t ClearSelection();
    int32_t SetItemValue(uint32_t index, double value);
    // Ascending; a buffer of the list, refilled by every call.
    const std::vector<uint32_t>& GetSelectedIndices();
    // Selects the first item after the index (wrapping round) whose text equals the text.
    int32_t SelectNextMatch(const WString& text, int32_t after, bool caseSensitive);
    int32_t ActivateItem(int32_t index);
    int32_t SetPopupMode(bool popupMode);
    bool IsPopupMode() const { return mPopupMode; }
    // The item under a point of the list, or -1.
    int32_t GetItemAtPoint(const PointI& point) const;
    int32_t NotifySelectionChanged();
    int32_t GetAnchorIndex() const { return mAnchorIndex; }
    int32_t GetCaretIndex() const { return mCaretIndex; }
    int32_t GetSelectedCount() const { return mSelectedCount; }
    bool IsMultiSelect() const { return mMultiSelect; }
    int32_t GetSelectionMode() const { return mSelectionMode; }

    // ---- Overrides ----
    int32_t OnEndResize() override;
    int32_t ScrollContent(const PointD& oldOffset, const PointD& newOffset) override;
    int32_t OnChildChanged(LControl* child) override;
    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    int32_t OnChildRemoved(LControl* child, int32_t index) override;
    int32_t ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;
    int32_t OnLeftButtonUp(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnMouseMoveHook(const ConstRCPtr<LPointWithModifiersParam>& param) override;
    int32_t OnKeyHook(const ConstRCPtr<LKeyParam>& key) override;
    int32_t Initialize() override;
    int32_t AddChildFromDescriptor(LControl* child, const RCPtr<LControlDescriptor>& descriptor) override;
    int32_t OnScrollBarVisibilityChanged(bool vertical) override;
    int32_t ReleaseInternalReferences() override;

protected:
    ~LListBox() override;

    // A height in 0..INT32_MAX.
    static int32_t SaturatedHeight(int64_t height);
    // The items [first, middle) and [middle, last) changed places (a block of items moved): the anchor and
    // the caret go where their items went.
    void FollowRotatedItems(uint32_t first, uint32_t middle, uint32_t last);

    // A derived list that measures its rows itself (the popup menu) keeps its row base width and its
    // widest item here, so that the list's own sizing ("Self" rows, an "Expand" template) uses them.
    int32_t GetRowBaseWidth() const { return mRowBaseWidth; }
    void SetRowBaseWidth(int32_t width) { mRowBaseWidth = width; }
    // Stores the width as it is; SetWidestItemWidth also applies it to the extent and the size.
    void StoreWidestItemWidth(int32_t width) { mWidestItemWidth = width; }

    // The settings of the class; nothing changes them after construction but a derived list.
    bool mMultiSelect = false;
    int32_t mSelectionMode = 1;
    bool mSorted = false;
    int32_t mRowDragThreshold = 1;

private:
    int32_t OnRowMouseDown(const RCPtr<LNotificationDistributor>& sender,
                           const RCPtr<LNotification>& notification);
    int32_t OnRowLeftDrag(const RCPtr<LNotificationDistributor>& sender,
                          const RCPtr<LNotification>& notification);
    int32_t OnRowHover(const RCPtr<LNotificationDistributor>& sender,
                       const RCPtr<LNotification>& notification);

    // Subscribes the row handlers and gives the row the list's popup mode and drag threshold.
    void AdoptRow(LControl* row);
    void AdoptFixedRows();
    void SendItemConditions(LControl* row, const RCPtr<LNotification>& notification, const char16_t* id);
    // Shown items between from (included) and to (excluded).
    uint32_t CountShown(uint32_t from, uint32_t to) const;
    bool ItemShown(uint32_t index) const { return index >= GetItemCount() || !GetItem(index).hidden; }
    // Fully visible rows, at least 1.
    uint32_t FullyVisibleRows() const;
    bool TemplateExpands() const;
    // The axis's size "Self", so that its client part is clientSize.
    int32_t SetClientSizeOnAxis(int32_t axis, double clientSize);
    // After the template is measured: the X limits and size spec as the skin gave them.
    void RestoreWidthAfterMeasuring(SizeLimitSpec minimum, const SizeLimitSpec& maximum, double widthBefore);
    // Sets one flag of the item and writes the item into its row: 1, or 0 past the end.
    int32_t SetItemFlag(uint32_t index, bool SItem::*flag, bool value);
    void ShiftIndicesForInsert(uint32_t index);
    void ShiftIndicesForDelete(uint32_t index);

    int32_t mRowBaseWidth = 0;
    int32_t mWidestItemWidth = 0;
    std::vector<SItem> mItems;
    // The row controls in row order, top to bottom; children of the list, dropped when removed.
    std::vector<LControl*> mRows;
    RCPtr<LControlDescriptor> mTemplateDescriptor;
    int32_t mAnchorIndex = -1;
    int32_t mCaretIndex = -1;
    bool mPopupMode = false;
    int32_t mRowHeight = 14;
    std::vector<uint32_t> mSelectedIndices;
    int32_t mSelectedCount = 0;
    uint32_t mTopIndex = 0;
    bool mEnsuringRows = false;
    bool mApplyingDescriptor = false;
    bool mTemplateMeasured = false;
    bool mBatchUpdate = false;
    // The template's layout, kept for its text overflow and X size kind.
    RCPtr<LLayoutDescriptor> mTemplateLayout;
    // The template's font, for measuring items before the first row exists.
    RCPtr<LFont> mTemplateFont;
};

} // namespace Orb
