/*
 * Builds the skin and the SubControl markup that the menu tests use. The Lists helper collects
 * colorizer, part, look and look-list fragments, and MenuSkinDocument splices them into the
 * fixture's skin document just before the matching closing tags. PopupMenuSubControl and
 * MainMenuSubControl write the popup and the bar, both pointing at those look lists by name. Each
 * row look is filled with a distinct colour from kMenuRowColors, so MenuRowLookOfColor can turn a
 * sampled pixel back into a look index, and MenuRowPath turns a popup item into the path of the
 * row that shows it.
 */
#include "OrbFramework/Controls/MainMenu/Support/MenuSkin.h"

#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"

#include <cstdio>

namespace OrbTest
{

// The position in the table is the look index in the "Menu.Row" list, and all fourteen values
// differ, so a colour identifies exactly one look.
const uint32_t kMenuRowColors[14] = {
    0xFFF0F0F0, 0xFFE0E6F4, 0xFFD0D8EC, // off: normal, hover, pressed
    0xFFF0F0E8, 0xFFE0E6EC, 0xFFD0D8E4, // submenu head
    0xFFC8C8C8,                         // disabled
    0xFF3264C8, 0xFF3A70D8, 0xFF2A58B8, // highlighted
    0xFF3264C0, 0xFF3A70D0, 0xFF2A58B0, // highlighted submenu head
    0xFFB4B4B4,                         // separator
};
// These are the fill colours of the four bar-entry looks, in look-index order; look 2 is the one
// drawn with paper-coloured text.
const uint32_t kMenuEntryColors[4] = {0xFFE4E4E4, 0xFFC8D4EC, 0xFF3264C8, 0xFFA0A0A0};

// The search is linear over the fourteen row colours and returns the first match; any other
// colour, such as a check mark or the frame, gives -1.
int32_t MenuRowLookOfColor(uint32_t argb)
{
    for (int32_t i = 0; i < 14; ++i)
        if (kMenuRowColors[i] == argb)
            return i;
    return -1;
}

namespace
{
std::string Hex(uint32_t color)
{
    char text[16];
    // The result is "0x" followed by eight upper-case hex digits, ten characters in all, which
    // fits in the 16-byte buffer with its terminator.
    std::snprintf(text, sizeof text, "0x%08X", color);
    return text;
}

// Each field collects one kind of skin fragment as plain markup, in the order it is added.
struct Lists
{
    std::string colorizers, parts, looks, lookLists;

    void AddPart(const std::string& name, uint32_t color)
    {
        // Every part gets a solid-fill colorizer of the same name; at 4 by 4 pixels and stretched,
        // it fills a look of any size.
        colorizers +=
            "<Colorizer Name=\"" + name + "\" ColorType=\"SolidFill\" Color=\"" + Hex(color) + "\"/>";
        parts += "<Part Name=\"" + name +
                 "\" Width=\"4\" Height=\"4\" ResizeType=\"Stretch\" ColorizerName=\"" + name + "\"/>";
    }
    // A look filled with the colour, its text (when any) in ink, aligned by hAlign.
    void AddLook(const std::string& name, uint32_t color, const std::string& ink, const char* hAlign,
                 int32_t left, int32_t right)
    {
        AddPart(name, color);
        // The client part has zero offsets on every side, so the part's colour covers the whole
        // look.
        looks += "<Look Name=\"" + name + "\"><ClientPart Name=\"" + name +
                 "\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" OffsetBottom=\"0\"/>";
        // With an empty ink name the look gets no TextProperties element at all; that applies to
        // the separator look and to every check look.
        if (!ink.empty())
            looks +=
                "<TextProperties TextLeftRel=\"0\" TextRightRel=\"1\" TextTopRel=\"0\" TextBottomRel=\"1\" "
                "TextLeftAbs=\"" +
                std::to_string(left) + "\" TextRightAbs=\"" + std::to_string(-right) +
                "\" TextTopAbs=\"0\" TextBottomAbs=\"0\" TextHAlign=\"" + hAlign +
                "\" TextVAlign=\"0.5\" TextForegroundPart=\"" + ink + "\"/>";
        looks += "</Look>";
    }
    void AddList(const std::string& list, const std::string& prefix, int32_t count)
    {
        // Entry i of the list refers to the look named prefix followed by i, so these names must
        // match the ones given to AddLook.
        lookLists += "<LookList Name=\"" + list + "\" NumLooks=\"" + std::to_string(count) + "\">";
        for (int32_t i = 0; i < count; ++i)
            lookLists +=
                "<Look Name=\"" + prefix + std::to_string(i) + "\" Index=\"" + std::to_string(i) + "\"/>";
        lookLists += "</LookList>";
    }
};

void Insert(std::string& document, const std::string& before, const std::string& text)
{
    // The text goes in just before the first occurrence of the marker; if the marker is missing,
    // the document is returned unchanged and nothing reports it.
    const size_t at = document.find(before);
    if (at != std::string::npos)
        document.insert(at, text);
}
} // namespace

std::string PopupMenuSubControl(const std::string& name, int32_t width, bool hidden)
{
    const std::string row = std::to_string(kMenuRowHeight);
    // The popup is only one row high in the markup, is hidden when asked, and is drawn over other
    // controls without clipping to its parent. Its row template is not focusable and holds a check
    // box at the left and a 60-pixel shortcut label 6 pixels in from the right.
    return "<SubControl Class=\"Framework.PopupMenu\" Name=\"" + name + "\"" +
           (hidden ? " IsVisible=\"False\"" : "") + " ClipToParent=\"False\" Z_Order=\"9000\" XSizeAbs=\"" +
           std::to_string(width) + "\" YSizeAbs=\"" + row +
           "\"><Skin Name=\"p\" LookList=\"Menu.Frame\"/>"
           "<SubControl Class=\"Framework.MenuItem\" Name=\"templateItem\" XSizeToControl=\"Client\" "
           "XSizeRel=\"1\" YSizeAbs=\"" +
           row +
           "\"><Skin Name=\"r\" LookList=\"Menu.Row\"/>"
           "<CreateParamList><CreateParam ID=\"NOT_FOCUSABLE\" Type=\"Boolean\">True</CreateParam>"
           "</CreateParamList>"
           "<SubControl Class=\"Framework.Button\" Name=\"checkBox\" XPositionAbs=\"4\" "
           "YPlacementAnchor=\"0.5\" "
           "YPositionRel=\"0.5\" XSizeAbs=\"10\" YSizeAbs=\"10\"><Skin Name=\"c\" LookList=\"Menu.Check\"/>"
           "<CreateParamList><CreateParam ID=\"AUTO_VALUE_SET\" Type=\"Boolean\">True</CreateParam>"
           "</CreateParamList></SubControl>"
           "<SubControl Class=\"Framework.Label\" Name=\"hotKeyLabel\" XPlacementAnchor=\"1\" "
           "XPositionRel=\"1\" "
           "XPositionAbs=\"-6\" XSizeAbs=\"60\" YSizeToControl=\"Parent\" YSizeRel=\"1\">"
           "<Skin Name=\"h\" LookList=\"Menu.HotKey\"/></SubControl>"
           "</SubControl></SubControl>";
}

std::string MainMenuSubControl()
{
    // The bar entry template has a width of 0 and Expand overflow, so each entry sizes to its
    // label, and it carries a hidden 160-pixel popup.
    return "<SubControl Class=\"Framework.MainMenu\" Name=\"mainMenu\" XSizeToControl=\"Parent\" "
           "XSizeRel=\"1\" "
           "YSizeAbs=\"24\"><Skin Name=\"b\" LookList=\"Menu.Bar\"/>"
           "<SubControl Class=\"Framework.ComboMenu\" Name=\"templateMenu\" XPositionAbs=\"2\" "
           "YPlacementAnchor=\"0.5\" YPositionRel=\"0.5\" XSizeAbs=\"0\" YSizeAbs=\"22\" "
           "TextOverflowXType=\"Expand\"><Skin Name=\"e\" LookList=\"Menu.Entry\"/>" +
           PopupMenuSubControl("popupMenu", 160, true)
               .insert(std::string("<SubControl Class=\"Framework.PopupMenu\" Name=\"popupMenu\"").size(),
                       " YPositionToControl=\"Parent\" YPositionRel=\"1\"") +
           "</SubControl></SubControl>";
}

std::string MenuRowPath(const UiFixture& ui, const std::string& popup, uint32_t item)
{
    const Orb::RCPtr<Orb::LPopupMenu> menu = ui.FindAs<Orb::LPopupMenu>(popup);
    // A missing popup, or an item with no row, gives -1 and then the path "?".
    const int32_t row = menu ? menu->GetRowIndexOfItem(item) : -1;
    return row < 0 ? std::string("?")
                   : popup + "/" + menu->GetRow(uint32_t(row))->GetName().ToUTF8().GetData();
}

std::string MenuSkinDocument(const std::string& subControls)
{
    // The ink and paper parts are added first, because the text properties of the row and entry
    // looks name them as foreground.
    Lists lists;
    lists.AddPart("menuInk", 0xFF101010);
    lists.AddPart("menuPaper", 0xFFFFFFFF);
    for (int32_t i = 0; i < 14; ++i)
    {
        // Looks 7 to 12 are the highlighted ones and get paper text, look 13 gets no text, and
        // every row look keeps its text 20 pixels from the left and 70 from the right.
        const bool highlighted = i >= 7 && i <= 12;
        lists.AddLook("menuRow" + std::to_string(i), kMenuRowColors[i],
                      i == 13 ? "" : (highlighted ? "menuPaper" : "menuInk"), "0", 20, 70);
        // Check looks 0 to 6 are filled with colour 0, look 7 with kCheckMarkColor, and looks 8 to
        // 13 with kMenuHighlightCheckColor.
        const uint32_t check = i < 7 ? 0x00000000 : (i == 7 ? kCheckMarkColor : kMenuHighlightCheckColor);
        lists.AddLook("menuCheck" + std::to_string(i), check, "", "0", 0, 0);
    }
    for (int32_t i = 0; i < 4; ++i)
        lists.AddLook("menuEntry" + std::to_string(i), kMenuEntryColors[i], i == 2 ? "menuPaper" : "menuInk",
                      "0.5", 8, 8);
    // The shortcut label's text is right-aligned (alignment 1).
    lists.AddLook("menuHotKey0", 0x00000000, "menuInk", "1", 0, 0);
    lists.AddLook("menuBar0", 0xFFE4E4E4, "", "0", 0, 0);
    lists.AddLook("menuFrame0", 0xFF808080, "", "0", 0, 0);
    lists.AddList("Menu.Row", "menuRow", 14);
    lists.AddList("Menu.Check", "menuCheck", 14);
    lists.AddList("Menu.Entry", "menuEntry", 4);
    lists.AddList("Menu.HotKey", "menuHotKey", 1);
    lists.AddList("Menu.Bar", "menuBar", 1);
    lists.AddList("Menu.Frame", "menuFrame", 1);
    // The fragments are spliced into the fixture's own document, so its colorizers, parts and
    // looks stay, and the menu ones are appended after them.
    std::string document = UiSkinDocument(subControls);
    Insert(document, "</Colorizers>", lists.colorizers);
    Insert(document, "</Parts>", lists.parts);
    Insert(document, "</Looks>", lists.looks);
    Insert(document, "</LookLists>", lists.lookLists);
    return document;
}

} // namespace OrbTest
