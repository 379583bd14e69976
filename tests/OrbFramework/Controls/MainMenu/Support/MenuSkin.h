// A skin for menu tests: the fixture's skin document with the look lists of menu rows (fourteen looks,
// text left), menu-bar entries (four looks), check marks and shortcut labels, and the menu bar and
// context menu SubControls built from them. Each look has its own colour, so a pixel tells the look.
#pragma once

#include "Support/UiFixture/UiFixture.h"

#include <cstdint>
#include <string>

namespace OrbTest
{

extern const uint32_t kMenuRowColors[14];
extern const uint32_t kMenuEntryColors[4];
inline constexpr uint32_t kCheckMarkColor = 0xFF202020;
inline constexpr uint32_t kMenuHighlightCheckColor = 0xFFFFFFFF;
// Menu rows are this high; a row's text starts this far in.
inline constexpr int32_t kMenuRowHeight = 20;

// The look index of a menu-row colour, or -1.
int32_t MenuRowLookOfColor(uint32_t argb);

// The "popupMenu" or "contextMenu" SubControl: a popup of the given width with its row template.
std::string PopupMenuSubControl(const std::string& name, int32_t width, bool hidden);
// The bar "mainMenu" with its "templateMenu" entry, at the top of its parent, full width.
std::string MainMenuSubControl();
// The path of the row that shows the popup's item, "?" when none does.
std::string MenuRowPath(const UiFixture& ui, const std::string& popup, uint32_t item);

// A whole skin document of the given SubControls, with the menu look lists added.
std::string MenuSkinDocument(const std::string& subControls);

} // namespace OrbTest
