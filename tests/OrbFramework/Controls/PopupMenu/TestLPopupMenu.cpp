// The context menu a right click pops up: placed at the pointer inside the window, states asked of its
// control before it shows, shortcut texts from the control's keys, keys and Escape across its levels,
// the chosen command handed to the control once, and the status text of the item under the pointer.
#include "OrbFramework/ControlBase/VisualPart/VisualPart.h"
#include "OrbFramework/Controls/MainMenu/Support/MenuSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/MenuItem/LMenuListBoxItem.h"
#include "OrbFramework/Controls/PopupMenu/LMenuActivationParam.h"
#include "OrbFramework/Controls/PopupMenu/LPopupMenu.h"
#include "OrbFramework/Controls/StatusBar/LStatusBar.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// The control whose context menu is shown: it records the commands it receives, disables
// "NID_DISABLED" and checks "NID_CHECKED" when asked.
class CommandTarget : public LControl
{
public:
    CommandTarget(LControl* parent, const WString& name) : LControl(parent, name) {}

    // A menu command arrives here with no sender and an LMenuActivationParam as its parameter;
    // only such notifications are recorded and answered with 1, and every other notification goes
    // to the base class.
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override
    {
        // A null notification yields a null parameter, so it falls through to the base class.
        const auto* param =
            notification ? dynamic_cast<const LMenuActivationParam*>(notification->GetParameter().Get())
                         : nullptr;
        if (!sender && param != nullptr)
        {
            received.push_back(WString(notification->GetId()).ToUTF8().GetData());
            // The parameter is kept so a test can read the item index after the menu has closed.
            parameters.push_back(ConstRCPtr<LMenuActivationParam>(param));
            return 1;
        }
        return LControl::ReceiveNotification(sender, notification);
    }
    // The check mark through the menu question itself; everything else through the older command
    // question, as the text box answers for its edit commands.
    int32_t UpdateMenuItem(const IMenuDescription* menu, int32_t index, const WString& id,
                           LMenuItemState& state) override
    {
        // Every call is counted, so the first test can show the control was asked for its states
        // before the menu appeared.
        ++asked;
        if (id == WString(u"NID_CHECKED"))
        {
            state.checked = 1;
            return 0;
        }
        return LControl::UpdateMenuItem(menu, index, id, state);
    }
    // For any id but NID_DISABLED it returns 1 and leaves enabled untouched; only NID_DISABLED is
    // reported as disabled, with a return of 0.
    int32_t IsCommandEnabled(const IMenuDescription*, int32_t, const WString& id, int32_t& enabled) override
    {
        if (id != WString(u"NID_DISABLED"))
            return 1;
        enabled = 0;
        return 0;
    }

    // Ids of the received commands in arrival order, so one choice must leave exactly one entry.
    std::vector<std::string> received;
    // Parallel to received: the parameter of each command.
    std::vector<ConstRCPtr<LMenuActivationParam>> parameters;
    int32_t asked = 0;

protected:
    // The destructor is protected, so a target cannot be deleted directly and lives only through
    // its reference-counted pointers.
    ~CommandTarget() override = default;
};

// Builds the skin XML for a 60 by 30 target at an absolute position, painted with the panel look.
std::string Target(const std::string& name, int x, int y)
{
    return "<SubControl Class=\"Test.Target\" Name=\"" + name + "\" XPositionAbs=\"" + std::to_string(x) +
           "\" YPositionAbs=\"" + std::to_string(y) +
           "\" XSizeAbs=\"60\" YSizeAbs=\"30\"><Skin Name=\"p\" LookList=\"Fixture.Panel\"/></SubControl>";
}

class PopupMenuTest : public UiTest
{
protected:
    void SetUp() override
    {
        // The class is registered before Start, so the skin's Test.Target entries can be created.
        ui.AddClass(u"Test.Target", &CreateFrameworkControl<CommandTarget>);
        ui.SetWindowSize(400, 300);
        // "pad" sits at 20,20, where its menu fits, and "corner" at 330,260, where a menu must be
        // pushed inward; the status bar's label supplies the default status text.
        const std::string skin = MenuSkinDocument(
            "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"400\" YSizeAbs=\"300\">"
            "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
            Target("pad", 20, 20) + Target("corner", 330, 260) +
            UiSubControl("Framework.StatusBar", "status", 200, 200, 120, 20, "Fixture.Back",
                         UiSubControl("Framework.Label", "label1", 0, 0, 120, 20, "Fixture.Panel")) +
            "</SubControl>" + PopupMenuSubControl("contextMenu", 140, true));
        // Keys are CONTEXT_MENU, a two-digit order and an id. The order "02" with id "-" is a
        // separator. "MORE." heads a submenu whose items are listed under CONTEXT_MENU.MORE. Text
        // after "|" is the item's status text, and LHK.NID_COPY gives Copy its key.
        const auto entries = {
            std::pair<const char*, const char*>{"CONTEXT_MENU.00.NID_COPY", "Copy|Copies the selection"},
            {"CONTEXT_MENU.01.NID_DISABLED", "Disabled"},
            {"CONTEXT_MENU.02.-", "-"},
            {"CONTEXT_MENU.03.NID_CHECKED", "Checked"},
            {"CONTEXT_MENU.04.MORE.", "More"},
            {"CONTEXT_MENU.MORE.0.NID_DEEP", "Deep"},
            {"CONTEXT_MENU.MORE.1.NID_DEEPER", "Deeper"},
            {"LHK.NID_COPY", "Ctrl+VKEY_C"}};
        // Both targets get the same entries, and "Ready" is the status label's own text, shown
        // whenever no item has a status text.
        const std::string strings = UiStringsDocument(
            UiStringTable("Fixture.Panel|pad", entries) + UiStringTable("Fixture.Panel|corner", entries) +
            UiStringTable("Framework.StatusBar|label1", {{"LABEL", "Ready"}}));
        ASSERT_TRUE(ui.Start(skin, strings));
        // A right click opens only an installed menu: each target installs the one its table describes.
        for (const char* name : {"pad", "corner"})
        {
            RCPtrArray<IMenuDescription> menus;
            // Each target reads its menu from its string table and must find exactly one, which it
            // then installs.
            TargetAt(name)->GetContextMenuDescriptors(menus);
            ASSERT_EQ(menus.GetCount(), 1u) << name;
            TargetAt(name)->SetContextMenu(menus.GetAt(0));
        }
    }

    RCPtr<CommandTarget> TargetAt(const std::string& path) { return ui.FindAs<CommandTarget>(path); }
    // The popup is a child of its owner, so after the menu closes and is removed, this lookup
    // returns null.
    RCPtr<LPopupMenu> Menu(const std::string& owner) { return ui.FindAs<LPopupMenu>(owner + "/contextMenu"); }
    // Null-safe, so a closed menu counts as not shown.
    bool Shown(const RCPtr<LPopupMenu>& popup) { return popup && popup->IsVisibleInChain(true); }
    std::string RowOf(const std::string& popup, uint32_t item) { return MenuRowPath(ui, popup, item); }
};

TEST_F(PopupMenuTest, ARightClickShowsTheMenuAtThePointerWithItsStatesAndShortcuts)
{
    // The point 30,25 lies inside pad, which spans 20 to 80 across and 20 to 50 down.
    ui.Click(PointI(30, 25), 4);
    const RCPtr<LPopupMenu> menu = Menu("pad");
    ASSERT_TRUE(Shown(menu));
    // The menu fits, so its origin is the pointer itself.
    EXPECT_EQ(ui.OriginOf("pad/contextMenu"), PointI(30, 25));
    EXPECT_GT(TargetAt("pad")->asked, 0);
    // Three rows of 20 and a separator, stacked; the popup is as high as its items.
    EXPECT_EQ(menu->GetHeight(), double(4 * kMenuRowHeight + menu->GetSeparatorRowHeight()));
    // The states the control gave: disabled (look 6, never highlighted), checked (a mark).
    const RCPtr<LMenuListBoxItem> disabled = ui.FindAs<LMenuListBoxItem>(RowOf("pad/contextMenu", 1));
    ASSERT_TRUE(disabled);
    EXPECT_EQ(disabled->GetShownLookIndex(), 6);
    EXPECT_FALSE(menu->IsItemSelectable(1));
    EXPECT_FALSE(menu->IsItemSelectable(2)) << "a separator";
    const RCPtr<LMenuListBoxItem> checked = ui.FindAs<LMenuListBoxItem>(RowOf("pad/contextMenu", 3));
    // The checked state shows on the row's check box, as its look 7.
    EXPECT_EQ(checked->GetCheckBox()->GetShownLookIndex(), 7);
    EXPECT_EQ(ui.FindAs<LMenuListBoxItem>(RowOf("pad/contextMenu", 4))->GetShownLookIndex(), 3)
        << "a submenu head";
    // The shortcut of the control's own key.
    const RCPtr<LMenuListBoxItem> copy = ui.FindAs<LMenuListBoxItem>(RowOf("pad/contextMenu", 0));
    EXPECT_EQ(copy->GetHotKeyLabel()->GetText().ToUTF8(),
              menu->GetMenuDescriptor()->GetItem(0)->mShortcutText.ToUTF8());
    // Without this check, two empty texts would also pass the comparison above.
    EXPECT_FALSE(menu->GetMenuDescriptor()->GetItem(0)->mShortcutText.IsEmpty());
    // The shortcut is painted with the text part of the row's look, so it follows the highlight: a row
    // whose look paints its text otherwise hands that part to its shortcut when it is updated.
    const RCPtr<LLook> rowLook = copy->GetLook(-1);
    ASSERT_TRUE(rowLook);
    const RCPtr<LVisualPart> highlight(
        new LVisualPart(u"highlight", nullptr, 0, nullptr, {4, 4}, 1.0f, nullptr));
    rowLook->SetTextForegroundPart(highlight);
    int32_t rowIndex = -1;
    // Row 0 is updated again after its look changed; rowIndex receives the row's index.
    menu->UpdateRow(0, rowIndex);
    // The row must be the same object, so the hot-key label checked next belongs to the row whose
    // look was changed.
    ASSERT_EQ(ui.FindAs<LMenuListBoxItem>(RowOf("pad/contextMenu", 0)).Get(), copy.Get());
    ASSERT_TRUE(copy->GetHotKeyLabel()->GetLook(-1));
    EXPECT_EQ(copy->GetHotKeyLabel()->GetLook(-1)->GetTextForegroundPart().Get(), highlight.Get());
}

TEST_F(PopupMenuTest, NearTheCornerTheMenuEndsAtTheClientsCorner)
{
    // The click falls inside corner, which spans 330 to 390 across and 260 to 290 down; a menu
    // opened at the pointer would overflow the 400 by 300 client.
    ui.Click(PointI(385, 285), 4);
    const RCPtr<LPopupMenu> menu = Menu("corner");
    ASSERT_TRUE(Shown(menu));
    const PointI origin = ui.OriginOf("corner/contextMenu");
    // The right and bottom edges land exactly on the client's 400 and 300.
    EXPECT_EQ(origin.x + int32_t(menu->GetWidth()), 400);
    EXPECT_EQ(origin.y + int32_t(menu->GetHeight()), 300);
}

TEST_F(PopupMenuTest, KeysSkipWhatCannotBeChosenAndTheCommandReachesTheControlOnce)
{
    ui.Click(PointI(30, 25), 4);
    const RCPtr<LPopupMenu> menu = Menu("pad");
    // From no caret, the first Down lands on item 0.
    ui.Key("VKEY_DOWN");
    EXPECT_EQ(menu->GetCaretIndex(), 0);
    ui.Key("VKEY_DOWN");
    EXPECT_EQ(menu->GetCaretIndex(), 3) << "over the disabled item and the separator";
    // Down reaches More at index 4, and Right opens its submenu.
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_RIGHT");
    // The submenu is a child named "submenu" of the popup that opened it.
    const RCPtr<LPopupMenu> more = ui.FindAs<LPopupMenu>("pad/contextMenu/submenu");
    ASSERT_TRUE(more);
    ASSERT_TRUE(Shown(more));
    EXPECT_EQ(more->GetCaretIndex(), 0);
    EXPECT_TRUE(menu->HasFocus()) << "opening a submenu leaves the focus where it was";
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_RETURN");
    EXPECT_EQ(TargetAt("pad")->received, std::vector<std::string>{"NID_DEEPER"});
    ASSERT_TRUE(TargetAt("pad")->parameters[0]);
    // The index is counted within the submenu, where Deeper is item 1, not within the top menu.
    EXPECT_EQ(TargetAt("pad")->parameters[0]->GetItemIndex(), 1);
    // The chain closes on the pump that follows the choice, not during the key itself.
    ui.Pump();
    EXPECT_FALSE(Menu("pad")) << "the whole chain closes after a choice";
}

TEST_F(PopupMenuTest, EscapeClosesEveryLevelAndAClickChoosesOnce)
{
    ui.Click(PointI(30, 25), 4);
    ui.Key("VKEY_UP");
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_RIGHT");
    // The keys have reached More and opened its submenu, so Escape starts from two open levels.
    ASSERT_TRUE(ui.Find("pad/contextMenu/submenu"));
    ui.Key("VKEY_ESCAPE");
    ui.Pump();
    EXPECT_FALSE(Menu("pad"));
    // Escape chooses nothing.
    EXPECT_TRUE(TargetAt("pad")->received.empty());

    ui.Click(PointI(30, 25), 4);
    ASSERT_TRUE(Shown(Menu("pad")));
    // The menu stays open after the disabled row is clicked, so the next click can still choose
    // Copy.
    ui.Click(RowOf("pad/contextMenu", 1));
    EXPECT_TRUE(TargetAt("pad")->received.empty()) << "a disabled item";
    ui.Click(RowOf("pad/contextMenu", 0));
    EXPECT_EQ(TargetAt("pad")->received, std::vector<std::string>{"NID_COPY"});
    ui.Pump();
    EXPECT_FALSE(Menu("pad"));
}

TEST_F(PopupMenuTest, ThePointerOnAnItemShowsItsStatusTextUntilItLeavesTheItem)
{
    // The status bar is registered with the application, so the menu's status texts reach it.
    ASSERT_EQ(ui.App().SetStatusBar(ui.Find("status")), S_OK);
    const RCPtr<LStatusBar> status = ui.FindAs<LStatusBar>("status");
    ASSERT_TRUE(status && status->GetLabel());
    ui.Click(PointI(30, 25), 4);
    ASSERT_TRUE(Shown(Menu("pad")));
    const struct
    {
        const char* what;
        // How each step moves the pointer and which text the status label must then show.
        int32_t item; // -1: away from the menu
        const char* shown;
    } steps[] = {
        {"on an item with a status text", 0, "Copies the selection"},
        {"on an item without one", 3, "Ready"},
        {"back on the first", 0, "Copies the selection"},
        {"off the menu", -1, "Ready"},
    };
    for (const auto& step : steps)
    {
        // A negative item moves the pointer to a fixed point away from the menu.
        ui.MoveTo(step.item < 0 ? PointI(250, 150)
                                : ui.CenterOf(RowOf("pad/contextMenu", uint32_t(step.item))));
        // The hover change reaches the status bar only after a pump.
        ui.Pump();
        EXPECT_EQ(std::string(status->GetLabel()->GetText().ToUTF8().GetData()), step.shown) << step.what;
    }
}

// A popup whose row template is a hundred million units high, as a skin could give it.
class TallPopupMenuTest : public UiTest
{
protected:
    void SetUp() override
    {
        std::string popup = PopupMenuSubControl("tallMenu", 140, false);
        const std::string rowHeight = "YSizeAbs=\"" + std::to_string(kMenuRowHeight) + "\"";
        // Each search resumes at the spot just replaced, which no longer matches, so every row
        // height in the template is changed once.
        for (size_t at = popup.find(rowHeight); at != std::string::npos; at = popup.find(rowHeight, at))
            popup.replace(at, rowHeight.size(), "YSizeAbs=\"100000000\"");
        ui.SetWindowSize(200, 100);
        ASSERT_TRUE(ui.Start(MenuSkinDocument(
            "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"200\" YSizeAbs=\"100\">"
            "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
            popup + "</SubControl>")));
        menu = ui.FindAs<LPopupMenu>("tallMenu");
        ASSERT_TRUE(menu);
        // The skin's value reaches the popup unchanged.
        ASSERT_EQ(menu->GetRowHeight(), 100000000);
    }

    RCPtr<LPopupMenu> menu;
};

TEST_F(TallPopupMenuTest, TheHeightOfItsItemsStopsAtTheLargestHeight)
{
    // 21 rows of 100,000,000 give 2,100,000,000, which fits in an int32; 22 rows would give
    // 2,200,000,000, past 2,147,483,647, so the height stops at INT32_MAX.
    for (const auto& [count, height] : {std::pair{21u, 2100000000}, {22u, INT32_MAX}, {3000u, INT32_MAX}})
    {
        // Rows are set by count alone, with no menu descriptor.
        menu->SetItemCount(count);
        EXPECT_EQ(menu->GetItemsHeight(), height) << count;
    }
}

// Menu items keep their order: a sort moves no item, so the caret and the anchor stay on theirs.
TEST_F(TallPopupMenuTest, SortingMovesNeitherItemsNorCaretNorAnchor)
{
    menu->SetItemCount(3);
    for (uint32_t i = 0; i < 3; ++i)
        menu->SetItemData(i, LWrapperStringable<WString>::Create(WString::Format(u"%c", char16_t(u'c' - i))));
    // Selecting items 0 to 2 sets both an anchor and a caret to check afterwards.
    menu->SelectItems(0, 2, true);
    const int32_t anchor = menu->GetAnchorIndex();
    const int32_t caret = menu->GetCaretIndex();
    ASSERT_GE(caret, 0);
    EXPECT_EQ(menu->SortItemRange(0, 3), E_NOTIMPL);
    EXPECT_EQ(menu->GetAnchorIndex(), anchor);
    EXPECT_EQ(menu->GetCaretIndex(), caret);
    EXPECT_FALSE(menu->SortItems());
    EXPECT_EQ(menu->GetAnchorIndex(), anchor);
    EXPECT_EQ(menu->GetCaretIndex(), caret);
    // Item 0 still holds "c", so nothing was reordered.
    EXPECT_EQ(menu->GetItemText(0), WString(u"c"));
}

} // namespace
} // namespace OrbTest
