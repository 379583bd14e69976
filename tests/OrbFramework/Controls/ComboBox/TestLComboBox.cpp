// The combo box and its drop-down base: the choice at creation, opening with the mouse and the keyboard,
// choosing by drag and release, by click and by Enter, typing to find an item, the side the list opens
// on, texts that select, no choice for an index outside the items, and the window's hot keys while the
// list is open.
#include "OrbFramework/Controls/ListBox/Support/ListSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"400\" YSizeAbs=\"300\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    Combo("combo", 20, 20, 120, 24, 0) + Combo("low", 200, 270, 120, 30, 0) +
    Combo("initial", 200, 20, 120, 24, 54,
          "<CreateParamList><CreateParam ID=\"INITIAL_SELECTED_INDEX\">2</CreateParam></CreateParamList>") +
    ListBox("Framework.ComboBox", "bare", 200, 120, 120, 24, "Fixture.Button") +
    ListBox("Framework.Button", "focusHolder", 20, 240, 60, 30, "Fixture.Button") + "</SubControl>");

const std::string kStrings = UiStringsDocument(
    UiStringTable("Fixture.Panel|combo", {{"ITEM.00", "Apple"},
                                          {"ITEM.01", "Banana"},
                                          {"ITEM.02", "Cherry"},
                                          {"ITEM.03", "Banana"},
                                          {"ITEM.04", "Grape"}}) +
    UiStringTable("Fixture.Panel|low",
                  {{"ITEM.00", "one"}, {"ITEM.01", "two"}, {"ITEM.02", "three"}, {"ITEM.03", "four"}}) +
    UiStringTable(
        "Fixture.Panel|initial",
        {{"ITEM.00", "first"}, {"ITEM.01", "second"}, {"ITEM.02", "third"}, {"ITEM.03", "fourth"}}) +
    UiStringTable("UiFixture|mainControl", {{"GHK.NID_TEST_SAVE", "Ctrl+VKEY_S"}}));

class ComboBoxTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(400, 300);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        combo = ui.FindAs<LComboBox>("combo");
        ASSERT_TRUE(combo);
        list = combo->GetListBox();
        ASSERT_TRUE(list);
    }

    PointI RowCenter(uint32_t item)
    {
        const int32_t row = list->GetRowIndexOfItem(item);
        EXPECT_GE(row, 0) << "item " << item << " has no row";
        return UiFixture::CenterInWindow(*list->GetRow(uint32_t(row)));
    }

    std::string Text() const { return combo->GetText().ToUTF8().GetData(); }

    RCPtr<LComboBox> combo;
    RCPtr<LListBox> list;
};

TEST_F(ComboBoxTest, TheChoiceAtCreationIsTheFirstItemOrTheInitialIndex)
{
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_EQ(Text(), "Apple");
    EXPECT_EQ(combo->GetItemCount(), 5u);
    EXPECT_FALSE(combo->IsDropDownOpen());
    const RCPtr<LComboBox> initial = ui.FindAs<LComboBox>("initial");
    EXPECT_EQ(initial->GetSelectedIndex(), 2);
    EXPECT_EQ(initial->GetText(), WString(u"third"));
    // The list is at least as wide as the combo box.
    EXPECT_GE(list->GetWidth(), combo->GetWidth());
}

TEST_F(ComboBoxTest, APressOpensTheListBelowAndAReleaseOverAnItemChoosesIt)
{
    auto recorder = ui.Record("combo", {u"NID_DROPDOWN_OPENING", u"NID_SELECTION_CHANGE"});
    ui.Press("combo");
    ASSERT_TRUE(combo->IsDropDownOpen());
    EXPECT_EQ(list->GetY(), combo->GetHeight());
    // Five items of 18 below the combo box, snapped to whole rows.
    EXPECT_EQ(list->GetClientSize().height, 90.0);
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(0u));
    // The list holds the press: dragging over it selects, the release chooses.
    EXPECT_EQ(ui.RootWindow().GetCaptureControl().Get(), static_cast<LControl*>(list.Get()));
    ui.MoveTo(RowCenter(1));
    ui.MoveTo(RowCenter(2));
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(2u));
    ui.Release(RowCenter(2));
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_EQ(Text(), "Cherry");
    EXPECT_THAT(recorder->Ids(), ElementsAre("NID_DROPDOWN_OPENING", "NID_SELECTION_CHANGE"));
}

TEST_F(ComboBoxTest, AClickLeavesTheListOpenAClickOnARowChoosesAndAPressOnTheComboCloses)
{
    ui.Click("combo");
    ASSERT_TRUE(combo->IsDropDownOpen());
    ui.Click(RowCenter(4));
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_EQ(Text(), "Grape");
    // Open, then a press on the combo box closes it, and its release does not open it again.
    ui.Click("combo");
    ASSERT_TRUE(combo->IsDropDownOpen());
    ui.Click("combo");
    EXPECT_FALSE(combo->IsDropDownOpen());
    ui.Pump();
    EXPECT_FALSE(combo->IsDropDownOpen());
    // A release away from both closes without a choice.
    ui.Press("combo");
    ui.Release(PointI(380, 150));
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_EQ(Text(), "Grape");
}

TEST_F(ComboBoxTest, DownOpensTheListKeysMoveInItEnterChoosesAndEscapeKeepsTheChoice)
{
    ui.Click("focusHolder");
    combo->SetFocus(true);
    ui.Key("VKEY_DOWN");
    ASSERT_TRUE(combo->IsDropDownOpen());
    EXPECT_TRUE(list->HasFocus());
    ui.Key("VKEY_DOWN");
    ui.Key("VKEY_DOWN");
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(2u));
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    ui.Key("VKEY_RETURN");
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_EQ(Text(), "Cherry");
    // Enter opens as well; Escape closes without a choice.
    ui.Key("VKEY_RETURN");
    ASSERT_TRUE(combo->IsDropDownOpen());
    ui.Key("VKEY_UP");
    ui.Key("VKEY_ESCAPE");
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_EQ(Text(), "Cherry");
    // Tab moves the focus away, and an open list closes with it; so does a click elsewhere.
    ui.Key("VKEY_DOWN");
    ASSERT_TRUE(combo->IsDropDownOpen());
    ui.Key("VKEY_TAB");
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_FALSE(combo->ContainsFocus());
    combo->SetFocus(true);
    ui.Key("VKEY_DOWN");
    ASSERT_TRUE(combo->IsDropDownOpen());
    ui.Click("focusHolder");
    EXPECT_FALSE(combo->IsDropDownOpen());
}

TEST_F(ComboBoxTest, TypingFindsTheNextItemThatBeginsWithTheTypedText)
{
    combo->SetFocus(true);
    auto recorder = ui.Record("combo", {u"NID_SELECTION_CHANGE"});
    ui.Type(u"b");
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    ui.Type(u"b");
    EXPECT_EQ(combo->GetSelectedIndex(), 3);
    EXPECT_EQ(recorder->Count("NID_SELECTION_CHANGE"), 2u);
    // After a pause the typed text starts anew; "gr" stays on Grape.
    ui.Advance(1500);
    ui.Type(u"gr");
    EXPECT_EQ(Text(), "Grape");
    // In the open list typing moves the selection; Enter chooses it.
    ui.Advance(1500);
    ui.Key("VKEY_DOWN");
    ASSERT_TRUE(list->HasFocus());
    ui.Type(u"ch");
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(2u));
    ui.Key("VKEY_RETURN");
    EXPECT_EQ(Text(), "Cherry");
}

TEST_F(ComboBoxTest, AComboWithoutItsListShowsOnlyItsTextAndRefusesTheRest)
{
    const RCPtr<LComboBox> bare = ui.FindAs<LComboBox>("bare");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->GetListBox());
    EXPECT_EQ(bare->ShowDropDown(true), E_FAIL);
    EXPECT_EQ(bare->SetItemCount(3), E_FAIL);
    EXPECT_EQ(bare->SetSelectedIndex(0), -1);
    EXPECT_EQ(bare->AddItem(WString(u"x")), E_FAIL);
    EXPECT_EQ(bare->SetText(WString(u"shown")), 0);
    ui.Click("bare");
    ui.Key("VKEY_DOWN");
    EXPECT_FALSE(bare->IsDropDownOpen());
    EXPECT_EQ(bare->GetText(), WString(u"shown"));
}

TEST_F(ComboBoxTest, AComboNearTheBottomEdgeOpensItsListAbove)
{
    const RCPtr<LComboBox> low = ui.FindAs<LComboBox>("low");
    ui.Click("low");
    ASSERT_TRUE(low->IsDropDownOpen());
    const RCPtr<LListBox> lowList = low->GetListBox();
    // Space below is 300 - 300 - 5; the list's bottom meets the combo box's top.
    EXPECT_EQ(lowList->GetY() + lowList->GetHeight(), 0.0);
    EXPECT_EQ(lowList->GetClientSize().height, 72.0);
}

TEST_F(ComboBoxTest, OpeningSelectsTheLowestItemWithTheShownText)
{
    combo->SetText(WString(u"Banana"));
    // A set text chooses the highest matching item.
    EXPECT_EQ(combo->GetSelectedIndex(), 3);
    combo->ShowDropDown(true);
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(1u));
}

TEST_F(ComboBoxTest, TextsThatNameAnItemChooseItAndOthersLeaveNoChoice)
{
    auto recorder = ui.Record("combo", {u"NID_SELECTION_CHANGE"});
    EXPECT_EQ(combo->SetText(WString(u"Cherry")), 0);
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_EQ(combo->SetText(WString(u"Cherry")), 1);
    EXPECT_EQ(combo->SetText(WString(u"Plum")), 0);
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(Text(), "Plum");
    EXPECT_EQ(recorder->Count("NID_SELECTION_CHANGE"), 1u);
}

TEST_F(ComboBoxTest, AnIndexOutsideTheItemsShowsNoChoiceInsteadOfTheOldOne)
{
    auto recorder = ui.Record("combo", {u"NID_SELECTION_CHANGE"});
    for (const int32_t index : {5, 99, -1, -7})
    {
        ASSERT_EQ(combo->SetSelectedIndex(1), 1);
        EXPECT_EQ(combo->SetSelectedIndex(index), -1) << index;
        EXPECT_FALSE(combo->HasSelection()) << index;
        EXPECT_EQ(Text(), "") << index;
        EXPECT_TRUE(list->GetSelectedIndices().empty()) << index;
    }
    // Only the choices of item 1 were announced; "no choice" never is.
    EXPECT_EQ(recorder->Count("NID_SELECTION_CHANGE"), 4u);
}

TEST_F(ComboBoxTest, InsertedItemsKeepTheChoiceAndAMatchingTextIsChosen)
{
    combo->SetSelectedIndex(2);
    EXPECT_EQ(combo->InsertItemAt(0, LWrapperStringable<WString>::Create(WString(u"Apricot"))), 0);
    EXPECT_EQ(combo->GetSelectedIndex(), 3);
    EXPECT_EQ(combo->GetItemData(3)->ToString(), WString(u"Cherry"));
    combo->SetText(WString(u"Kiwi"));
    EXPECT_EQ(combo->AddItem(WString(u"Kiwi")), 6);
    EXPECT_EQ(combo->GetSelectedIndex(), 6);
    EXPECT_EQ(combo->InsertItemAt(0, nullptr), E_INVALIDARG);
    EXPECT_EQ(combo->SetItemCount(3), 3);
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
}

TEST_F(ComboBoxTest, TheWindowsHotKeysStillWorkWhileTheListIsOpen)
{
    const RCPtr<UiNotificationRecorder> recorder(new UiNotificationRecorder);
    recorder->Watch(&ui.RootWindow(), u"NID_TEST_SAVE");
    ui.Click("combo");
    ASSERT_TRUE(list->HasFocus());
    ui.Key("Ctrl+VKEY_S");
    ui.Pump();
    EXPECT_EQ(recorder->Count("NID_TEST_SAVE"), 1u);
    EXPECT_TRUE(combo->IsDropDownOpen());
}

TEST_F(ComboBoxTest, AnOpenComboIsDrawnOverWhatLiesBelowIt)
{
    ui.Click("combo");
    ui.MoveTo(RowCenter(3));
    ASSERT_TRUE(ui.SavePng("combo-open.png"));
    // The hovered row shows the selected look, the others the plain one, over the back colour.
    const PointI selected = RowCenter(3);
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(selected.x - 50, selected.y)), 8);
    const PointI plain = RowCenter(0);
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(plain.x - 50, plain.y)), 0);
    // The combo box shows the open look with the pointer away from it.
    const PointI comboPoint = ui.OriginOf("combo");
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(comboPoint.x + 3, comboPoint.y + 3)), 4);
}

} // namespace
} // namespace OrbTest
