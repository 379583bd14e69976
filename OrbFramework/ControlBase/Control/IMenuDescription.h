// What the control base reads of a menu description (the control library's menu descriptors
// implement it): the items in order, each a command with its notification id or a submenu. Menu
// descriptions are built from string-table entries by a builder that the control library installs;
// until it does, controls have no menus from their tables.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Orb
{

class IMenuDescription : public virtual LRefCountedObject
{
public:
    virtual uint32_t GetItemCount() const = 0;
    // The item's submenu, null for a command.
    virtual ConstRCPtr<IMenuDescription> GetSubMenu(uint32_t index) const = 0;
    // The notification id a command sends.
    virtual WString GetNotificationId(uint32_t index) const = 0;
};

// (key, value) pairs of one menu: the key orders the items and names submenu path and notification id,
// the value is a label, a vertical bar and a status text.
using MenuItemTexts = std::vector<std::pair<WString, WString>>;
using MenuDescriptionBuilder = RCPtr<IMenuDescription> (*)(const MenuItemTexts& items);

void SetMenuDescriptionBuilder(MenuDescriptionBuilder builder);
// Null while no builder is installed.
RCPtr<IMenuDescription> BuildMenuDescription(const MenuItemTexts& items);

} // namespace Orb
