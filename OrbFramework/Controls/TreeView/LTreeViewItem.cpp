/*
 * Indents a tree row by moving its first layout slot right by depth times check-box width, keeping
 * the slot's size as it was.
 */
#include "OrbFramework/Controls/TreeView/LTreeViewItem.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/Controls/Button/LButton.h"

namespace Orb
{

LTreeViewItem::LTreeViewItem(LControl* parent, const WString& name) : LCheckedListBoxItem(parent, name) {}

int32_t LTreeViewItem::SetIndent(int32_t level)
{
    if (!GetLayout())
        return E_FAIL;
    const RCPtr<LButton> box = GetCheckBox();
    PositionSpec position;
    SizeSpec size;
    GetLayout()->GetLayout(0, position, size);
    // For example, level 2 with a box 16 wide gives 32; a row without a box stays at 0.
    position.abs = double(level) * (box ? box->GetWidth() : 0.0);
    return SetLayout(0, position, size);
}

} // namespace Orb
