#include "OrbFramework/Controls/TreeView/LTreeView.h"

#include "OrbFramework/Controls/Button/LButton.h"

#include <algorithm>

namespace Orb
{

LTreeView::LTreeView(LControl* parent, const WString& name)
    : LControlClass<LTreeView, LCheckedListBox>(parent, name)
{
}

uint32_t LTreeView::GetItemCount() const
{
    return uint32_t(mTreeItems.size());
}

LTreeView::SItem& LTreeView::GetTreeItem(uint32_t index)
{
    return mTreeItems[index];
}

const LTreeView::SItem& LTreeView::GetTreeItem(uint32_t index) const
{
    return mTreeItems[index];
}

LListBox::SItem& LTreeView::GetItem(uint32_t index)
{
    return GetTreeItem(index);
}

const LListBox::SItem& LTreeView::GetItem(uint32_t index) const
{
    return GetTreeItem(index);
}

LCheckedListBox::SItem& LTreeView::GetCheckedItem(uint32_t index)
{
    return GetTreeItem(index);
}

const LCheckedListBox::SItem& LTreeView::GetCheckedItem(uint32_t index) const
{
    return GetTreeItem(index);
}

int32_t LTreeView::ValidParent(uint32_t index) const
{
    if (index >= GetItemCount())
        return -1;
    const int32_t parent = GetTreeItem(index).parentIndex;
    return parent >= 0 && uint32_t(parent) < index ? parent : -1;
}

int32_t LTreeView::GetParentIndex(uint32_t index) const
{
    return index < GetItemCount() ? GetTreeItem(index).parentIndex : -1;
}

int32_t LTreeView::SetParentIndex(uint32_t index, int32_t parent)
{
    if (index >= GetItemCount() || parent < -1 || (parent >= 0 && uint32_t(parent) >= index))
        return E_INVALIDARG;
    GetTreeItem(index).parentIndex = parent;
    return S_OK;
}

int32_t LTreeView::GetItemLevel(uint32_t index) const
{
    int32_t level = 0;
    // Every step goes to an earlier record, so the walk ends within the count.
    for (int32_t parent = ValidParent(index); parent >= 0; parent = ValidParent(uint32_t(parent)))
        ++level;
    return level;
}

int32_t LTreeView::GetDescendantCount(uint32_t index) const
{
    const uint32_t count = GetItemCount();
    if (index >= count)
        return 0;
    // The levels of the run after the item, each from its parent's when the parent lies in the run (one
    // step); only a record whose parent lies before the item needs a walk, and in depth-first order that
    // is the record that ends the run.
    const int32_t level = GetItemLevel(index);
    std::vector<int32_t> levels{level};
    uint32_t next = index + 1;
    for (; next < count; ++next)
    {
        const int32_t parent = ValidParent(next);
        const int32_t nextLevel =
            parent >= int32_t(index) ? levels[uint32_t(parent) - index] + 1 : GetItemLevel(next);
        if (nextLevel <= level)
            break;
        levels.push_back(nextLevel);
    }
    return int32_t(next - index - 1);
}

bool LTreeView::HasDescendants(uint32_t index) const
{
    if (uint64_t(index) + 1 >= GetItemCount())
        return false;
    return ValidParent(index + 1) == int32_t(index) || GetItemLevel(index + 1) > GetItemLevel(index);
}

bool LTreeView::IsAncestor(uint32_t a, uint32_t b) const
{
    if (a >= GetItemCount() || b >= GetItemCount())
        return false;
    for (int32_t parent = ValidParent(b); parent >= 0; parent = ValidParent(uint32_t(parent)))
        if (uint32_t(parent) == a)
            return true;
    return false;
}

void LTreeView::UpdateDescendantVisibility(uint32_t index)
{
    const uint32_t count = GetItemCount();
    if (index >= count)
        return;
    bool ancestorsChecked = true;
    for (int32_t parent = ValidParent(index); parent >= 0 && ancestorsChecked;
         parent = ValidParent(uint32_t(parent)))
        ancestorsChecked = IsItemChecked(uint32_t(parent));
    // opens[k]: the record index + k and all its ancestors are checked, so its children show. A record
    // belongs to the subtree while its parent does (the records before it in the run all do); a parent
    // before the item ends the subtree, as its chain can no longer meet the item.
    std::vector<bool> opens{ancestorsChecked && IsItemChecked(index)};
    for (uint32_t i = index + 1; i < count; ++i)
    {
        const int32_t parent = ValidParent(i);
        if (parent < int32_t(index))
            break;
        const bool shown = opens[uint32_t(parent) - index];
        GetItem(i).hidden = !shown;
        opens.push_back(shown && IsItemChecked(i));
    }
}

RCPtr<LTreeViewItem> LTreeView::GetTreeRow(uint32_t rowIndex) const
{
    return RCPtr<LTreeViewItem>(dynamic_cast<LTreeViewItem*>(GetRow(rowIndex)));
}

int32_t LTreeView::ExpandItem(uint32_t index)
{
    if (index >= GetItemCount())
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    const int32_t rowIndex = GetRowIndexOfItem(index);
    const RCPtr<LTreeViewItem> row = rowIndex >= 0 ? GetTreeRow(uint32_t(rowIndex)) : nullptr;
    const RCPtr<LButton> box = row ? row->GetCheckBox() : nullptr;
    if (box && GetAutoCheck())
    {
        box->SetNormalizedValue(1.0);
        return S_OK;
    }
    // The record is checked here when the item has no row, or when no handler would take the box's value
    // change (without automatic checking the boxes report clicks). The rows and the extent follow, as after
    // a box's change: the children now shown push the items below down and lengthen the list.
    SetItemChecked(index, true);
    UpdateDescendantVisibility(index);
    RefreshRowsFrom(index);
    UpdateContentExtent();
    return S_OK;
}

uint32_t LTreeView::GetTopLevelAncestor(uint32_t index) const
{
    uint32_t top = index;
    for (int32_t parent = ValidParent(index); parent >= 0; parent = ValidParent(uint32_t(parent)))
        top = uint32_t(parent);
    return top;
}

void LTreeView::RotateRecords(uint32_t first, uint32_t middle, uint32_t last)
{
    // The order neighbouring swaps would give, in one pass, and the parents renumbered in one more.
    std::rotate(mTreeItems.begin() + first, mTreeItems.begin() + middle, mTreeItems.begin() + last);
    for (SItem& item : mTreeItems)
    {
        int32_t& parent = item.parentIndex;
        if (parent >= int32_t(first) && parent < int32_t(last))
            parent =
                parent < int32_t(middle) ? parent + int32_t(last - middle) : parent - int32_t(middle - first);
    }
    FollowRotatedItems(first, middle, last);
}

int32_t LTreeView::SetItemParent(uint32_t index, int32_t parent)
{
    const uint32_t count = GetItemCount();
    parent = std::max(parent, -1);
    if (index == 0 || index >= count || GetParentIndex(index) == parent)
        return int32_t(index);
    // The item moves with its descendants, so none of them can take it.
    const uint32_t end = index + 1 + uint32_t(GetDescendantCount(index));
    if (parent >= 0 && (uint32_t(parent) >= count || (uint32_t(parent) >= index && uint32_t(parent) < end) ||
                        IsAncestor(index, uint32_t(parent))))
        return int32_t(index);
    // The records [first, middle) and [middle, last) change places: the item's run goes forward to right
    // after a later parent, or to the end of the subtree it is to close (the parent's, or at the top
    // level its top-level ancestor's), forward from inside it, backward from after it.
    uint32_t first = index;
    uint32_t middle = end;
    uint32_t last = uint32_t(parent) + 1;
    if (parent < int32_t(index))
    {
        const uint32_t owner = parent >= 0 ? uint32_t(parent) : GetTopLevelAncestor(index);
        const uint32_t ownerEnd = owner + 1 + uint32_t(GetDescendantCount(owner));
        if (ownerEnd <= index)
        {
            first = ownerEnd;
            middle = index;
            last = end;
        }
        else
        {
            last = std::max(ownerEnd, end);
        }
    }
    const uint32_t newIndex = first == index ? last - (end - index) : first;
    const int32_t newParent =
        parent >= int32_t(first) && parent < int32_t(last) ? parent - int32_t(end - index) : parent;

    const RCPtr<LControl> hold(this);
    RotateRecords(first, middle, last);
    GetTreeItem(newIndex).parentIndex = newParent;
    // Rows from the first moved record on (and the row before, whose item may have lost its last child)
    // show other records now; the parent's box is used below, so its row must show the parent first.
    const uint32_t refreshFrom = first > 0 ? first - 1 : 0;
    if (newParent >= 0)
    {
        UpdateDescendantVisibility(uint32_t(newParent));
        RefreshRowsFrom(refreshFrom);
        ExpandItem(uint32_t(newParent));
        UpdateDescendantVisibility(uint32_t(newParent));
    }
    else
    {
        GetItem(newIndex).hidden = false;
        UpdateDescendantVisibility(newIndex);
    }
    RefreshRowsFrom(refreshFrom);
    UpdateContentExtent();
    return int32_t(newIndex);
}

bool LTreeView::SortItems()
{
    // A tree keeps its depth-first order.
    return false;
}

void LTreeView::InsertItemRecord(uint32_t index)
{
    const uint32_t at = std::min<uint32_t>(index, GetItemCount());
    mTreeItems.insert(mTreeItems.begin() + at, SItem());
    // Parents at or after the new record moved one on; only later records can name one.
    for (uint32_t i = at + 1; i < GetItemCount(); ++i)
        if (int32_t& parent = GetTreeItem(i).parentIndex; parent >= int32_t(at))
            ++parent;
}

void LTreeView::RemoveItemRecord(uint32_t index)
{
    if (index >= GetItemCount())
        return;
    // A deleted checked item leaves the count, as in the checked list; a deleted subtree goes record by
    // record, each checked one taking its own off.
    UncountRecord(index);
    const int32_t removedParent = GetTreeItem(index).parentIndex;
    mTreeItems.erase(mTreeItems.begin() + index);
    // Children of the removed item go to its parent; later parents move one back.
    for (uint32_t i = index; i < GetItemCount(); ++i)
    {
        int32_t& parent = GetTreeItem(i).parentIndex;
        if (parent == int32_t(index))
            parent = removedParent;
        else if (parent > int32_t(index))
            --parent;
    }
}

int32_t LTreeView::DeleteItem(uint32_t index)
{
    const RCPtr<LControl> hold(this);
    const int32_t result = LCheckedListBox::DeleteItem(index);
    // The rows are refreshed from the deleted place on, but the item before it may have been the parent of
    // the deleted item alone: left as it was, its row kept the usable box of an item with children.
    if (result >= 0 && index > 0)
    {
        int32_t row = -1;
        UpdateRow(index - 1, row);
    }
    return result;
}

void LTreeView::SwapItems(uint32_t a, uint32_t b)
{
    // Whole records, the parent included; every other record keeps pointing at the same item.
    std::swap(GetTreeItem(a), GetTreeItem(b));
    for (SItem& item : mTreeItems)
    {
        if (item.parentIndex == int32_t(a))
            item.parentIndex = int32_t(b);
        else if (item.parentIndex == int32_t(b))
            item.parentIndex = int32_t(a);
    }
}

int32_t LTreeView::UpdateRow(uint32_t itemIndex, int32_t& rowIndex)
{
    mUpdatingRow = true;
    const int32_t result = LCheckedListBox::UpdateRow(itemIndex, rowIndex);
    // A spare row past the last item is set too, as a top-level item without children: it must not keep
    // the indent and the usable box of the item it showed before.
    if (result >= 0 && rowIndex >= 0)
        if (const RCPtr<LTreeViewItem> row = GetTreeRow(uint32_t(rowIndex)))
        {
            if (const RCPtr<LButton> box = row->GetCheckBox())
                box->SetEnabled(HasDescendants(itemIndex));
            row->SetIndent(GetItemLevel(itemIndex));
        }
    mUpdatingRow = false;
    return result;
}

void LTreeView::WireRow(uint32_t rowIndex)
{
    const RCPtr<LTreeViewItem> row = GetTreeRow(rowIndex);
    const RCPtr<LButton> box = row ? row->GetCheckBox() : nullptr;
    if (!box || !mClassHandler)
        return;
    const RCPtr<LNotificationDistributor> sender(box.Get());
    mClassHandler->AddHandler(&LTreeView::OnBoxValueChange, sender, u"NID_VALUE_CHANGE");
    mClassHandler->AddHandler(&LTreeView::OnBoxClicked, sender, u"NID_LEFT_CLICK");
}

int32_t LTreeView::AddRow()
{
    const int32_t result = LCheckedListBox::AddRow();
    if (GetRowCount() > 0)
        WireRow(GetRowCount() - 1);
    return result;
}

int32_t LTreeView::Initialize()
{
    const int32_t result = LCheckedListBox::Initialize();
    CreateClassHandler();
    for (uint32_t row = 0; row < GetRowCount(); ++row)
        WireRow(row);
    return result;
}

int32_t LTreeView::OnTick()
{
    if (GetIdleRequestCount() > 0)
        ReleaseIdle();
    return S_OK;
}

int32_t LTreeView::OnBoxValueChange(const RCPtr<LNotificationDistributor>& sender,
                                    const RCPtr<LNotification>&)
{
    return GetAutoCheck() ? OnBox(sender, false) : 0;
}

int32_t LTreeView::OnBoxClicked(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>&)
{
    return GetAutoCheck() ? 0 : OnBox(sender, true);
}

int32_t LTreeView::OnBox(const RCPtr<LNotificationDistributor>& sender, bool clicked)
{
    if (mUpdatingRow)
        return 1;
    const LControl* box = dynamic_cast<const LControl*>(sender.Get());
    if (box == nullptr || box->GetParent() == nullptr)
        return 1;
    const int32_t index = GetItemIndexOfRow(box->GetParent());
    if (index < 0 || uint32_t(index) >= GetItemCount())
        return 1;
    const RCPtr<LControl> hold(this);
    const double value = box->GetNormalizedValue();
    const ConstRCPtr<LIndexedDataWithValueParam> param(new LIndexedDataWithValueParam(nullptr, index, value));
    if (!clicked)
    {
        GetCheckedItem(uint32_t(index)).checked = value >= 0.5 ? 1 : 0;
        CountCheckChange(value >= 0.5);
    }
    UpdateDescendantVisibility(uint32_t(index));
    RefreshRowsFrom(uint32_t(index));
    UpdateContentExtent();
    SelectItems(index, index, !IsMultiSelect());
    DistributeNotification(clicked ? u"NID_ITEM_CHECKBOX_CLICKED" : u"NID_ITEM_CHECK_CHANGE", param);
    return 1;
}

} // namespace Orb
