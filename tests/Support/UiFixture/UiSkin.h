// Skin and string-table documents for UI tests, written inline: the fixture's look lists with one plain
// colour per look (so that a pixel tells which look a control shows) and the wrappers that make whole
// documents of a test's SubControls and strings.
//
// Look lists: "Fixture.Button" (the fourteen button looks, colours kButtonLookColors), "Fixture.Panel"
// (one look, kPanelColor), "Fixture.Channel" (three looks: kChannelColors), "Fixture.Back" (the root's
// background, kBackColor), "Fixture.ToolTip" (one look with text, kToolTipColor). Every look with text
// draws it in white, 4 pixels in from the sides. Class "Fixture.Panel" is a plain control, registered
// by the fixture, for containers; give it a look list ("Fixture.Panel"), since a control without looks
// is transparent to the pointer, and so are its children.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace OrbTest
{

extern const uint32_t kButtonLookColors[14];
extern const uint32_t kChannelColors[3];
inline constexpr uint32_t kPanelColor = 0xFF2A3140;
inline constexpr uint32_t kBackColor = 0xFF14181F;
inline constexpr uint32_t kToolTipColor = 0xFFFFF2B0;

// The look index of a button-look colour, or -1.
int32_t ButtonLookOfColor(uint32_t argb);

// A whole skin document whose one skin holds the SubControls given (top-level ones, e.g. the root
// control "mainControl" and a "toolTip"). The font is Liberation Sans 9.
std::string UiSkinDocument(const std::string& subControls);

// One SubControl placed by absolute position and size, with a look list and the children given.
std::string UiSubControl(const std::string& className, const std::string& name, int x, int y, int width,
                         int height, const std::string& lookList, const std::string& children = "");

// A string-table document holding the tables given (each "<StringTable ID=...>...</StringTable>").
std::string UiStringsDocument(const std::string& tables);
// One table of (id, text) entries, English: UiStringTable("|UiFixture", {{"A", "a"}}).
std::string UiStringTable(const std::string& tableId,
                          std::initializer_list<std::pair<const char*, const char*>> entries);

} // namespace OrbTest
