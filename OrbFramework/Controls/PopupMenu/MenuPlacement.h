// Where menus open: a popup at the pointer, a submenu beside the item that owns it and a menu-bar
// popup below its entry, each kept inside the window as far as it fits.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"

namespace Orb
{

// One axis of a popup opened at the pointer (window client coordinates): at the pointer, moved back so
// that its far edge meets the client's, never before 0.
double PlaceAtPointerAxis(double pointer, double popupExtent, double clientExtent);

// A submenu's origin in its parent popup's coordinates: right of the item's row, or left of the popup
// when it would pass the client's right edge (unless that passes the left edge); level with the row,
// or moved up so that its bottom meets the client's bottom, never above the client's top.
PointI PlaceSubmenu(const RectD& row, const PointD& submenuSize, const PointD& popupRootPosition,
                    const PointI& clientSize);

// The left edge of a menu-bar popup in root-control coordinates: where the skin puts it, moved left so
// that it ends at the root's right edge, never past its left edge.
double ClampDropDownLeft(double left, double popupWidth, double rootWidth);

} // namespace Orb
