// The checked combo box: its looks move into the checked range while any item is checked, also when
// deleted items change the count; its check box mirrors the item chosen by index or by text, the list's
// check changes reach its own subscribers, and a combo box whose list is no checked list fails to
// initialize.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/CheckedComboBox/LCheckedComboBox.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;

// The combo holds its own check box and a CheckedListBox. Each row of the list copies a template
// whose check box sets its own value when clicked. "elsewhere" exists only to take the focus. With
// ClipToParent off, the 80 pixel list can show below the 20 pixel combo.
const std::string kSkin = UiSkinDocument(R"(
<SubControl Class="Fixture.Panel" Name="mainControl" XSizeAbs="300" YSizeAbs="200">
  <Skin Name="m" LookList="Fixture.Back"/>
  <SubControl Class="Framework.Button" Name="elsewhere" XPositionAbs="200" YPositionAbs="150" XSizeAbs="40"
              YSizeAbs="20"><Skin Name="b" LookList="Fixture.Button"/></SubControl>
  <SubControl Class="Framework.CheckedComboBox" Name="combo" XPositionAbs="10" YPositionAbs="10" XSizeAbs="120"
              YSizeAbs="20">
    <Skin Name="c" LookList="Fixture.Button"/>
    <SubControl Class="Framework.Button" Name="checkBox" XPositionAbs="2" YPositionAbs="2" XSizeAbs="16"
                YSizeAbs="16"><Skin Name="b" LookList="Fixture.Button"/></SubControl>
    <SubControl Class="Framework.CheckedListBox" Name="listBox" YPositionAbs="20" XSizeAbs="120" YSizeAbs="80"
                ClipToParent="False">
      <Skin Name="l" LookList="Fixture.Panel"/>
      <SubControl Class="Framework.CheckedListBoxItem" Name="templateItem" XSizeToControl="Client" XSizeRel="1"
                  YSizeAbs="20">
        <Skin Name="r" LookList="Fixture.Button"/>
        <SubControl Class="Framework.Button" Name="checkBox" XPositionAbs="2" YPositionAbs="2" XSizeAbs="16"
                    YSizeAbs="16">
          <Skin Name="c" LookList="Fixture.Button"/>
          <CreateParamList><CreateParam ID="AUTO_VALUE_SET" Type="Boolean">True</CreateParam></CreateParamList>
        </SubControl>
      </SubControl>
    </SubControl>
  </SubControl>
</SubControl>)");

// This table, keyed by look list and control name, gives the combo three items, Pad 1 to Pad 3,
// which SetUp checks.
const std::string kStrings = UiStringsDocument(
    UiStringTable("Fixture.Panel|combo", {{"ITEM.00", "Pad 1"}, {"ITEM.01", "Pad 2"}, {"ITEM.02", "Pad 3"}}));

class CheckedComboBoxTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 200);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        combo = ui.FindAs<LCheckedComboBox>("combo");
        ASSERT_TRUE(combo && combo->GetCheckedList());
        ASSERT_EQ(combo->GetItemCount(), 3u);
        // Moving the focus away makes the combo start unfocused, so the looks read in the tests
        // are 0 and 7 and not a focused look.
        ui.Find("elsewhere")->SetFocus(true);
    }

    // Checks or unchecks an item through its row's box, as a click on the box does.
    void CheckThroughRow(uint32_t item, bool on)
    {
        const RCPtr<LCheckedListBox>& list = combo->GetCheckedList();
        // The item must be on a row, or the ASSERT ends the test. Items 0 to 2 all fit in the 80
        // pixel list.
        const int32_t row = list->GetRowIndexOfItem(item);
        ASSERT_GE(row, 0);
        // Writing the box's value takes the same value-change path as a click, so the list updates
        // its check and sends its notification, which a direct SetItemChecked would not.
        list->GetCheckedRow(uint32_t(row))->GetCheckBox()->SetNormalizedValue(on ? 1.0 : 0.0);
    }

    RCPtr<LCheckedComboBox> combo;
};

TEST_F(CheckedComboBoxTest, TheLooksMoveIntoTheCheckedRangeWhileAnyItemIsChecked)
{
    // Look 0 means no item is checked. Look 7 holds for as long as at least one item is checked.
    EXPECT_EQ(combo->GetShownLookIndex(), 0);
    CheckThroughRow(0, true);
    EXPECT_EQ(combo->GetShownLookIndex(), 7);
    CheckThroughRow(2, true);
    CheckThroughRow(0, false);
    EXPECT_EQ(combo->GetShownLookIndex(), 7) << "one item is still checked";
    CheckThroughRow(2, false);
    EXPECT_EQ(combo->GetShownLookIndex(), 0);
}

// Deleting items from the list changes the checked count without a check change: the looks follow it.
TEST_F(CheckedComboBoxTest, TheLooksFollowTheCheckedCountWhenItemsAreDeleted)
{
    const RCPtr<LCheckedListBox>& list = combo->GetCheckedList();
    struct Case
    {
        const char* what;
        std::vector<uint32_t> checked;
        std::function<void()> remove;
        int32_t look;
    };
    const Case cases[] = {
        {"the only checked item", {0}, [&] { list->DeleteItem(0); }, 0},
        {"one of two checked items", {0, 2}, [&] { list->DeleteItem(2); }, 7},
        {"an unchecked item", {1}, [&] { list->DeleteItem(0); }, 7},
        {"every item", {0, 2}, [&] { list->DeleteAllItems(); }, 0},
    };
    for (const Case& c : cases)
    {
        // Dropping the count to 0 and raising it back to 3 gives each case three unchecked items.
        combo->SetItemCount(0);
        combo->SetItemCount(3);
        for (const uint32_t item : c.checked)
            CheckThroughRow(item, true);
        ASSERT_EQ(combo->GetShownLookIndex(), 7) << c.what;
        c.remove();
        EXPECT_EQ(combo->GetShownLookIndex(), c.look) << c.what;
    }
}

TEST_F(CheckedComboBoxTest, TheCheckBoxMirrorsTheItemChosenByIndexOrByText)
{
    // Only item 1 is checked, so the box reads 1.0 when item 1 is chosen and 0.0 when item 0 or 2
    // is.
    CheckThroughRow(1, true);
    const RCPtr<LControl> box = ui.Find("combo/checkBox");
    struct Case
    {
        // Chosen through SetText when given, else through SetSelectedIndex.
        const char16_t* text;
        int32_t index;
        int32_t chosen;
        double value;
    };
    // An index outside the items, or a text no item has, chooses nothing and leaves the box's value.
    const Case cases[] = {
        {nullptr, 1, 1, 1.0},   {nullptr, 0, 0, 0.0},  {nullptr, 1, 1, 1.0},  {nullptr, 7, -1, 1.0},
        {nullptr, 2, 2, 0.0},   {u"Pad 2", 0, 1, 1.0}, {u"Pad 1", 0, 0, 0.0}, {u"Pad 2", 0, 1, 1.0},
        {u"Pad 9", 0, -1, 1.0}, {u"Pad 3", 0, 2, 0.0},
    };
    for (const Case& c : cases)
    {
        const std::string what = c.text ? WString(c.text).ToUTF8().GetData() : std::to_string(c.index);
        if (c.text)
        {
            // SetText returns 0 and reads back the given text even for "Pad 9", which no item has.
            // The selection then becomes -1 and the box keeps its previous value.
            EXPECT_EQ(combo->SetText(WString(c.text)), 0) << what;
            EXPECT_EQ(combo->GetText(), WString(c.text)) << what;
        }
        else
            EXPECT_EQ(combo->SetSelectedIndex(c.index), c.chosen) << what;
        EXPECT_EQ(combo->GetSelectedIndex(), c.chosen) << what;
        EXPECT_EQ(box->GetNormalizedValue(), c.value) << what;
    }
}

TEST_F(CheckedComboBoxTest, SubscribersHearTheListsCheckChanges)
{
    const auto checks = ui.Record("combo", {u"NID_ITEM_CHECK_CHANGE"});
    CheckThroughRow(2, true);
    ASSERT_EQ(checks->GetEntries().size(), 1u);
    // The parameter carries the item's index and its new value. The cast fails, and the ASSERT
    // ends the test, if the parameter has another type.
    const auto* param =
        dynamic_cast<const LIndexedDataWithValueParam*>(checks->GetEntries()[0].parameter.Get());
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->GetIndex(), 2);
    EXPECT_EQ(param->GetValue(), 1.0);
}

TEST_F(CheckedComboBoxTest, AComboBoxWithoutACheckedListFailsToInitialize)
{
    // Built directly, outside the skin, the combo has no child list, so Initialize finds no
    // checked list.
    const RCPtr<LCheckedComboBox> bare(new LCheckedComboBox(ui.Root().Get(), u"bare"));
    EXPECT_EQ(bare->Initialize(), E_FAIL);
    EXPECT_FALSE(bare->GetCheckedList());
    // With no list, SetSelectedIndex chooses nothing and returns -1.
    EXPECT_EQ(bare->SetSelectedIndex(0), -1);
    // Detaching the bare combo takes it out of the root's children before the test ends.
    bare->SetParent(nullptr);
}

} // namespace
} // namespace OrbTest
