#include "OrbFramework/Controls/TreeView/LTreeView.h"

#include "OrbFramework/Controls/Button/LButton.h"

#include <algorithm>

namespace Orb
{

LTreeView::LTreeView(LControl* parent, const WString& name)
    : LControlClass<LTreeView, LCheckedListBox>(parent, name)
{
}

void LTreeView::SyncParents() const
{
    // Items made by the list's own operations before a record hook ran start at the top level.
    if (mParents.size() != GetItemCount())
        mParents.resize(GetItemCount(), -1);
}

int32_t LTreeView::ValidParent(uint32_t index) const
{
    SyncParents();
    if (index >= mParents.size())
        return -1;
    const int32_t parent = mParents[index];
    return parent >= 0 && uint32_t(parent) < index ? parent : -1;
}

int32_t LTreeView::GetParentIndex(uint32_t index) const
{
    SyncParents();
    return index < mParents.size() ? mParents[index] : -1;
}

int32_t LTreeView::SetParentIndex(uint32_t index, int32_t parent)
{
    SyncParents();
    if (index >= mParents.size() || parent < -1 || (parent >= 0 && uint32_t(parent) >= index))
        return E_INVALIDARG;
    mParents[index] = parent;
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
    const int32_t level = GetItemLevel(index);
    uint32_t next = index + 1;
    while (next < count && GetItemLevel(next) > level)
        ++next;
    return int32_t(next - index - 1);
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
    for (uint32_t i = index + 1; i < count; ++i)
    {
        if (!IsAncestor(index, i))
            break;
        bool shown = true;
        for (int32_t parent = ValidParent(i); parent >= 0 && shown; parent = ValidParent(uint32_t(parent)))
            shown = IsItemChecked(uint32_t(parent));
        GetItem(i).hidden = !shown;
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
    SetItemChecked(index, true);
    UpdateDescendantVisibility(index);
    RefreshRowsFrom(index);
    UpdateContentExtent();
    return S_OK;
}

int32_t LTreeView::SetItemParent(uint32_t index, int32_t parent)
{
    const uint32_t count = GetItemCount();
    if (index == 0 || index >= count || int32_t(index) == parent || GetParentIndex(index) == parent ||
        parent < -1 || (parent >= 0 && uint32_t(parent) >= count))
        return int32_t(index);
    // Without moving records, the item must follow the new parent's subtree directly (or lie in it),
    // and none of its own records may be the parent.
    if (parent >= 0)
    {
        if (uint32_t(parent) > index || IsAncestor(index, uint32_t(parent)))
            return int32_t(index);
        for (uint32_t between = uint32_t(parent) + 1; between < index; ++between)
            if (!IsAncestor(uint32_t(parent), between))
                return int32_t(index);
    }
    else if (index + 1 < count && GetItemLevel(index + 1) > GetItemLevel(index) &&
             !IsAncestor(index, index + 1))
    {
        return int32_t(index);
    }
    const RCPtr<LControl> hold(this);
    SyncParents();
    mParents[index] = parent;
    if (parent >= 0)
    {
        if (GetDescendantCount(uint32_t(parent)) > 0)
            ExpandItem(uint32_t(parent));
        UpdateDescendantVisibility(uint32_t(parent));
    }
    else
    {
        GetItem(index).hidden = false;
        UpdateDescendantVisibility(index);
    }
    RefreshRowsFrom(index - 1);
    UpdateContentExtent();
    return int32_t(index);
}

bool LTreeView::SortItems()
{
    // A tree keeps its depth-first order.
    return false;
}

void LTreeView::InsertItemRecord(uint32_t index)
{
    SyncParents();
    LCheckedListBox::InsertItemRecord(index);
    const uint32_t at = std::min<uint32_t>(index, uint32_t(mParents.size()));
    // Parents at or after the new record moved one on.
    for (int32_t& parent : mParents)
        if (parent >= int32_t(at))
            ++parent;
    mParents.insert(mParents.begin() + at, -1);
}

void LTreeView::RemoveItemRecord(uint32_t index)
{
    SyncParents();
    LCheckedListBox::RemoveItemRecord(index);
    if (index >= mParents.size())
        return;
    const int32_t removedParent = mParents[index];
    mParents.erase(mParents.begin() + index);
    // Children of the removed item go to its parent; later parents move one back.
    for (int32_t& parent : mParents)
    {
        if (parent == int32_t(index))
            parent = removedParent;
        else if (parent > int32_t(index))
            --parent;
    }
}

void LTreeView::SwapItems(uint32_t a, uint32_t b)
{
    SyncParents();
    LCheckedListBox::SwapItems(a, b);
    if (a >= mParents.size() || b >= mParents.size())
        return;
    std::swap(mParents[a], mParents[b]);
    // Every other record keeps pointing at the same item.
    for (int32_t& parent : mParents)
    {
        if (parent == int32_t(a))
            parent = int32_t(b);
        else if (parent == int32_t(b))
            parent = int32_t(a);
    }
}

int32_t LTreeView::UpdateRow(uint32_t itemIndex, int32_t& rowIndex)
{
    mUpdatingRow = true;
    const int32_t result = LCheckedListBox::UpdateRow(itemIndex, rowIndex);
    if (result >= 0 && rowIndex >= 0 && itemIndex < GetItemCount())
        if (const RCPtr<LTreeViewItem> row = GetTreeRow(uint32_t(rowIndex)))
        {
            if (const RCPtr<LButton> box = row->GetCheckBox())
                box->SetEnabled(GetDescendantCount(itemIndex) != 0);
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
        RecountChecked();
    }
    UpdateDescendantVisibility(uint32_t(index));
    RefreshRowsFrom(uint32_t(index));
    UpdateContentExtent();
    SelectItems(index, index, !IsMultiSelect());
    DistributeNotification(clicked ? u"NID_ITEM_CHECKBOX_CLICKED" : u"NID_ITEM_CHECK_CHANGE", param);
    return 1;
}

} // namespace Orb
