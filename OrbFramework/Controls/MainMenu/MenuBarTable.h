// What the menu bar reads from its string table: the labels of its menus ("MENU_LABEL.n" = text) and
// the menus themselves ("CONTEXT_MENU" groups). Label n and the group numbered n belong together, so
// the groups are taken in the order of their numbers, also past ten menus ("CONTEXT_MENU10" after
// "CONTEXT_MENU9", although it sorts before "CONTEXT_MENU2" as text).
#pragma once

#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"

#include <cstdint>
#include <vector>

namespace Orb
{

// Label numbers above this are taken for mistakes and ignored, as are negative ones.
inline constexpr int32_t kMaxMenuLabelNumber = 255;

// The labels by number; numbers without an entry are empty labels. A number that is negative, past
// kMaxMenuLabelNumber or not a number at all leaves its entry out.
std::vector<WString> ReadMenuLabels(const LStringTable& table);

// One menu per "CONTEXT_MENU" group: the one group "CONTEXT_MENU." alone when it exists; otherwise the
// groups "CONTEXT_MENU<name>" ordered by number where <name> is a number, the others after them in text
// order.
std::vector<RCPtr<LMenuDescriptor>> ReadBarMenus(const LStringTable& table);

} // namespace Orb
