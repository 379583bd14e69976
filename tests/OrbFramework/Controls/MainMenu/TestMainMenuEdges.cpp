// The menu bar's edges: inserting and naming menus, tables whose labels and menus do not pair, a bar
// or an entry whose skin lacks a required part, and a disabled entry.
#include "OrbFramework/Controls/MainMenu/Support/MenuSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/ComboMenu/LComboMenu.h"
#include "OrbFramework/Controls/MainMenu/LMainMenu.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Skin(const std::string& bar)
{
    // Skin nests the given bar markup inside a 400 by 300 Fixture.Panel named mainControl. Any bar
    // built here must be named mainMenu, because the string tables below are keyed by
    // "Fixture.Panel|mainMenu".
    return MenuSkinDocument("<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"400\" "
                            "YSizeAbs=\"300\"><Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
                            bar + "</SubControl>");
}

// The table ID pairs the panel class with the bar's name. That pairing is how the bar finds these
// labels and menu groups.
std::string Strings(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    return UiStringsDocument(UiStringTable("Fixture.Panel|mainMenu", entries));
}

std::vector<std::string> Names(LMainMenu& bar)
{
    // Names gives the bar's menu names in index order. A slot without a label comes out as an
    // empty string, which the gap cases below depend on.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < bar.GetMenuCount(); ++i)
        names.push_back(bar.GetMenuName(i).ToUTF8().GetData());
    return names;
}

// Label 00 "File" pairs with group CONTEXT_MENU0, whose first item raises NID_OPEN. Label 01
// "Help" pairs with CONTEXT_MENU1 and NID_ABOUT.
const auto kTwoMenus = {std::pair<const char*, const char*>{"MENU_LABEL.00", "File"},
                        {"MENU_LABEL.01", "Help"},
                        {"CONTEXT_MENU0.00.NID_OPEN", "Open"},
                        {"CONTEXT_MENU1.00.NID_ABOUT", "About"}};

TEST(MainMenuEdges, InsertingAtTheFrontShiftsMenusTextsAndNamesAlong)
{
    UiFixture ui;
    ASSERT_TRUE(ui.Start(Skin(MainMenuSubControl()), Strings(kTwoMenus)));
    const RCPtr<LMainMenu> bar = ui.FindAs<LMainMenu>("mainMenu");
    RCPtr<LMenuDescriptor> edit;
    LMenuDescriptor::Create(edit);
    // The one item NID_UNDO lets the loop below tell the inserted menu apart from the two menus
    // the table built.
    edit->InsertItem(0, u"Undo", u"NID_UNDO", true, false);
    // InsertMenu returns the index the menu took, 0 here. Text and name are both "Edit", so the
    // loop can expect text to equal name for every entry.
    EXPECT_EQ(bar->InsertMenu(0, u"Edit", u"Edit", edit), 0);
    EXPECT_EQ(Names(*bar), (std::vector<std::string>{"Edit", "File", "Help"}));
    // These are the first ids per index after the insert. Each descriptor moved along with its
    // name, so index 1 still holds File's NID_OPEN and index 2 Help's NID_ABOUT.
    const char* firstIds[] = {"NID_UNDO", "NID_OPEN", "NID_ABOUT"};
    for (uint32_t i = 0; i < 3; ++i)
    {
        const RCPtr<LComboMenu> menu = bar->GetComboMenu(i);
        EXPECT_EQ(menu->GetText().ToUTF8(), menu->GetName().ToUTF8());
        EXPECT_EQ(std::string(menu->GetMenuDescriptor()->GetNotificationId(0).ToUTF8().GetData()),
                  firstIds[i]);
    }
    // Pump lets layout run before x positions are compared, so the order on screen follows the new
    // index order.
    ui.Pump();
    EXPECT_LT(ui.Find("mainMenu/Edit")->GetX(), ui.Find("mainMenu/File")->GetX());
    EXPECT_LT(ui.Find("mainMenu/File")->GetX(), ui.Find("mainMenu/Help")->GetX());
    // A name the bar has, an index past the menus, a missing neighbour: refused, nothing changes.
    EXPECT_EQ(bar->InsertMenu(0, u"File", u"File", edit), E_INVALIDARG);
    // With three menus, index 4 lies past the end and is refused with E_INVALIDARG, the same as
    // the duplicate name above.
    EXPECT_EQ(bar->InsertMenu(4, u"Tools", u"Tools", edit), E_INVALIDARG);
    EXPECT_EQ(bar->InsertMenuBefore(u"Nothing", u"Tools", u"Tools", edit), E_INVALIDARG);
    EXPECT_EQ(Names(*bar), (std::vector<std::string>{"Edit", "File", "Help"}));
    EXPECT_EQ(bar->GetMenuIndex(u"Help"), 2);
    EXPECT_EQ(bar->GetMenuIndex(u"Nothing"), -1);
}

TEST(MainMenuEdges, LabelsAndMenusThatDoNotPairLeaveTheBarEmptyOrKeepGaps)
{
    // Each case gives the table entries and the names the bar should end up with.
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> entries;
        std::vector<std::string> names;
    };
    // A label count that differs from the group count, two against three, leaves the bar with no
    // menus at all. With labels 00 and 02 against three groups, each group still gets a slot and
    // the missing label 01 gives an empty name. The negative label keeps its place, so two entries
    // against two groups give "File" and an empty slot.
    const Case cases[] = {
        {"two labels, three menus",
         {{"MENU_LABEL.00", "File"},
          {"MENU_LABEL.01", "Help"},
          {"CONTEXT_MENU0.00.NID_A", "A"},
          {"CONTEXT_MENU1.00.NID_B", "B"},
          {"CONTEXT_MENU2.00.NID_C", "C"}},
         {}},
        {"labels 00 and 02 with three menus",
         {{"MENU_LABEL.00", "File"},
          {"MENU_LABEL.02", "Help"},
          {"CONTEXT_MENU0.00.NID_A", "A"},
          {"CONTEXT_MENU1.00.NID_B", "B"},
          {"CONTEXT_MENU2.00.NID_C", "C"}},
         {"File", "", "Help"}},
        {"a negative label number is left out",
         {{"MENU_LABEL.00", "File"},
          {"MENU_LABEL.-5", "Bad"},
          {"CONTEXT_MENU0.00.NID_A", "A"},
          {"CONTEXT_MENU1.00.NID_B", "B"}},
         {"File", ""}},
    };
    for (const Case& c : cases)
    {
        // A fresh fixture for each case, so no bar from an earlier case is left over.
        UiFixture ui;
        // The table is assembled by hand because entries is a vector here and Strings takes an
        // initializer_list. Each text is stored under LCID 0x0009.
        std::string table = "<StringTable ID=\"Fixture.Panel|mainMenu\">";
        for (const auto& [id, text] : c.entries)
            table += std::string("<String ID=\"") + id + "\"><Locale LCID=\"0x0009\">" + text +
                     "</Locale></String>";
        table += "</StringTable>";
        ASSERT_TRUE(ui.Start(Skin(MainMenuSubControl()), UiStringsDocument(table))) << c.what;
        EXPECT_EQ(Names(*ui.FindAs<LMainMenu>("mainMenu")), c.names) << c.what;
    }
}

TEST(MainMenuEdges, ABarWithoutTemplateAndAnEntryWithoutPopupFailCleanly)
{
    UiFixture ui;
    // Neither subcontrol contains another one. The bar has only its skin and no entry to repeat
    // per menu, and lonely is a combo menu with no popup inside it.
    const std::string bar =
        "<SubControl Class=\"Framework.MainMenu\" Name=\"mainMenu\" XSizeAbs=\"400\" YSizeAbs=\"24\">"
        "<Skin Name=\"b\" LookList=\"Menu.Bar\"/></SubControl>"
        "<SubControl Class=\"Framework.ComboMenu\" Name=\"lonely\" YPositionAbs=\"40\" XSizeAbs=\"60\" "
        "YSizeAbs=\"20\"><Skin Name=\"e\" LookList=\"Menu.Entry\"/></SubControl>";
    ASSERT_TRUE(ui.Start(Skin(bar), Strings(kTwoMenus)));
    const RCPtr<LMainMenu> menuBar = ui.FindAs<LMainMenu>("mainMenu");
    // Without that entry the bar builds neither of the two table menus, and AddMenu returns E_FAIL
    // instead of adding one.
    EXPECT_EQ(menuBar->GetMenuCount(), 0u);
    EXPECT_EQ(menuBar->AddMenu(u"File"), E_FAIL);
    const RCPtr<LComboMenu> lonely = ui.FindAs<LComboMenu>("lonely");
    ASSERT_TRUE(lonely);
    EXPECT_FALSE(lonely->GetPopupMenu());
    // With no popup, ShowDropDown reports E_FAIL, and a real click likewise leaves the drop-down
    // closed.
    EXPECT_EQ(lonely->ShowDropDown(true), E_FAIL);
    ui.Click("lonely");
    EXPECT_FALSE(lonely->IsDropDownOpen());
}

TEST(MainMenuEdges, ADisabledEntryShowsItsDisabledLookWhateverThePointerDoes)
{
    UiFixture ui;
    ASSERT_TRUE(ui.Start(Skin(MainMenuSubControl()), Strings(kTwoMenus)));
    const RCPtr<LControl> file = ui.Find("mainMenu/File");
    // The entry is disabled before any pointer input. Look index 3 is then expected both while
    // hovered and after a click, so neither hover nor press replaces it, and the click opens
    // nothing.
    file->SetEnabled(false);
    ui.MoveTo("mainMenu/File");
    EXPECT_EQ(file->GetShownLookIndex(), 3);
    ui.Click("mainMenu/File");
    EXPECT_EQ(file->GetShownLookIndex(), 3);
    EXPECT_FALSE(ui.FindAs<LComboMenu>("mainMenu/File")->IsDropDownOpen());
}

} // namespace
} // namespace OrbTest
