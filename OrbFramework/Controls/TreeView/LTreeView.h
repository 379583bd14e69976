// A checked list whose items form a tree ("Framework.TreeView"): every item knows its parent item, the
// items stand in depth-first order (an item's descendants follow it directly), each row is indented by
// its item's depth, and a row's check box expands the item: descendants are shown only while all their
// ancestors are checked. Inserting, removing and moving items keeps every parent index pointing at the
// same item, and every walk up a parent chain ends within the number of items, whatever the indices hold.
// The walks over the records take one step per record (or per ancestor), whatever the depth.
#pragma once

#include "OrbFramework/Controls/CheckedListBox/LCheckedListBox.h"
#include "OrbFramework/Controls/TreeView/LTreeViewItem.h"

#include <vector>

namespace Orb
{

class LTreeView : public LControlClass<LTreeView, LCheckedListBox>
{
public:
    // A checked list's record with the index of its parent record (-1 at the top level).
    struct SItem : LCheckedListBox::SItem
    {
        int32_t parentIndex = -1;
    };

    LTreeView(LControl* parent, const WString& name);

    // The record at the index; valid indices only (callers check against the count).
    virtual SItem& GetTreeItem(uint32_t index);
    virtual const SItem& GetTreeItem(uint32_t index) const;

    // ---- Tree operations ----
    // -1 for a top-level item and past the end.
    int32_t GetParentIndex(uint32_t index) const;
    // Sets the parent as it is, without moving the item; for building a tree record by record.
    // E_INVALIDARG unless the parent is -1 or an earlier item.
    int32_t SetParentIndex(uint32_t index, int32_t parent);
    // The number of ancestors; 0 past the end.
    int32_t GetItemLevel(uint32_t index) const;
    // The records right after the item that lie deeper than it.
    int32_t GetDescendantCount(uint32_t index) const;
    // Whether a lies on b's parent chain.
    bool IsAncestor(uint32_t a, uint32_t b) const;
    RCPtr<LTreeViewItem> GetTreeRow(uint32_t rowIndex) const;
    // Checks the item, through its row's box when it has a row.
    int32_t ExpandItem(uint32_t index);
    // Hides the item's descendants unless all their ancestors are checked.
    void UpdateDescendantVisibility(uint32_t index);
    // Makes the item a child of the parent (negative: top level), its descendants moving along: the
    // item's records go to an end of the parent's subtree (right after the parent when they lie
    // before it, after its last descendant otherwise; at the top level, right after the subtree of the
    // item's top-level ancestor). The parent is expanded, every other parent index keeps naming its
    // item, and the rows are refreshed. The item's new index; the index unchanged, with nothing done,
    // for the first item, an index or a parent past the end, the item itself or one of its descendants
    // as the parent, and the parent the item already has.
    int32_t SetItemParent(uint32_t index, int32_t parent);

    // ---- Overrides ----
    bool SortItems() override;
    int32_t DeleteItem(uint32_t index) override;
    int32_t AddRow() override;
    int32_t UpdateRow(uint32_t itemIndex, int32_t& rowIndex) override;
    uint32_t GetItemCount() const override;
    LListBox::SItem& GetItem(uint32_t index) override;
    const LListBox::SItem& GetItem(uint32_t index) const override;
    LCheckedListBox::SItem& GetCheckedItem(uint32_t index) override;
    const LCheckedListBox::SItem& GetCheckedItem(uint32_t index) const override;
    void SwapItems(uint32_t a, uint32_t b) override;
    void InsertItemRecord(uint32_t index) override;
    void RemoveItemRecord(uint32_t index) override;
    int32_t OnTick() override;
    int32_t Initialize() override;

protected:
    ~LTreeView() override = default;

private:
    int32_t OnBoxValueChange(const RCPtr<LNotificationDistributor>& sender,
                             const RCPtr<LNotification>& notification);
    int32_t OnBoxClicked(const RCPtr<LNotificationDistributor>& sender,
                         const RCPtr<LNotification>& notification);
    int32_t OnBox(const RCPtr<LNotificationDistributor>& sender, bool clicked);
    void WireRow(uint32_t rowIndex);
    // The parent as stored, or -1 when it is not an earlier record (a chain can only go back).
    int32_t ValidParent(uint32_t index) const;
    // Whether the record right after the item lies deeper than it, in at most two walks.
    bool HasDescendants(uint32_t index) const;
    // The item's last ancestor on its parent chain, or the item itself at the top level.
    uint32_t GetTopLevelAncestor(uint32_t index) const;
    // The records [first, middle) and [middle, last) change places, whole; every parent index keeps
    // naming its item.
    void RotateRecords(uint32_t first, uint32_t middle, uint32_t last);

    // The records in display order; they replace the checked list's.
    std::vector<SItem> mTreeItems;
    bool mUpdatingRow = false;
};

} // namespace Orb
