/*
 * Writes the fixture's skin and string-table XML as strings. UiSkinDocument gathers colorizers,
 * parts and looks in three growing strings. Each plain look list adds one colorizer, one part and
 * one look per colour under a single shared name, and that name ties the three together. The
 * result is wrapped around the test's SubControls in one skin. UiSubControl and UiStringTable
 * write the single elements the two document wrappers take. ButtonLookOfColor maps a pixel read
 * back from the window to its look index through the same colour table the looks were made from.
 */
#include "Support/UiFixture/UiSkin.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace OrbTest
{

// The position of a colour is its look index: entry i becomes look "fixtureButton<i>" at index i
// of "Fixture.Button". The colours must stay distinct, or ButtonLookOfColor returns the first
// match.
const uint32_t kButtonLookColors[14] = {
    0xFF3050A0, 0xFF4070C0, 0xFF2040E0, // off: normal, hover, pressed
    0xFF305090, 0xFF4080B0, 0xFF2050D0, // off and focused
    0xFF606060,                         // off and disabled
    0xFFA05030, 0xFFC07040, 0xFFE04020, // on
    0xFF905030, 0xFFB08040, 0xFFD05020, // on and focused
    0xFF807070,                         // on and disabled
};

// Entry i becomes look "fixtureChannel<i>" at index i of "Fixture.Channel".
const uint32_t kChannelColors[3] = {0xFF1E2430, 0xFF50A050, 0xFF404040};

int32_t ButtonLookOfColor(uint32_t argb)
{
    // This is a linear search. Any colour outside the table gives -1, e.g. 0xFFFFFFFF from a pixel
    // of the white text.
    for (int32_t i = 0; i < 14; ++i)
        if (kButtonLookColors[i] == argb)
            return i;
    return -1;
}

namespace
{
std::string Hex(uint32_t color)
{
    char text[16];
    // This writes exactly ten characters, "0x" and eight uppercase hex digits (e.g. 0xFF2A3140),
    // so 16 bytes hold them with the terminator.
    std::snprintf(text, sizeof text, "0x%08X", color);
    return text;
}

std::string Colorizer(const std::string& name, uint32_t color)
{
    return "<Colorizer Name=\"" + name + "\" ColorType=\"SolidFill\" Color=\"" + Hex(color) + "\"/>";
}

std::string Part(const std::string& name, const std::string& colorizer)
{
    // Each part is 4 by 4 and stretched, so one part fills a control of any size with its single
    // colour.
    return "<Part Name=\"" + name + "\" Width=\"4\" Height=\"4\" ResizeType=\"Stretch\" ColorizerName=\"" +
           colorizer + "\"/>";
}

std::string Look(const std::string& name, const std::string& part, bool text)
{
    // Zero offsets make the client part cover the whole control.
    std::string look = "<Look Name=\"" + name + "\"><ClientPart Name=\"" + part +
                       "\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" OffsetBottom=\"0\"/>";
    // The text sits 4 pixels in from the left and right edges, is centred both ways and is drawn
    // with the fixtureWhite part.
    if (text)
        look +=
            "<TextProperties TextLeftRel=\"0\" TextRightRel=\"1\" TextTopRel=\"0\" TextBottomRel=\"1\" "
            "TextLeftAbs=\"4\" TextRightAbs=\"-4\" TextTopAbs=\"0\" TextBottomAbs=\"0\" TextHAlign=\"0.5\" "
            "TextVAlign=\"0.5\" TextForegroundPart=\"fixtureWhite\"/>";
    return look + "</Look>";
}
} // namespace

std::string UiSkinDocument(const std::string& subControls)
{
    std::string colorizers = Colorizer("fixtureWhite", 0xFFFFFFFF) + Colorizer("fixtureInk", 0xFF000000) +
                             Colorizer("fixturePanel", kPanelColor) + Colorizer("fixtureBack", kBackColor) +
                             Colorizer("fixtureTip", kToolTipColor);
    std::string parts = Part("fixtureWhite", "fixtureWhite") + Part("fixturePanel", "fixturePanel") +
                        Part("fixtureBack", "fixtureBack") + Part("fixtureTip", "fixtureTip");
    std::string looks =
        Look("fixturePanel", "fixturePanel", true) + Look("fixtureBack", "fixtureBack", false);
    // The tooltip's text is dark on its light face.
    looks +=
        "<Look Name=\"fixtureTip\"><ClientPart Name=\"fixtureTip\" OffsetLeft=\"0\" OffsetTop=\"0\" "
        "OffsetRight=\"0\" OffsetBottom=\"0\"/><TextProperties TextLeftRel=\"0\" TextRightRel=\"1\" "
        "TextTopRel=\"0\" TextBottomRel=\"1\" TextLeftAbs=\"4\" TextRightAbs=\"-4\" TextTopAbs=\"2\" "
        "TextBottomAbs=\"-2\" TextHAlign=\"0\" TextVAlign=\"0.5\" TextForegroundPart=\"fixtureInk\"/></Look>";
    // The tooltip look names fixtureInk as its text part, so a part of that name has to be among
    // the parts.
    parts += Part("fixtureInk", "fixtureInk");
    // A list of plain looks, one colour each.
    const auto plainList = [&](const std::string& list, const std::string& prefix, const uint32_t* colors,
                               int32_t count, bool text)
    {
        // The lambda appends to colorizers, parts and looks, which it captures by reference, and
        // returns only the LookList element. For example, ("Fixture.Channel", "fixtureChannel",
        // kChannelColors, 3, false) adds fixtureChannel0 to fixtureChannel2 and returns a list of
        // three looks at indexes 0 to 2. The count must not exceed the length of the colour array.
        std::string element = "<LookList Name=\"" + list + "\" NumLooks=\"" + std::to_string(count) + "\">";
        for (int32_t i = 0; i < count; ++i)
        {
            const std::string name = prefix + std::to_string(i);
            colorizers += Colorizer(name, colors[i]);
            parts += Part(name, name);
            looks += Look(name, name, text);
            element += "<Look Name=\"" + name + "\" Index=\"" + std::to_string(i) + "\"/>";
        }
        return element + "</LookList>";
    };
    // Both lists are built before the return statement because their appends must be in
    // colorizers, parts and looks before those strings are joined below.
    const std::string buttonList = plainList("Fixture.Button", "fixtureButton", kButtonLookColors, 14, true);
    const std::string channelList = plainList("Fixture.Channel", "fixtureChannel", kChannelColors, 3, false);
    // The three one-look lists refer to looks written above. The single skin "Default" sets
    // Liberation Sans 9 for all text.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Orb_Skin_Definitions>\n<Application "
           "Name=\"UiFixture\"/>\n"
           "<Colorizers>" +
           colorizers + "</Colorizers>\n<Parts>" + parts + "</Parts>\n<Looks>" + looks +
           "</Looks>\n<LookLists>" + buttonList + channelList +
           "<LookList Name=\"Fixture.Panel\" NumLooks=\"1\"><Look Name=\"fixturePanel\" "
           "Index=\"0\"/></LookList>"
           "<LookList Name=\"Fixture.Back\" NumLooks=\"1\"><Look Name=\"fixtureBack\" "
           "Index=\"0\"/></LookList>"
           "<LookList Name=\"Fixture.ToolTip\" NumLooks=\"1\"><Look Name=\"fixtureTip\" "
           "Index=\"0\"/></LookList>"
           "</LookLists>\n<Skins><Skin Name=\"Default\" FontName=\"Liberation Sans\" FontSize=\"9\" "
           "FontStyle=\"0\">\n" +
           subControls + "\n</Skin></Skins>\n</Orb_Skin_Definitions>\n";
}

std::string UiSubControl(const std::string& className, const std::string& name, int x, int y, int width,
                         int height, const std::string& lookList, const std::string& children)
{
    // Only absolute position and size are written, and the inner Skin element is always named "s".
    // Children go in as given, so nested UiSubControl calls build a control tree.
    return "<SubControl Class=\"" + className + "\" Name=\"" + name + "\" XPositionAbs=\"" +
           std::to_string(x) + "\" YPositionAbs=\"" + std::to_string(y) + "\" XSizeAbs=\"" +
           std::to_string(width) + "\" YSizeAbs=\"" + std::to_string(height) +
           "\"><Skin Name=\"s\" LookList=\"" + lookList + "\"/>" + children + "</SubControl>";
}

std::string UiStringsDocument(const std::string& tables)
{
    // The tables are placed between the header and the closing tag as given.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Orb_StringTable_Definitions>\n"
           "<Application Name=\"UiFixture\"/>\n" +
           tables + "\n</Orb_StringTable_Definitions>\n";
}

std::string UiStringTable(const std::string& tableId,
                          std::initializer_list<std::pair<const char*, const char*>> entries)
{
    // Ids and texts are inserted as written, so they must already be valid XML text.
    std::string table = "<StringTable ID=\"" + tableId + "\">";
    for (const auto& [id, text] : entries)
        table +=
            std::string("<String ID=\"") + id + "\"><Locale LCID=\"0x0009\">" + text + "</Locale></String>";
    return table + "</StringTable>";
}

} // namespace OrbTest
