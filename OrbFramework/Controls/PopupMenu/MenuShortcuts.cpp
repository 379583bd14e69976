/*
 * Fills the empty shortcut texts of a menu tree from the first key source that binds each
 * command's notification id.
 */
#include "OrbFramework/Controls/PopupMenu/MenuShortcuts.h"

#include "OrbFramework/System/Keys/KeyNames.h"

namespace Orb
{

void AssignShortcutTexts(LMenuDescriptor& menu, const std::vector<MenuKeySource>& sources)
{
    for (uint32_t i = 0; i < menu.GetItemCount(); ++i)
    {
        const RCPtr<LMenuItemDescriptor> item = menu.GetItem(i);
        if (!item)
            continue;
        // An item with items is a submenu. It is recursed into and never gets a text of its own.
        if (item->GetItemCount() > 0)
        {
            AssignShortcutTexts(*item, sources);
            continue;
        }
        if (!item->mShortcutText.IsEmpty() || item->mNotificationId.IsEmpty())
            continue;
        for (const MenuKeySource& source : sources)
        {
            uint32_t keyWord = 0;
            // A null source is skipped. The break makes an earlier source win over later ones.
            if (source && source(item->mNotificationId, keyWord))
            {
                item->mShortcutText = KeyCombinationToString(keyWord);
                break;
            }
        }
    }
}

} // namespace Orb
