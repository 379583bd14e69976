/*
 * Builds skin XML text for list, combo and tree tests by nesting SubControl elements. ListBox
 * writes one element with an absolute place and size, one Skin look list, extra attributes and
 * inner content. Every other builder composes its result from ListBox calls or adds literal row
 * elements. VerticalBar and Template supply the scroll bar and row template that ListWithTemplate
 * places into a list. Combo hangs such a list under a combo box.
 */
#include "OrbFramework/Controls/ListBox/Support/ListSkin.h"

namespace OrbTest
{

// extra is appended straight after the YSizeAbs attribute inside the start tag, so it must begin
// with a space; inner comes before the closing tag.
std::string ListBox(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                    const std::string& looks, const std::string& inner, const std::string& extra)
{
    return "<SubControl Class=\"" + cls + "\" Name=\"" + name + "\" XPositionAbs=\"" + std::to_string(x) +
           "\" YPositionAbs=\"" + std::to_string(y) + "\" XSizeAbs=\"" + std::to_string(w) +
           "\" YSizeAbs=\"" + std::to_string(h) + "\"" + extra + "><Skin Name=\"s\" LookList=\"" + looks +
           "\"/>" + inner + "</SubControl>";
}

namespace
{
std::string VerticalBar(int x, int length)
{
    // Two 16-pixel arrow buttons take 32 of the length. For a length of 100, the channel is 68
    // high at y 16 and "inc" sits at y 84.
    const int channel = length - 32;
    const std::string thumb = ListBox("Framework.Button", "thumb", 0, 0, 16, 16, "Fixture.Button");
    // Docked on both axes, the bar stays in place while the content scrolls.
    return ListBox("Framework.ScrollBar", "vBar", x, 0, 16, length, "Fixture.Panel",
                   ListBox("Framework.Button", "dec", 0, 0, 16, 16, "Fixture.Button") +
                       ListBox("Fixture.Panel", "channel", 0, 16, 16, channel, "Fixture.Channel", thumb) +
                       ListBox("Framework.Button", "inc", 0, 16 + channel, 16, 16, "Fixture.Button"),
                   " XIsDocked=\"True\" YIsDocked=\"True\"");
}

// Rows span the client part less the room the vertical bar takes when there is one.
std::string Template(int rowHeight, int barWidth)
{
    return "<SubControl Class=\"Framework.ListBoxItem\" Name=\"templateItem\" XSizeToControl=\"Client\" "
           "XSizeRel=\"1\" XSizeAbs=\"" +
           std::to_string(-barWidth) + "\" YSizeAbs=\"" + std::to_string(rowHeight) +
           "\"><Skin Name=\"s\" LookList=\"Fixture.Button\"/></SubControl>";
}
} // namespace

std::string ListWithTemplate(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                             int rowHeight, const std::string& extra)
{
    // The bar is placed at x w − 16 and spans the list's full height, and the rows are made 16
    // narrower. For example, w 150 puts the bar at x 134.
    return ListBox(cls, name, x, y, w, h, "Fixture.Panel", VerticalBar(w - 16, h) + Template(rowHeight, 16),
                   extra);
}

std::string Combo(const std::string& name, int x, int y, int w, int h, int listHeight,
                  const std::string& inner)
{
    // The list starts at y h, just below the combo box, and has the combo's width. A listHeight of
    // 0 gives a height of 20 and no YMaxSizeAbs. A positive listHeight sets both the height and
    // that maximum. ClipToParent False and ZOrder 100 let it draw outside the combo box and above
    // its siblings.
    const std::string list =
        ListBox("Framework.ListBox", "listBox", 0, h, w, listHeight > 0 ? listHeight : 20, "Fixture.Panel",
                Template(18, 0),
                " ClipToParent=\"False\" ZOrder=\"100\"" +
                    (listHeight > 0 ? " YMaxSizeAbs=\"" + std::to_string(listHeight) + "\"" : std::string()));
    // inner is placed before the list, inside the combo box element.
    return ListBox("Framework.ComboBox", name, x, y, w, h, "Fixture.Button", inner + list);
}

std::string TreeWithTemplate(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                             int checkBoxInset)
{
    // The inset is written only when it is nonzero, and the same value is used for x and y;
    // otherwise the check box carries no position attributes.
    const std::string inset = checkBoxInset != 0
                                  ? " XPositionAbs=\"" + std::to_string(checkBoxInset) +
                                        "\" YPositionAbs=\"" + std::to_string(checkBoxInset) + "\""
                                  : std::string();
    const std::string row =
        "<SubControl Class=\"Framework.TreeViewItem\" Name=\"templateItem\" XSizeToControl=\"Client\" "
        "XSizeRel=\"1\" YSizeAbs=\"20\"><Skin Name=\"r\" LookList=\"Fixture.Button\"/>"
        "<SubControl Class=\"Framework.Button\" Name=\"checkBox\"" +
        inset +
        " XSizeAbs=\"16\" YSizeAbs=\"16\"><Skin Name=\"c\" LookList=\"Fixture.Button\"/>"
        "<CreateParamList><CreateParam ID=\"AUTO_VALUE_SET\" Type=\"Boolean\">True</CreateParam>"
        "</CreateParamList></SubControl></SubControl>";
    // The tree gets only the row template as content and no scroll bar.
    return ListBox(cls, name, x, y, w, h, "Fixture.Panel", row);
}

} // namespace OrbTest
