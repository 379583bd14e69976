// The editor's windows as a person sees them: the File and Help menus open from the menu bar with their
// items, shortcut texts and submenu arrows; every combo box shows its drop-down arrow; the channel panels
// say whose channel they set; the about box shows the product and version. With ORB_SNAPSHOT_DIR set,
// each view is also saved there as a PNG to look at.
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Controls/ComboMenu/LComboMenu.h"
#include "OrbFramework/Controls/TextBox/LTextBox.h"
#include "OrbFramework/Controls/MenuItem/LMenuListBoxItem.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace OrbTest
{
namespace
{

using namespace Orb;

void Snapshot(UiFixture& ui, const std::string& name)
{
    if (const char* folder = std::getenv("ORB_SNAPSHOT_DIR"))
        ui.SavePng(std::string(folder) + "/" + name + ".png");
}

// The menu rows under the pointer's column, top to bottom.
std::vector<RCPtr<LMenuListBoxItem>> Rows(UiFixture& ui, int32_t x, int32_t fromY, int32_t toY)
{
    std::vector<RCPtr<LMenuListBoxItem>> rows;
    for (int32_t y = fromY; y < toY; y += 4)
    {
        PointI local;
        const RCPtr<LControl> hit = ui.RootWindow().HitTest(PointI(x, y), local, false);
        LControl* row = hit.Get();
        while (row && !dynamic_cast<LMenuListBoxItem*>(row))
            row = row->GetParent();
        if (row && (rows.empty() || rows.back().Get() != row))
            rows.emplace_back(dynamic_cast<LMenuListBoxItem*>(row));
    }
    return rows;
}

// Their texts.
std::vector<std::string> RowTexts(UiFixture& ui, int32_t x, int32_t fromY, int32_t toY)
{
    std::vector<std::string> texts;
    for (const RCPtr<LMenuListBoxItem>& row : Rows(ui, x, fromY, toY))
        texts.push_back(row->GetText().ToUTF8().GetData());
    return texts;
}

TEST(EditorWindows, TheFileAndHelpMenusOpenWithTheirItems)
{
    const struct
    {
        const char* name;
        PointI entry;
        const char* firstRow;
        const char* laterRow;
    } menus[] = {{"menu-file", PointI(22, 12), "Send Program", "Open Program"},
                 {"menu-help", PointI(66, 12), "Open User Guide", "About Tavik Rededaze Program Editor"}};
    for (const auto& menu : menus)
    {
        SCOPED_TRACE(menu.name);
        UiFixture ui;
        ASSERT_TRUE(StartEditorWindow(ui));
        Snapshot(ui, "main");
        ui.Click(menu.entry);
        ui.Pump();
        Snapshot(ui, menu.name);
        const auto rows = RowTexts(ui, menu.entry.x + 40, 26, 260);
        ASSERT_FALSE(rows.empty());
        EXPECT_NE(rows.front().find(menu.firstRow), std::string::npos) << rows.front();
        EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                               [&](const std::string& t)
                               { return t.find(menu.laterRow) != std::string::npos; }),
                  rows.end());
    }
}

RCPtr<LMenuListBoxItem> RowWithText(const std::vector<RCPtr<LMenuListBoxItem>>& rows, const char* text)
{
    // The label is the text before "|", blanks at its ends included.
    for (const RCPtr<LMenuListBoxItem>& row : rows)
    {
        std::string label = row->GetText().ToUTF8().GetData();
        label.erase(label.find_last_not_of(' ') + 1);
        if (label == text)
            return row;
    }
    ADD_FAILURE() << "no row \"" << text << "\"";
    return nullptr;
}

// The pixels of the window rectangle that stand out from the control's face (its pixel near the top left
// corner).
int32_t InkPixels(UiFixture& ui, const LControl& row, int32_t left, int32_t top, int32_t width,
                  int32_t height, int32_t threshold = 150)
{
    const PointD origin = row.GetRootPosition();
    const uint32_t face = ui.Pixel(int32_t(origin.x) + 2, int32_t(origin.y) + 2);
    int32_t count = 0;
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x)
        {
            const uint32_t pixel = ui.Pixel(x, y);
            int32_t difference = 0;
            for (int shift : {0, 8, 16})
                difference += std::abs(int32_t((pixel >> shift) & 255) - int32_t((face >> shift) & 255));
            if (difference > threshold)
                ++count;
        }
    return count;
}

// The arrow's place at the row's right end.
int32_t ArrowPixels(UiFixture& ui, const LControl& row)
{
    const PointD origin = row.GetRootPosition();
    return InkPixels(ui, row, int32_t(origin.x + row.GetWidth()) - 18,
                     int32_t(origin.y + row.GetHeight() / 2) - 6, 10, 12);
}

// The part of the row where its shortcut label stands.
int32_t ShortcutPixels(UiFixture& ui, LMenuListBoxItem& row)
{
    const RCPtr<LControl> label = row.GetHotKeyLabel();
    const PointD at = label->GetRootPosition();
    return InkPixels(ui, row, int32_t(at.x), int32_t(row.GetRootPosition().y), int32_t(label->GetWidth()),
                     int32_t(row.GetHeight()));
}

TEST(EditorWindows, TheFileMenuShowsItsShortcutsAndItsSubmenuArrows)
{
    UiFixture ui;
    ASSERT_TRUE(StartEditorWindow(ui));
    ui.Click(PointI(22, 12));
    ui.Pump();
    Snapshot(ui, "menu-file");
    const auto rows = Rows(ui, 62, 26, 260);
    const RCPtr<LMenuListBoxItem> send = RowWithText(rows, "Send Program");
    const RCPtr<LMenuListBoxItem> get = RowWithText(rows, "Get Program");
    const RCPtr<LMenuListBoxItem> open = RowWithText(rows, "Open Program");
    const RCPtr<LMenuListBoxItem> save = RowWithText(rows, "Save Program");
    const RCPtr<LMenuListBoxItem> exit = RowWithText(rows, "Exit");
    ASSERT_TRUE(send && get && open && save && exit);
    ASSERT_TRUE(open->GetHotKeyLabel() && save->GetHotKeyLabel() && exit->GetHotKeyLabel());
    EXPECT_EQ(open->GetHotKeyLabel()->GetText(), WString(u"Ctrl+O"));
    EXPECT_EQ(save->GetHotKeyLabel()->GetText(), WString(u"Ctrl+S"));
    EXPECT_EQ(exit->GetHotKeyLabel()->GetText(), WString());
    // ... and they are drawn inside their rows.
    EXPECT_GT(ShortcutPixels(ui, *open), 20);
    EXPECT_GT(ShortcutPixels(ui, *save), 20);
    EXPECT_EQ(ShortcutPixels(ui, *exit), 0);
    // The two submenu heads end in an arrow; a command row does not.
    EXPECT_GT(ArrowPixels(ui, *send), 4);
    EXPECT_GT(ArrowPixels(ui, *get), 4);
    EXPECT_EQ(ArrowPixels(ui, *exit), 0);

    // Resting on a head opens its submenu; the highlighted head keeps its arrow.
    for (const auto& [head, name, firstRow] :
         {std::tuple{send, "menu-file-send", "Ram"}, std::tuple{get, "menu-file-get", "Program 1"}})
    {
        SCOPED_TRACE(name);
        ui.MoveTo(UiFixture::CenterInWindow(*head));
        ui.Advance(400);
        Snapshot(ui, name);
        EXPECT_GT(ArrowPixels(ui, *head), 4);
        const PointD origin = head->GetRootPosition();
        const auto submenu = RowTexts(ui, int32_t(origin.x + head->GetWidth()) + 40, int32_t(origin.y) + 4,
                                      int32_t(origin.y) + 140);
        ASSERT_FALSE(submenu.empty());
        EXPECT_EQ(submenu.front().substr(0, submenu.front().find_last_not_of(' ') + 1), firstRow);
    }
}

void CollectComboBoxes(const RCPtr<LControl>& control, std::vector<RCPtr<LComboBox>>& found)
{
    if (const RCPtr<LComboBox> combo = DynamicCast<LComboBox>(control))
        found.push_back(combo);
    for (uint32_t i = 0; i < control->GetChildCount(); ++i)
        CollectComboBoxes(control->GetChildren().GetAt(i), found);
}

TEST(EditorWindows, EveryComboBoxShowsItsArrowBesideItsLongestItem)
{
    UiFixture ui;
    ASSERT_TRUE(StartEditorWindow(ui));
    std::vector<RCPtr<LComboBox>> combos;
    CollectComboBoxes(ui.Root(), combos);
    // Two channels, sixteen pads' CC types, four note-repeat choices.
    ASSERT_EQ(combos.size(), 22u);
    for (const RCPtr<LComboBox>& combo : combos)
    {
        SCOPED_TRACE(combo->GetParent()->GetName().ToUTF8().GetData() + std::string("/") +
                     combo->GetName().ToUTF8().GetData());
        ASSERT_GT(combo->GetItemCount(), 0u);
        uint32_t longest = 0;
        for (uint32_t i = 1; i < combo->GetItemCount(); ++i)
            if (combo->GetListBox()->GetItemText(i).GetLength() >
                combo->GetListBox()->GetItemText(longest).GetLength())
                longest = i;
        combo->SetSelectedIndex(int32_t(longest));
        const PointD origin = combo->GetRootPosition();
        const int32_t right = int32_t(origin.x + combo->GetWidth());
        const int32_t middle = int32_t(origin.y + combo->GetHeight() / 2);
        EXPECT_GT(InkPixels(ui, *combo, right - 20, middle - 4, 12, 8, 60), 4) << "no arrow";
        // Between the text and the arrow the face stays clear.
        EXPECT_EQ(InkPixels(ui, *combo, right - 25, int32_t(origin.y), 5, int32_t(combo->GetHeight()), 60), 0)
            << "the text runs into the arrow";
        // ... and the text itself shows.
        EXPECT_GT(
            InkPixels(ui, *combo, int32_t(origin.x) + 6, int32_t(origin.y), 20, int32_t(combo->GetHeight())),
            10);
    }
    Snapshot(ui, "combo-longest");

    // A click on the arrow opens the list.
    const RCPtr<LComboBox> channel = ui.FindAs<LComboBox>("viewDevice/padCommType/midiChannelComboBox");
    ASSERT_TRUE(channel);
    const PointD origin = channel->GetRootPosition();
    ui.Click(
        PointI(int32_t(origin.x + channel->GetWidth()) - 14, int32_t(origin.y + channel->GetHeight() / 2)));
    ui.Pump();
    EXPECT_TRUE(channel->IsDropDownOpen());
    Snapshot(ui, "combo-open");
}

TEST(EditorWindows, EachChannelPanelIsHeadedByWhatItServes)
{
    UiFixture ui;
    ASSERT_TRUE(StartEditorWindow(ui));
    for (const auto& [heading, panel, text] :
         {std::tuple{"viewDevice/padChannelHeading", "viewDevice/padCommType", u"PADS"},
          std::tuple{"viewDevice/knobChannelHeading", "viewDevice/knobCommType", u"KNOBS"}})
    {
        SCOPED_TRACE(panel);
        const RCPtr<LControl> label = ui.Find(heading);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetText(), WString(text));
        // On the panel's line, right before it.
        const PointI at = ui.OriginOf(heading);
        const PointI panelAt = ui.OriginOf(panel);
        EXPECT_EQ(at.y, panelAt.y);
        EXPECT_LE(at.x + int32_t(label->GetWidth()), panelAt.x);
        EXPECT_GE(at.x + int32_t(label->GetWidth()), panelAt.x - 16);
    }
}

TEST(EditorWindows, TheAboutBoxShowsProductVersionAndNotice)
{
    AppServicesTest::TestApplication app;
    app.SetString(u"APP_VERSION", u"Version:");
    UiFixture ui;
    AddPanelClasses(ui);
    ui.SetWindowSize(500, 200);
    ui.SetResourceFolderPrefix(u"::");
    ASSERT_TRUE(
        ui.Start(ReadEditorResource("AppSkins.xml"), ReadEditorResource("AppStrings.xml"), u"dialogAbout"));
    Snapshot(ui, "about");
    EXPECT_EQ(ui.Find("labelProduct")->GetText(),
              WString(u"Corvane Tavik Rededaze Program Editor Version: 1.0.2"));
    EXPECT_EQ(ui.Find("labelCopyright")->GetText(), WString(u"Copyright (C) Corvane. All rights reserved."));
    EXPECT_EQ(ui.Root()->GetWidth(), 500);
    EXPECT_EQ(ui.Root()->GetHeight(), 200);
}

// The pixels of a text box that stand out from its face (taken at its left edge, where no text is).
int32_t StandingOut(UiFixture& ui, const LTextBox& box)
{
    const PointD origin = box.GetRootPosition();
    return InkPixels(ui, box, int32_t(origin.x), int32_t(origin.y), int32_t(box.GetWidth()),
                     int32_t(box.GetHeight()));
}

TEST(EditorWindows, ANumberFieldReachedWithTabShowsItsTextSelectedAndTypingReplacesIt)
{
    UiFixture ui;
    ASSERT_TRUE(StartEditorWindow(ui));
    const RCPtr<LTextBox> pc =
        ui.FindAs<LTextBox>("viewDevice/padBank1/pad1/programChangeNumericUpDown/textBox");
    const RCPtr<LTextBox> cc = ui.FindAs<LTextBox>("viewDevice/padBank1/pad1/ccNumericUpDown/textBox");
    ASSERT_TRUE(pc && cc);
    ui.Click(UiFixture::CenterInWindow(*cc));
    ASSERT_TRUE(cc->HasFocus());
    ui.Pump();
    const int32_t unselected = StandingOut(ui, *cc);
    const int32_t length = cc->GetTextLength();
    ASSERT_GT(length, 0);
    // From the field before it, Tab moves on (past its arrows) to this field.
    ui.Click(UiFixture::CenterInWindow(*pc));
    for (int i = 0; i < 4 && !cc->HasFocus(); ++i)
        ui.Key("VKEY_TAB");
    ASSERT_TRUE(cc->HasFocus());
    EXPECT_EQ(cc->GetSelectionStart(), 0);
    EXPECT_EQ(cc->GetSelectionLength(), length);
    ui.Pump();
    Snapshot(ui, "field-selected");
    // The selection is drawn: it stands out from the field over the selected characters.
    const RectD selection = cc->GetRangeRect(0, length - 1);
    EXPECT_GT(StandingOut(ui, *cc) - unselected, int32_t(selection.width * selection.height / 2));
    ui.Type(u"9");
    EXPECT_EQ(cc->GetText(), WString(u"9"));
}

TEST(EditorWindows, EscapeClosesTheMenuAndTheFieldHasTheKeyboardAgain)
{
    UiFixture ui;
    ASSERT_TRUE(StartEditorWindow(ui));
    const RCPtr<LTextBox> cc = ui.FindAs<LTextBox>("viewDevice/padBank1/pad1/ccNumericUpDown/textBox");
    ASSERT_TRUE(cc);
    ui.Click(UiFixture::CenterInWindow(*cc));
    ASSERT_TRUE(cc->HasFocus());
    ui.Click(PointI(22, 12));
    ui.Pump();
    const RCPtr<LComboMenu> file = ui.FindAs<LComboMenu>("mainMenu/File");
    ASSERT_TRUE(file && file->IsDropDownOpen());
    ui.Key("VKEY_ESCAPE");
    ui.Pump();
    EXPECT_FALSE(file->IsDropDownOpen());
    EXPECT_TRUE(cc->HasFocus());
}

// A right click opens a menu only where the control installed one: the number field's edit menu opens,
// the empty part of the menu bar (right of "Help") opens nothing, although the bar's own string table
// describes the File and Help menus.
TEST(EditorWindows, ARightClickOpensOnlyAMenuTheControlInstalled)
{
    UiFixture ui;
    ASSERT_TRUE(StartEditorWindow(ui));
    const RCPtr<LTextBox> cc = ui.FindAs<LTextBox>("viewDevice/padBank1/pad1/ccNumericUpDown/textBox");
    ASSERT_TRUE(cc);
    struct Case
    {
        const char* owner;
        PointI at;
        bool opens;
    };
    const Case cases[] = {{"mainMenu", PointI(700, 12), false},
                          {"viewDevice/padBank1/pad1/ccNumericUpDown/textBox", UiFixture::CenterInWindow(*cc), true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.owner);
        const RCPtr<LControl> owner = ui.Find(c.owner);
        ASSERT_TRUE(owner);
        PointI local;
        ASSERT_EQ(ui.RootWindow().HitTest(c.at, local, false).Get(), owner.Get()) << "the click lands on it";
        ui.Click(c.at, 4);
        ui.Pump();
        const RCPtr<LPopupMenu> popup = ui.FindAs<LPopupMenu>(std::string(c.owner) + "/contextMenu");
        if (!c.opens)
        {
            EXPECT_FALSE(popup && popup->IsVisibleInChain(true));
            const RCPtr<LComboMenu> file = ui.FindAs<LComboMenu>("mainMenu/File");
            ASSERT_TRUE(file);
            EXPECT_FALSE(file->IsDropDownOpen());
            continue;
        }
        ASSERT_TRUE(popup && popup->IsVisibleInChain(true));
        // The popup shows its own copy of the edit menu the field installed.
        const RCPtr<IMenuDescription> installed = owner->GetContextMenu();
        ASSERT_TRUE(installed && popup->GetMenuDescriptor());
        const auto ids = [](const IMenuDescription& menu)
        {
            std::vector<std::string> list;
            for (uint32_t i = 0; i < menu.GetItemCount(); ++i)
                list.push_back(menu.GetNotificationId(i).ToUTF8().GetData());
            return list;
        };
        EXPECT_EQ(ids(*popup->GetMenuDescriptor()), ids(*installed));
        EXPECT_FALSE(ids(*installed).empty());
        ui.Key("VKEY_ESCAPE");
        ui.Pump();
    }
}

TEST(EditorWindows, TheKnobPicturesHaveNoCapToTurn)
{
    UiFixture ui;
    ASSERT_TRUE(StartEditorWindow(ui));
    for (int i = 1; i <= 8; ++i)
    {
        const std::string knob = "viewDevice/knobBank1/knob" + std::to_string(i);
        SCOPED_TRACE(knob);
        const RCPtr<LControl> picture = ui.Find(knob + "/knobCap");
        ASSERT_TRUE(picture);
        // The middle shows the knob bank's face, as beside the picture: there is nothing to take hold of.
        const PointI middle = UiFixture::CenterInWindow(*picture);
        const PointD origin = picture->GetRootPosition();
        EXPECT_EQ(ui.Pixel(middle.x, middle.y), ui.Pixel(int32_t(origin.x) - 4, middle.y));
        // ... while the picture itself shows: its sweep from LO to HI.
        EXPECT_GT(InkPixels(ui, *picture, int32_t(origin.x), int32_t(origin.y), int32_t(picture->GetWidth()),
                            int32_t(picture->GetHeight()), 60),
                  40);
    }
}

} // namespace
} // namespace OrbTest
