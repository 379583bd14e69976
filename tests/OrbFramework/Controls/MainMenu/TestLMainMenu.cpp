// The menu bar built from its string table, driven as a person would: the File menu opened, "Send
// Program" > "Program 2" reached by keys and by the pointer, and the command arriving once at the root
// window's next pump.
#include "OrbFramework/Controls/MainMenu/Support/MenuSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Controls/ComboMenu/LComboMenu.h"
#include "OrbFramework/Controls/MainMenu/LMainMenu.h"
#include "OrbFramework/Controls/PopupMenu/LMenuActivationParam.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// This is the command of the third item of the Send Program submenu, the one the key and pointer
// tests reach.
const char* const kSend2 = "NID_MENU_FILE_SEND_PRESET2_TO_DEVICE";

std::string BarSkin()
{
    // A 400 by 300 main control with the menu bar across its top.
    return MenuSkinDocument("<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"400\" "
                            "YSizeAbs=\"300\"><Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
                            MainMenuSubControl() + "</SubControl>");
}

// The application's menu bar table, stored in another order than its ids sort.
std::string BarStrings()
{
    // MENU_LABEL entries name the bar menus by index. CONTEXT_MENUn.nn entries are item nn of menu
    // n under a command id, and "-" makes a separator. An entry that names a head after the menu
    // number is a submenu item of that head. The File menu comes out with seven items, its first
    // item holds three and its second holds two, so items follow their index and not the order of
    // the table.
    return UiStringsDocument(UiStringTable(
        "Fixture.Panel|mainMenu",
        {{"MENU_LABEL.00", "File"},
         {"MENU_LABEL.01", "Help"},
         {"CONTEXT_MENU1.01.NID_MENU_HELP_ABOUT_REQ", "About | About the editor"},
         {"CONTEXT_MENU0.01.MENU_FILE_GET_PRESET_TO_DEVICE.",
          "Get Program | Get Program from the controller"},
         {"CONTEXT_MENU0.00.MENU_FILE_SEND_PRESET_TO_DEVICE.", "Send Program | Send this program"},
         {"CONTEXT_MENU0.02.-", "-"},
         {"CONTEXT_MENU0.03.NID_MENU_FILE_LOAD_PRESET_FROM_FILE", "Open Program | Open Program from disk."},
         {"CONTEXT_MENU0.04.NID_MENU_FILE_SAVE_PRESET_TO_FILE", "Save Program | Save Program to disk"},
         {"CONTEXT_MENU0.05.-", "-"},
         {"CONTEXT_MENU0.06.NID_MENU_FILE_EXIT_REQ", "Exit|Exit the editor"},
         {"CONTEXT_MENU0.MENU_FILE_GET_PRESET_TO_DEVICE.0.NID_MENU_FILE_GET_PRESET1_TO_DEVICE", "Program 1"},
         {"CONTEXT_MENU0.MENU_FILE_GET_PRESET_TO_DEVICE.1.NID_MENU_FILE_GET_PRESET2_TO_DEVICE", "Program 2"},
         {"CONTEXT_MENU0.MENU_FILE_SEND_PRESET_TO_DEVICE.0.NID_MENU_FILE_SEND_PRESET0_TO_DEVICE", "Ram"},
         {"CONTEXT_MENU0.MENU_FILE_SEND_PRESET_TO_DEVICE.1.NID_MENU_FILE_SEND_PRESET1_TO_DEVICE",
          "Program 1"},
         {"CONTEXT_MENU0.MENU_FILE_SEND_PRESET_TO_DEVICE.2.NID_MENU_FILE_SEND_PRESET2_TO_DEVICE",
          "Program 2"},
         {"CONTEXT_MENU1.00.NID_MENU_HELP_OPEN_USERGUIDE_REQ", "Open User Guide | Open User Guide"}}));
}

class MainMenuTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(400, 300);
        ASSERT_TRUE(ui.Start(BarSkin(), BarStrings()));
        // The recorder watches four command ids on the root window, so a test can count what
        // arrived and in which order.
        commands = RCPtr<UiNotificationRecorder>(new UiNotificationRecorder());
        for (const char16_t* id :
             {u"NID_MENU_FILE_SEND_PRESET2_TO_DEVICE", u"NID_MENU_FILE_SEND_PRESET1_TO_DEVICE",
              u"NID_MENU_FILE_GET_PRESET2_TO_DEVICE", u"NID_MENU_FILE_EXIT_REQ"})
            commands->Watch(&ui.RootWindow(), id);
    }

    // The File entry owns its "popupMenu", and an opened submenu is a child of it named "submenu".
    RCPtr<LPopupMenu> FilePopup() { return ui.FindAs<LPopupMenu>("mainMenu/File/popupMenu"); }
    RCPtr<LPopupMenu> Submenu() { return ui.FindAs<LPopupMenu>("mainMenu/File/popupMenu/submenu"); }
    // A popup counts as shown only when it exists and it and every parent are visible.
    bool Shown(const RCPtr<LPopupMenu>& popup) { return popup && popup->IsVisibleInChain(true); }
    std::string RowOf(const std::string& popup, uint32_t item) { return MenuRowPath(ui, popup, item); }

    RCPtr<UiNotificationRecorder> commands;
};

TEST_F(MainMenuTest, TheBarShowsItsLabelledMenusWithTheTablesItems)
{
    const RCPtr<LMainMenu> bar = ui.FindAs<LMainMenu>("mainMenu");
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuName(0).ToUTF8(), WString(u"File").ToUTF8());
    EXPECT_EQ(bar->GetMenuName(1).ToUTF8(), WString(u"Help").ToUTF8());
    // The bar's "templateMenu" is used to make the entries and is not left in the tree.
    EXPECT_FALSE(ui.Find("mainMenu/templateMenu"));
    // "Help" stands right of "File".
    EXPECT_GE(ui.Find("mainMenu/Help")->GetX(),
              ui.Find("mainMenu/File")->GetX() + ui.Find("mainMenu/File")->GetWidth());
    const RCPtr<LMenuDescriptor> file = ui.FindAs<LComboMenu>("mainMenu/File")->GetMenuDescriptor();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->GetItemCount(), 7u);
    EXPECT_EQ(file->GetItem(0)->GetItemCount(), 3u);
    EXPECT_EQ(file->GetItem(1)->GetItemCount(), 2u);
    EXPECT_EQ(ui.FindAs<LComboMenu>("mainMenu/Help")->GetMenuDescriptor()->GetItemCount(), 2u);
}

TEST_F(MainMenuTest, KeysWalkToSendProgramTwoAndTheCommandArrivesOnceAtTheNextPump)
{
    ui.Click("mainMenu/File");
    ASSERT_TRUE(Shown(FilePopup()));
    ui.Key("VKEY_DOWN");
    // The first Down puts the caret on item 0, the Send Program head, and Right opens its submenu
    // with the caret on its first item.
    EXPECT_EQ(FilePopup()->GetCaretIndex(), 0);
    ui.Key("VKEY_RIGHT");
    ASSERT_TRUE(Shown(Submenu()));
    EXPECT_EQ(Submenu()->GetCaretIndex(), 0);
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_DOWN");
    EXPECT_EQ(Submenu()->GetCaretIndex(), 2);
    // Left closes the submenu.
    ui.Key("VKEY_LEFT");
    ui.Pump();
    EXPECT_FALSE(Shown(Submenu()));
    // Enter on the head opens it too, and the menu stays open.
    ui.Key("VKEY_RETURN");
    ASSERT_TRUE(Shown(FilePopup()));
    ASSERT_TRUE(Shown(Submenu()));
    EXPECT_EQ(Submenu()->GetCaretIndex(), 0);
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_RETURN");
    // Return on Program 2 does not send the command at once; it arrives only after the pumps that
    // follow.
    EXPECT_EQ(commands->Count(kSend2), 0u) << "delivered at the next pump, not at once";
    ui.Pump();
    ui.Pump();
    ASSERT_EQ(commands->Ids(), std::vector<std::string>{kSend2});
    // The notification carries the chosen item as an LMenuActivationParam: index 2 in the
    // three-item Send submenu.
    const auto* param = dynamic_cast<const LMenuActivationParam*>(commands->GetEntries()[0].parameter.Get());
    ASSERT_TRUE(param);
    EXPECT_EQ(param->GetItemIndex(), 2);
    EXPECT_EQ(param->GetMenu()->GetItemCount(), 3u);
    EXPECT_FALSE(Shown(FilePopup()));
}

TEST_F(MainMenuTest, EscapeClosesTheOpenSubmenuThenTheMenu)
{
    // The first pass opens only the menu and the second opens the submenu too; each pass must end
    // with everything closed so the next Click opens the menu again.
    for (const bool withSubmenu : {false, true})
    {
        SCOPED_TRACE(withSubmenu ? "submenu open" : "menu open");
        ui.Click("mainMenu/File");
        ASSERT_TRUE(Shown(FilePopup()));
        if (withSubmenu)
        {
            ui.Key("VKEY_DOWN");
            ui.Key("VKEY_RIGHT");
            ASSERT_TRUE(Shown(Submenu()));
            ui.Key("VKEY_ESCAPE");
            ui.Pump();
            EXPECT_FALSE(Shown(Submenu()));
            ASSERT_TRUE(Shown(FilePopup())) << "one level at a time";
        }
        ui.Key("VKEY_ESCAPE");
        ui.Pump();
        EXPECT_FALSE(Shown(FilePopup()));
        // The File entry must no longer show look 2 once its menu is closed.
        EXPECT_NE(ui.Find("mainMenu/File")->GetShownLookIndex(), 2);
        // Closed, the next Escape changes nothing and no command ran.
        ui.Key("VKEY_ESCAPE");
        ui.Pump();
        EXPECT_FALSE(Shown(FilePopup()));
        EXPECT_TRUE(commands->Ids().empty());
    }
}

TEST_F(MainMenuTest, ThePointerWalksToSendProgramTwoAndTheHeadKeepsTheMenuOpen)
{
    ui.Click("mainMenu/File");
    ASSERT_TRUE(Shown(FilePopup()));
    // Choosing the head opens its submenu and leaves both open.
    ui.Click(RowOf("mainMenu/File/popupMenu", 0));
    ui.Pump();
    ASSERT_TRUE(Shown(FilePopup()));
    ASSERT_TRUE(Shown(Submenu()));
    ui.Click(RowOf("mainMenu/File/popupMenu/submenu", 2));
    ui.Pump();
    ui.Pump();
    EXPECT_EQ(commands->Ids(), std::vector<std::string>{kSend2});
    EXPECT_FALSE(Shown(FilePopup()));
    // After the click the pointer rests on the submenu row, so the bar entry goes back to look 0.
    EXPECT_EQ(ui.Find("mainMenu/File")->GetShownLookIndex(), 0) << "the pointer is no longer over the entry";
}

TEST_F(MainMenuTest, RestingOnAHeadOpensItsSubmenuAfterAQuarterSecond)
{
    ui.Click("mainMenu/File");
    ui.MoveTo(RowOf("mainMenu/File/popupMenu", 1));
    // Item 1 is the Get Program head: 200 ms of resting is not enough, and 300 ms in all opens its
    // two-item submenu.
    ui.Advance(200);
    EXPECT_FALSE(Shown(Submenu()));
    ui.Advance(100);
    ASSERT_TRUE(Shown(Submenu()));
    EXPECT_EQ(Submenu()->GetMenuDescriptor()->GetItemCount(), 2u);
    ui.MoveTo(RowOf("mainMenu/File/popupMenu/submenu", 1));
    // Resting 400 ms on a submenu row must not close the submenu it belongs to.
    ui.Advance(400);
    EXPECT_TRUE(Shown(Submenu())) << "moving into the submenu keeps it open";
    ui.Click(RowOf("mainMenu/File/popupMenu/submenu", 1));
    ui.Pump();
    ui.Pump();
    EXPECT_EQ(commands->Count("NID_MENU_FILE_GET_PRESET2_TO_DEVICE"), 1u);
}

TEST_F(MainMenuTest, AnOpenMenuFollowsThePointerAlongTheBar)
{
    // While no menu is open, moving over Help opens nothing.
    ui.MoveTo("mainMenu/Help");
    EXPECT_FALSE(Shown(ui.FindAs<LPopupMenu>("mainMenu/Help/popupMenu")));
    ui.Click("mainMenu/File");
    // Once File is open, moving over Help switches to Help's popup and gives the Help entry look
    // 2.
    ui.MoveTo("mainMenu/Help");
    EXPECT_FALSE(Shown(FilePopup()));
    EXPECT_TRUE(Shown(ui.FindAs<LPopupMenu>("mainMenu/Help/popupMenu")));
    EXPECT_EQ(ui.Find("mainMenu/Help")->GetShownLookIndex(), 2);
    EXPECT_EQ(ui.Find("mainMenu/File")->GetShownLookIndex(), 0);
}

TEST_F(MainMenuTest, ASnapshotOfTheFileMenuWithItsSendSubmenu)
{
    ui.Click("mainMenu/File");
    // Down, Right and Down open the Send submenu and move its highlight to item 1, the row sampled
    // below.
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_RIGHT");
    ui.Key("VKEY_DOWN");
    ASSERT_TRUE(Shown(Submenu()));
    const std::string path = ::testing::TempDir() + "menu_with_submenu.png";
    ASSERT_TRUE(ui.SavePng(path));
    // The highlighted row of the submenu shows the highlight look.
    const PointI row = ui.CenterOf(RowOf("mainMenu/File/popupMenu/submenu", 1));
    // The sample point lies 70 pixels left of the row's centre and 8 below it, still inside the
    // 20-pixel row, and its colour must map back to look 7, the first highlighted look.
    EXPECT_EQ(MenuRowLookOfColor(ui.Pixel(row.x - 70, row.y + 8)), 7);
    // The submenu stands right beside its parent, level with its head.
    EXPECT_EQ(ui.OriginOf("mainMenu/File/popupMenu/submenu"),
              PointI(ui.OriginOf("mainMenu/File/popupMenu").x + int32_t(FilePopup()->GetWidth()),
                     ui.OriginOf(RowOf("mainMenu/File/popupMenu", 0)).y));
}

} // namespace
} // namespace OrbTest
