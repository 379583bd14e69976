// The shortcut texts of a menu: every command item without a text of its own gets the display text of
// the first key bound to its notification id, asked of the key sources in order (the command control's
// own keys, its window's, the application's).
#pragma once

#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orb
{

// True and the key word when the source binds a key to the notification id.
using MenuKeySource = std::function<bool(const WString& notificationId, uint32_t& keyWord)>;

// Fills the empty shortcut texts of the menu's command items, submenus included; texts already there
// stay.
void AssignShortcutTexts(LMenuDescriptor& menu, const std::vector<MenuKeySource>& sources);

} // namespace Orb
