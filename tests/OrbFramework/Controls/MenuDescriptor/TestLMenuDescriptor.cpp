// Menu descriptors: the menu-table grammar, the submenus it builds (and refuses to build for ever), the
// item state, deep copies, and the parent links that do not keep a tree alive.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Utf8(const WString& text)
{
    // Converts to UTF-8 for comparison with narrow expectations.
    return text.ToUTF8().GetData();
}

// "label=ID" per plain item, "-" per separator, "label>{...}" per submenu.
std::string Describe(const LMenuDescriptor& menu)
{
    std::string text;
    for (uint32_t i = 0; i < menu.GetItemCount(); ++i)
    {
        // Describe takes *item as an LMenuDescriptor, so an item descriptor is itself a menu and
        // can hold a submenu.
        const RCPtr<LMenuItemDescriptor> item = menu.GetItem(i);
        if (!text.empty())
            text += ",";
        // A separator prints as "-" whatever its label. Any other item with children prints its
        // label and its nested items in braces, and a childless item prints label=id.
        if (item->mSeparator)
            text += "-";
        else if (item->GetItemCount() > 0)
            text += Utf8(item->mLabel) + ">{" + Describe(*item) + "}";
        else
            text += Utf8(item->mLabel) + "=" + Utf8(item->mNotificationId);
    }
    return text;
}

RCPtr<LMenuDescriptor> Build(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries)
{
    // Build turns the pairs into MenuItemTexts in list order and hands them to CreateFromItems.
    // The grammar the cases show runs as follows. "NN.ID" puts an item raising ID at position NN.
    // "NN.-" puts a separator there. "NN.NAME." puts a submenu head there. "NAME.N.ID" gives the
    // entries of submenu NAME.
    MenuItemTexts items;
    for (const auto& [key, text] : entries)
        items.emplace_back(WString(key), WString(text));
    RCPtr<LMenuDescriptor> menu;
    LMenuDescriptor::CreateFromItems(menu, items);
    return menu;
}

TEST(MenuDescriptor, TheTableGrammarBuildsTheseMenus)
{
    struct Case
    {
        const char* what;
        RCPtr<LMenuDescriptor> menu;
        std::string expected;
    };
    // For reading the cases: positions 00, 01, 03, 04 stop at the missing 02, so C and D are
    // dropped. When "0" and "00" collide, the entry listed first wins. In the "10 sorts before 2"
    // case the result lists positions 0 to 9 in order, and entry 10 is not in it. A head with no
    // entries is dropped without ending the list, so X at 01 is still read. "S.0" has no id, so
    // its item's id is empty. A head that would rebuild a submenu already being built, itself or
    // one further up, is left out, so those builds end. Keys with an empty name or no point are
    // ignored.
    const Case cases[] = {
        {"a gap ends the list",
         Build({{u"00.NID_A", u"A"}, {u"01.NID_B", u"B"}, {u"03.NID_C", u"C"}, {u"04.NID_D", u"D"}}),
         "A=NID_A,B=NID_B"},
        {"0 and 00 are one position", Build({{u"0.NID_A", u"first"}, {u"00.NID_B", u"second"}}),
         "first=NID_A"},
        {"10 sorts before 2",
         Build({{u"0.NID_0", u"0"},
                {u"1.NID_1", u"1"},
                {u"10.NID_10", u"10"},
                {u"2.NID_2", u"2"},
                {u"3.NID_3", u"3"},
                {u"4.NID_4", u"4"},
                {u"5.NID_5", u"5"},
                {u"6.NID_6", u"6"},
                {u"7.NID_7", u"7"},
                {u"8.NID_8", u"8"},
                {u"9.NID_9", u"9"}}),
         "0=NID_0,1=NID_1,2=NID_2,3=NID_3,4=NID_4,5=NID_5,6=NID_6,7=NID_7,8=NID_8,9=NID_9"},
        {"a dash is a separator", Build({{u"00.NID_A", u"A"}, {u"01.-", u"whatever"}, {u"02.NID_B", u"B"}}),
         "A=NID_A,-,B=NID_B"},
        {"a head without entries adds nothing", Build({{u"00.SUB.", u"Sub"}, {u"01.NID_X", u"X"}}),
         "X=NID_X"},
        {"a submenu entry without key", Build({{u"00.S.", u"S"}, {u"S.0", u"empty"}}), "S>{empty=}"},
        {"nested submenus",
         Build({{u"00.A.", u"A"}, {u"A.0.B.", u"B"}, {u"A.1.NID_1", u"one"}, {u"B.0.NID_2", u"two"}}),
         "A>{B>{two=NID_2},one=NID_1}"},
        {"a submenu naming itself",
         Build({{u"00.LOOP.", u"Loop"}, {u"LOOP.0.LOOP.", u"Again"}, {u"LOOP.1.NID_X", u"X"}}),
         "Loop>{X=NID_X}"},
        {"submenus naming each other",
         Build({{u"00.A.", u"A"}, {u"A.0.B.", u"B"}, {u"B.0.A.", u"back"}, {u"B.1.NID_Y", u"Y"}}),
         "A>{B>{Y=NID_Y}}"},
        {"keys the grammar does not know",
         Build({{u".0.NID_X", u"no name"}, {u"NOPOINT", u"no point"}, {u"00.NID_A", u"A"}, {u"x", u""}}),
         "A=NID_A"},
        {"an empty table", Build({}), ""},
    };
    for (const Case& c : cases)
    {
        // CreateFromItems yields a menu even for an empty table or one with no usable key. Only
        // its item list is empty.
        ASSERT_TRUE(c.menu) << c.what;
        EXPECT_EQ(Describe(*c.menu), c.expected) << c.what;
    }
}

TEST(MenuDescriptor, LabelAndStatusTextSplitAtTheFirstBarAndKeepTheirSpaces)
{
    // The label and status text split at the first bar only, and the spaces on both sides are
    // kept. "Open | Open it." gives "Open " and " Open it.", "a|b|c" gives "a" and "b|c", and text
    // with no bar leaves the status empty.
    const RCPtr<LMenuDescriptor> menu = Build({{u"00.NID_A", u"Open | Open it."},
                                               {u"01.NID_B", u"Plain"},
                                               {u"02.NID_C", u"a|b|c"},
                                               {u"03.S.", u"Sub | More"},
                                               {u"S.0.NID_D", u"D"}});
    struct Case
    {
        uint32_t index;
        const char16_t* label;
        const char16_t* status;
    };
    for (const Case& c : {Case{0, u"Open ", u" Open it."}, Case{1, u"Plain", u""}, Case{2, u"a", u"b|c"},
                          Case{3, u"Sub ", u" More"}})
    {
        const RCPtr<LMenuItemDescriptor> item = menu->GetItem(c.index);
        EXPECT_EQ(Utf8(item->mLabel), Utf8(c.label));
        EXPECT_EQ(Utf8(item->mStatusText), Utf8(c.status));
        // Every item built from a table starts enabled, unchecked and without a shortcut, the
        // submenu head included.
        EXPECT_EQ(item->mEnabled, 1);
        EXPECT_EQ(item->mChecked, 0);
        EXPECT_TRUE(item->mShortcutText.IsEmpty());
    }
    EXPECT_TRUE(menu->GetItem(3)->mNotificationId.IsEmpty()) << "a submenu head raises nothing";
}

TEST(MenuDescriptor, ItemInfoIsResetFirstAndRefusedOutsideTheItems)
{
    RCPtr<LMenuDescriptor> menu;
    LMenuDescriptor::Create(menu);
    // The fourth and fifth arguments come back below as enabled 0 and checked 1. InsertItem and
    // InsertSeparator each return the index they filled.
    EXPECT_EQ(menu->InsertItem(0, u"Check", u"NID_CHECK", false, true), 0);
    EXPECT_EQ(menu->InsertSeparator(1), 1);
    // The state starts with stale values so the checks can show that GetItemInfo overwrites all
    // three fields.
    LMenuItemState state{1, 1, u"stale"};
    EXPECT_EQ(menu->GetItemInfo(0, state), S_OK);
    EXPECT_EQ(state.enabled, 0);
    EXPECT_EQ(state.checked, 1);
    EXPECT_EQ(Utf8(state.label), "Check");
    // A separator reports enabled, unchecked and an empty label.
    EXPECT_EQ(menu->GetItemInfo(1, state), S_OK);
    EXPECT_EQ(state.enabled, 1);
    EXPECT_EQ(state.checked, 0);
    EXPECT_TRUE(state.label.IsEmpty());
    state = LMenuItemState{1, 1, u"stale"};
    // The out-of-range call still clears the state to 0, 0 and empty before refusing, hence "reset
    // first".
    EXPECT_EQ(menu->GetItemInfo(2, state), E_INVALIDARG);
    EXPECT_EQ(state.enabled, 0);
    EXPECT_EQ(state.checked, 0);
    EXPECT_TRUE(state.label.IsEmpty());
    // An index beyond the end is refused and links nothing.
    RCPtr<LMenuItemDescriptor> loose;
    LMenuItemDescriptor::Create(loose, u"Loose", u"NID_LOOSE", true, false);
    // Index 5 with two items is refused with a negative result. The item stays without a parent
    // and the count stays at 2.
    EXPECT_LT(menu->InsertItem(5, loose), 0);
    EXPECT_EQ(loose->GetParent(), nullptr);
    EXPECT_EQ(menu->GetItemCount(), 2u);
    // An accepted insert links the item to the menu as its parent.
    EXPECT_EQ(menu->InsertItem(0, loose), 0);
    EXPECT_EQ(loose->GetParent(), menu.Get());
    // The cast fails because a plain menu is not an item, even though every item is a menu.
    EXPECT_FALSE(DynamicCast<LMenuItemDescriptor>(ConstRCPtr<LMenuDescriptor>(menu)));
    // ToString gives the item's label.
    EXPECT_EQ(Utf8(loose->ToString()), "Loose");
}

TEST(MenuDescriptor, ACloneIsADeepCopyWithoutParent)
{
    const RCPtr<LMenuDescriptor> menu = Build({{u"00.NID_A", u"A|status a"},
                                               {u"01.-", u"-"},
                                               {u"02.S.", u"S|status s"},
                                               {u"S.0.NID_B", u"B"},
                                               {u"S.1.NID_C", u"C"}});
    // These fields are set by hand so the clone's field checks below cover values that
    // CreateFromItems does not produce.
    menu->GetItem(0)->mShortcutText = u"Ctrl+A";
    menu->GetItem(0)->mChecked = 1;
    menu->GetItem(2)->GetItem(1)->mEnabled = 0;
    RCPtr<LMenuDescriptor> copy;
    // Cloning the submenu head gives a copy without a parent, although the head itself has one.
    menu->GetItem(2)->Clone(copy);
    EXPECT_EQ(copy->GetParent(), nullptr);
    // Clone fills the same RCPtr again, replacing the head copy with a copy of the whole menu.
    menu->Clone(copy);
    EXPECT_EQ(Describe(*copy), Describe(*menu));
    EXPECT_EQ(copy->GetParent(), nullptr);
    // Items are new objects parented to the copy, not shared with the original. The nested
    // disabled item shows the copy reaches into submenus.
    EXPECT_NE(copy->GetItem(0).Get(), menu->GetItem(0).Get());
    EXPECT_EQ(copy->GetItem(0)->GetParent(), copy.Get());
    EXPECT_EQ(Utf8(copy->GetItem(0)->mShortcutText), "Ctrl+A");
    EXPECT_EQ(Utf8(copy->GetItem(0)->mStatusText), "status a");
    EXPECT_EQ(copy->GetItem(0)->mChecked, 1);
    EXPECT_EQ(copy->GetItem(1)->mSeparator, 1);
    EXPECT_EQ(Utf8(copy->GetItem(2)->mStatusText), "status s");
    EXPECT_EQ(copy->GetItem(2)->GetItem(1)->mEnabled, 0);
    // Later changes of the original do not reach the copy.
    menu->GetItem(0)->mLabel = u"changed";
    EXPECT_EQ(Utf8(copy->GetItem(0)->mLabel), "A");
}

TEST(MenuDescriptor, ParentLinksDoNotKeepATreeAlive)
{
    RCPtr<LMenuDescriptor> menu;
    LMenuDescriptor::Create(menu);
    menu->InsertItem(0, u"A", u"NID_A", true, false);
    menu->InsertItem(1, u"B", u"NID_B", true, false);
    // Two items give an internal count of 2. The items' links to their parent are counted apart
    // from ordinary references.
    EXPECT_EQ(menu->GetInternalReferenceCount(), 2);
    const RCPtr<LMenuItemDescriptor> kept = menu->GetItem(1);
    EXPECT_EQ(kept->GetParent(), menu.Get());
    // The last outside reference to the menu goes: the links are cut, the menu with them.
    menu.Reset();
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetReferenceCount(), 1);
}

// The menu bar's table of the editor, read the way a control reads its context menus.
TEST(MenuDescriptor, TheMenuBarTableGivesFileAndHelp)
{
    UiFixture ui;
    // The keys are listed out of order: group 1 comes first and position 01 comes before 00. The
    // expected menus still come out in group and position order. Heads ending in "." build
    // submenus from the CONTEXT_MENU0.<head>.N keys. The " | " split leaves each label with a
    // trailing space, as the expected text shows.
    const std::string strings = UiStringsDocument(UiStringTable(
        "Fixture.Panel|menuHolder",
        {{"CONTEXT_MENU1.01.NID_MENU_HELP_ABOUT_REQ",
          "About Tavik Rededaze Program Editor | About Tavik Rededaze Program Editor"},
         {"CONTEXT_MENU0.01.MENU_FILE_GET_PRESET_TO_DEVICE.",
          "Get Program | Get Program from the controller"},
         {"CONTEXT_MENU0.00.MENU_FILE_SEND_PRESET_TO_DEVICE.",
          "Send Program | Send this program to the controller."},
         {"CONTEXT_MENU0.02.-", "-"},
         {"CONTEXT_MENU0.03.NID_MENU_FILE_LOAD_PRESET_FROM_FILE", "Open Program | Open Program from disk."},
         {"CONTEXT_MENU0.04.NID_MENU_FILE_SAVE_PRESET_TO_FILE", "Save Program | Save Program to disk"},
         {"CONTEXT_MENU0.05.-", "-"},
         {"CONTEXT_MENU0.06.NID_MENU_FILE_EXIT_REQ", "Exit|Exit Tavik Rededaze Program Editor"},
         {"CONTEXT_MENU0.MENU_FILE_GET_PRESET_TO_DEVICE.0.NID_MENU_FILE_GET_PRESET1_TO_DEVICE", "Program 1"},
         {"CONTEXT_MENU0.MENU_FILE_GET_PRESET_TO_DEVICE.1.NID_MENU_FILE_GET_PRESET2_TO_DEVICE", "Program 2"},
         {"CONTEXT_MENU0.MENU_FILE_GET_PRESET_TO_DEVICE.2.NID_MENU_FILE_GET_PRESET3_TO_DEVICE", "Program 3"},
         {"CONTEXT_MENU0.MENU_FILE_GET_PRESET_TO_DEVICE.3.NID_MENU_FILE_GET_PRESET4_TO_DEVICE", "Program 4"},
         {"CONTEXT_MENU0.MENU_FILE_SEND_PRESET_TO_DEVICE.0.NID_MENU_FILE_SEND_PRESET0_TO_DEVICE", "Ram"},
         {"CONTEXT_MENU0.MENU_FILE_SEND_PRESET_TO_DEVICE.1.NID_MENU_FILE_SEND_PRESET1_TO_DEVICE",
          "Program 1"},
         {"CONTEXT_MENU0.MENU_FILE_SEND_PRESET_TO_DEVICE.2.NID_MENU_FILE_SEND_PRESET2_TO_DEVICE",
          "Program 2"},
         {"CONTEXT_MENU0.MENU_FILE_SEND_PRESET_TO_DEVICE.3.NID_MENU_FILE_SEND_PRESET3_TO_DEVICE",
          "Program 3"},
         {"CONTEXT_MENU0.MENU_FILE_SEND_PRESET_TO_DEVICE.4.NID_MENU_FILE_SEND_PRESET4_TO_DEVICE",
          "Program 4"},
         {"CONTEXT_MENU1.00.NID_MENU_HELP_OPEN_USERGUIDE_REQ", "Open User Guide | Open User Guide"},
         {"MENU_LABEL.00", "File"},
         {"MENU_LABEL.01", "Help"}}));
    ASSERT_TRUE(ui.Start(UiSkinDocument(R"(
<SubControl Class="Fixture.Panel" Name="mainControl" XSizeAbs="100" YSizeAbs="100">
  <SubControl Class="Fixture.Panel" Name="menuHolder" XSizeAbs="100" YSizeAbs="24"/>
</SubControl>)"),
                         strings));
    RCPtrArray<IMenuDescription> menus;
    // GetContextMenuDescriptors returns one descriptor per group, File at index 0 and Help at
    // index 1.
    ui.Find("menuHolder")->GetContextMenuDescriptors(menus);
    ASSERT_EQ(menus.GetCount(), 2u);
    const auto* file = dynamic_cast<const LMenuDescriptor*>(menus.GetAt(0).Get());
    const auto* help = dynamic_cast<const LMenuDescriptor*>(menus.GetAt(1).Get());
    ASSERT_TRUE(file && help);
    EXPECT_EQ(Describe(*file),
              "Send Program >{Ram=NID_MENU_FILE_SEND_PRESET0_TO_DEVICE,Program "
              "1=NID_MENU_FILE_SEND_PRESET1_TO_DEVICE,"
              "Program 2=NID_MENU_FILE_SEND_PRESET2_TO_DEVICE,Program 3=NID_MENU_FILE_SEND_PRESET3_TO_DEVICE,"
              "Program 4=NID_MENU_FILE_SEND_PRESET4_TO_DEVICE},"
              "Get Program >{Program 1=NID_MENU_FILE_GET_PRESET1_TO_DEVICE,Program "
              "2=NID_MENU_FILE_GET_PRESET2_TO_DEVICE,"
              "Program 3=NID_MENU_FILE_GET_PRESET3_TO_DEVICE,Program 4=NID_MENU_FILE_GET_PRESET4_TO_DEVICE},"
              "-,Open Program =NID_MENU_FILE_LOAD_PRESET_FROM_FILE,Save Program "
              "=NID_MENU_FILE_SAVE_PRESET_TO_FILE,-,"
              "Exit=NID_MENU_FILE_EXIT_REQ");
    // The status text keeps the space that followed the bar.
    EXPECT_EQ(Utf8(file->GetItem(0)->mStatusText), " Send this program to the controller.");
    EXPECT_EQ(Describe(*help), "Open User Guide =NID_MENU_HELP_OPEN_USERGUIDE_REQ,"
                               "About Tavik Rededaze Program Editor =NID_MENU_HELP_ABOUT_REQ");
    // What the control base reads of it: the submenus and the ids.
    EXPECT_TRUE(menus.GetAt(0)->GetSubMenu(0));
    // Position 3, "Open Program", is a plain item, so it has no submenu.
    EXPECT_FALSE(menus.GetAt(0)->GetSubMenu(3));
    // Separators count as positions, so the one at 2 and the one at 5 put Exit at index 6.
    EXPECT_EQ(Utf8(menus.GetAt(0)->GetNotificationId(6)), "NID_MENU_FILE_EXIT_REQ");
}

} // namespace
} // namespace OrbTest
