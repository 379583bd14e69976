// A row of the tree view ("Framework.TreeViewItem"): a checked row indented by its item's depth.
#pragma once

#include "OrbFramework/Controls/CheckedListBox/LCheckedListBoxItem.h"

namespace Orb
{

class LTreeViewItem : public LCheckedListBoxItem
{
public:
    LTreeViewItem(LControl* parent, const WString& name);

    // The row moves right by the level times its check box's width; the layout's answer.
    int32_t SetIndent(int32_t level);

protected:
    ~LTreeViewItem() override = default;
};

} // namespace Orb
