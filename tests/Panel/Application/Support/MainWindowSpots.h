// Where a person clicks on the editor's main window (client coordinates), from the skin.
#pragma once

namespace EditorTest::MainWindowSpots
{

// The menu bar is the top 24 pixels of the main window, its entries start at x 4 and take their text's
// width plus 10 pixels on either side ("File", then "Help"); the Help menu drops below its entry in rows
// of 24 pixels, "About" the second one.
constexpr int kMenuBarMiddle = 12;
constexpr int kHelpEntryX = 66;
constexpr int kAboutRowY = 24 + 24 + 12;
constexpr int kAboutRowX = kHelpEntryX + 60;
// A place where a click starts nothing: the controller's body below the title.
constexpr int kBodyX = 700, kBodyY = 24 + 56;
// The middle of program 1's "Get" button: the device view starts below the menu bar, the program bank
// at (24, 618) in it, the button at (16, 36) in the bank, 100 x 30.
constexpr int kGetProgram1X = 24 + 16 + 50, kGetProgram1Y = 24 + 618 + 36 + 15;

} // namespace EditorTest::MainWindowSpots
