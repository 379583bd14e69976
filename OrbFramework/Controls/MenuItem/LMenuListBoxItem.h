// One line of a popup menu ("Framework.MenuItem"): a checked-list row whose label is the item's text,
// with the shortcut text in its child label "hotKeyLabel" at the right and a check mark in its box at
// the left; submenu heads and separators show their own looks. The row keeps no menu state: the popup
// writes each item's state into it.
#pragma once

#include "OrbFramework/Controls/CheckedListBox/LCheckedListBoxItem.h"

namespace Orb
{

class LMenuListBoxItem : public LCheckedListBoxItem
{
public:
    LMenuListBoxItem(LControl* parent, const WString& name);

    // The child "hotKeyLabel", null when there is none.
    RCPtr<LControl> GetHotKeyLabel();
    // 0.
    int32_t SetHotKeyText(const WString& text);
    // The hot-key label's shown look paints its text with `part`; E_FAIL without the label.
    int32_t SetHotKeyTextPart(const RCPtr<LVisualPart>& part);

protected:
    ~LMenuListBoxItem() override = default;
};

} // namespace Orb
