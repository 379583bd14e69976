/*
 * Places popups and submenus inside the window client. Each coordinate is first put where the menu
 * would open, then pulled back to end at the far edge, and finally kept from going before the near
 * edge.
 */
#include "OrbFramework/Controls/PopupMenu/MenuPlacement.h"

#include <algorithm>

namespace Orb
{

// Pointer 700, extent 200 and client 800 give 600. A popup longer than the client (extent 900)
// would start at -100, so it is held at 0.
double PlaceAtPointerAxis(double pointer, double popupExtent, double clientExtent)
{
    double position = pointer;
    if (position + popupExtent > clientExtent)
        position = clientExtent - popupExtent;
    return std::max(position, 0.0);
}

// The row's right edge is 150 and the popup's root x is 600. A 100-wide submenu would end at 850,
// past the client's 800, so it opens at -100, left of the popup. That is root 500, not below 0, so
// it stays there.
PointI PlaceSubmenu(const RectD& row, const PointD& submenuSize, const PointD& popupRootPosition,
                    const PointI& clientSize)
{
    const int32_t right = int32_t(row.x + row.width);
    int32_t x = right;
    if (popupRootPosition.x + x + submenuSize.x > clientSize.x)
        x = -int32_t(submenuSize.x);
    if (popupRootPosition.x + x < 0)
        x = right;
    int32_t y = int32_t(row.y);
    if (popupRootPosition.y + y + submenuSize.y > clientSize.y)
        y = int32_t(clientSize.y - submenuSize.y - popupRootPosition.y);
    if (popupRootPosition.y + y < 0)
        y = 0;
    return PointI(x, y);
}

double ClampDropDownLeft(double left, double popupWidth, double rootWidth)
{
    if (left + popupWidth > rootWidth)
        left = std::max(rootWidth - popupWidth, 0.0);
    return left;
}

} // namespace Orb
