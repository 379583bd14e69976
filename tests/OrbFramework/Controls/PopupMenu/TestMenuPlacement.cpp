// Where popups, submenus and menu-bar popups open inside the window.
#include "OrbFramework/Controls/PopupMenu/MenuPlacement.h"

#include <gtest/gtest.h>

namespace
{

using namespace Orb;

TEST(MenuPlacement, APopupAtThePointerStaysInsideTheClient)
{
    struct Case
    {
        double pointer, extent, client, expected;
    };
    // 10 with 50 fits in 200 and stays put. At 180 or 199 the extent would pass 200, so 200 - 50 =
    // 150. A 300 extent cannot fit and starts at 0. At 0 with 200 it fits exactly.
    for (const Case& c : {Case{10, 50, 200, 10}, Case{180, 50, 200, 150}, Case{199, 50, 200, 150},
                          Case{10, 300, 200, 0}, Case{0, 200, 200, 0}})
        EXPECT_EQ(PlaceAtPointerAxis(c.pointer, c.extent, c.client), c.expected)
            << c.pointer << " " << c.extent << " " << c.client;
}

TEST(MenuPlacement, ASubmenuOpensBesideItsRowAndMovesInward)
{
    struct Case
    {
        const char* what;
        RectD row;
        PointD size;
        PointD popupRoot;
        PointI expected;
    };
    // Rows are x, y, width, height within the popup, and the expected origins are relative to the
    // popup whose root is popupRoot.
    const PointI client(400, 300);
    // At 250, the right side would end at 250 + 120 + 100 = 470, past 400, so the submenu opens at
    // -100. A 300-wide submenu fits on neither side, since 250 - 300 < 0. At 60 + 200, 80 high
    // would reach 340, so y becomes 300 - 80 - 60 = 160.
    const Case cases[] = {
        {"right of the row, level with it", {0, 40, 120, 20}, {100, 80}, {50, 30}, {120, 40}},
        {"left of the popup at the right edge", {0, 40, 120, 20}, {100, 80}, {250, 30}, {-100, 40}},
        {"right again when the left does not fit either", {0, 40, 120, 20}, {300, 80}, {250, 30}, {120, 40}},
        {"moved up to meet the bottom", {0, 200, 120, 20}, {100, 80}, {50, 60}, {120, 160}},
        {"never above the top", {0, 10, 120, 20}, {100, 400}, {50, 60}, {120, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceSubmenu(c.row, c.size, c.popupRoot, client), c.expected) << c.what;
}

TEST(MenuPlacement, AMenuBarPopupEndsAtTheRootsRightEdgeButNotBeforeItsLeft)
{
    struct Case
    {
        double left, width, root, expected;
    };
    // 20 + 100 fits in 400. 350 + 100 would pass 400, so the popup ends at 400 and starts at 300.
    // A 500 width would give -100, held at 0.
    for (const Case& c : {Case{20, 100, 400, 20}, Case{350, 100, 400, 300}, Case{350, 500, 400, 0}})
        EXPECT_EQ(ClampDropDownLeft(c.left, c.width, c.root), c.expected) << c.left << " " << c.width;
}

} // namespace
