// Skin pieces for list and combo tests: a SubControl with absolute place and size, a vertical scroll
// bar, a list box with a row template of the fixture's fourteen button looks, and a combo box with such
// a list, and a tree view whose rows hold a check box.
#pragma once

#include <string>

namespace OrbTest
{

// Extra attributes go into the SubControl element as written (" ZOrder=\"5\"").
std::string ListBox(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                    const std::string& looks, const std::string& inner = "", const std::string& extra = "");

// A list box of class cls with a vertical bar "vBar" and a "templateItem" of rowHeight, its rows as
// wide as the list's client part.
std::string ListWithTemplate(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                             int rowHeight, const std::string& extra = "");

// A combo box whose "listBox" is listHeight high (0: as tall as its items), drawn outside the combo box;
// inner holds further content (create params, a "textBox").
std::string Combo(const std::string& name, int x, int y, int w, int h, int listHeight,
                  const std::string& inner = "");

// A tree view of class cls whose "templateItem" rows are 20 high and hold a 16 x 16 "checkBox" that
// sets its own value, placed checkBoxInset pixels in from the row's corner.
std::string TreeWithTemplate(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                             int checkBoxInset = 0);

} // namespace OrbTest
