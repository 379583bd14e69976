// The checked list: check boxes that toggle their items (or report clicks), check states that move with
// the items, spare rows whose boxes change nothing, the list's own check writes that send nothing, and a
// count of checked items that deletions keep right.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/CheckedListBox/LCheckedListBox.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

namespace OrbTest
{
namespace
{

using namespace Orb;

// A checked list at x with the given look list and a row template with an automatic check box.
std::string CheckedList(const std::string& name, int x, const std::string& lookList)
{
    return R"(
  <SubControl Class="Framework.CheckedListBox" Name=")" +
           name + R"(" XPositionAbs=")" + std::to_string(x) + R"(" YPositionAbs="10" XSizeAbs="120"
              YSizeAbs="100">
    <Skin Name="l" LookList=")" +
           lookList + R"("/>
    <SubControl Class="Framework.CheckedListBoxItem" Name="templateItem" XSizeToControl="Client" XSizeRel="1"
                YSizeAbs="20">
      <Skin Name="r" LookList="Fixture.Button"/>
      <SubControl Class="Framework.Button" Name="checkBox" XPositionAbs="2" YPositionAbs="5" XSizeAbs="10"
                  YSizeAbs="10">
        <Skin Name="c" LookList="Fixture.Button"/>
        <CreateParamList><CreateParam ID="AUTO_VALUE_SET" Type="Boolean">True</CreateParam></CreateParamList>
      </SubControl>
    </SubControl>
  </SubControl>)";
}

// "checks" has one look; "icons" has fourteen, look 3 a plain colour without an image.
const std::string kSkin = UiSkinDocument(
    R"(<SubControl Class="Fixture.Panel" Name="mainControl" XSizeAbs="300" YSizeAbs="200">
  <Skin Name="m" LookList="Fixture.Back"/>)" +
    CheckedList("checks", 10, "Fixture.Panel") + CheckedList("icons", 150, "Fixture.Button") +
    "</SubControl>");

const std::string kStrings =
    UiStringsDocument(UiStringTable("Fixture.Panel|checks",
                                    {{"ITEM.00", "Pad 1"}, {"ITEM.01", "Pad 2"}, {"ITEM.02", "Pad 3"}}) +
                      UiStringTable("Fixture.Panel|icons", {{"ITEM.00", "Pad 1"}, {"ITEM.01", "Pad 2"}}));

class CheckedListBoxTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 200);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        list = ui.FindAs<LCheckedListBox>("checks");
        ASSERT_TRUE(list);
        ASSERT_EQ(list->GetItemCount(), 3u);
        ASSERT_EQ(list->GetRowCount(), 5u);
        events = ui.Record("checks", {u"NID_ITEM_CHECK_CHANGE", u"NID_ITEM_CHECKBOX_CLICKED"});
    }

    RCPtr<LButton> BoxOfRow(uint32_t row) { return list->GetCheckedRow(row)->GetCheckBox(); }
    std::string BoxPath(uint32_t row)
    {
        return std::string("checks/") + list->GetRow(row)->GetName().ToUTF8().GetData() + "/checkBox";
    }
    const LIndexedDataWithValueParam* Param(size_t entry)
    {
        return dynamic_cast<const LIndexedDataWithValueParam*>(events->GetEntries()[entry].parameter.Get());
    }

    RCPtr<LCheckedListBox> list;
    RCPtr<UiNotificationRecorder> events;
};

TEST_F(CheckedListBoxTest, AClickOnABoxTogglesItsItemSelectsItAndSendsOneChange)
{
    ui.Click(BoxPath(1));
    ASSERT_EQ(events->Ids(), std::vector<std::string>{"NID_ITEM_CHECK_CHANGE"});
    ASSERT_TRUE(Param(0));
    EXPECT_EQ(Param(0)->GetIndex(), 1);
    EXPECT_EQ(Param(0)->GetValue(), 1.0);
    EXPECT_TRUE(list->IsItemChecked(1));
    EXPECT_EQ(list->GetCheckedCount(), 1);
    EXPECT_EQ(list->GetSelectedIndices(), std::vector<uint32_t>{1});
    ui.Click(BoxPath(1));
    ASSERT_EQ(events->Count("NID_ITEM_CHECK_CHANGE"), 2u);
    EXPECT_EQ(Param(1)->GetValue(), 0.0);
    EXPECT_FALSE(list->IsItemChecked(1));
    EXPECT_EQ(list->GetCheckedCount(), 0);
}

TEST_F(CheckedListBoxTest, TheListsOwnCheckWritesSendNothingAndSpareRowsShowNoBox)
{
    list->SetItemChecked(2, true);
    EXPECT_EQ(BoxOfRow(2)->GetNormalizedValue(), 1.0);
    EXPECT_TRUE(events->Ids().empty());
    EXPECT_EQ(list->GetCheckedCount(), 1);
    // The handler is back after the quiet write: a click still reports.
    ui.Click(BoxPath(0));
    EXPECT_EQ(events->Count("NID_ITEM_CHECK_CHANGE"), 1u);
    // Past the count: nothing changes and nothing is read.
    list->SetItemChecked(7, true);
    EXPECT_FALSE(list->IsItemChecked(7));
    EXPECT_FALSE(list->GetItemIcon(7));
    EXPECT_FALSE(list->GetCheckedRow(9));
    EXPECT_FALSE(BoxOfRow(3)->IsVisible());
    EXPECT_FALSE(BoxOfRow(4)->IsVisible());
}

TEST_F(CheckedListBoxTest, ABoxOnASpareRowBelowTheItemsChangesNothing)
{
    // The box of a row past the last item is hidden; should it change all the same, no item exists
    // for it to change.
    BoxOfRow(4)->SetNormalizedValue(1.0);
    EXPECT_TRUE(events->Ids().empty());
    EXPECT_EQ(list->GetCheckedCount(), 0);
    EXPECT_EQ(list->GetItemCount(), 3u);
    list->SetAutoCheck(false);
    ui.Click(BoxPath(3)); // hidden: the click reaches no box
    BoxOfRow(3)->OnLeftClick(LMouseButtonParam::Create(1, PointI(1, 1), 0, 0, 0));
    EXPECT_TRUE(events->Ids().empty());
}

TEST_F(CheckedListBoxTest, WithoutAutoCheckAClickIsReportedAndTheBoxKeepsItsValue)
{
    list->SetAutoCheck(false);
    ui.Click(BoxPath(0));
    ASSERT_EQ(events->Ids(), std::vector<std::string>{"NID_ITEM_CHECKBOX_CLICKED"});
    EXPECT_EQ(Param(0)->GetValue(), 0.0);
    EXPECT_EQ(BoxOfRow(0)->GetNormalizedValue(), 0.0);
    list->SetAutoCheck(true);
    ui.Click(BoxPath(0));
    EXPECT_EQ(events->Count("NID_ITEM_CHECK_CHANGE"), 1u);
}

// A skin that gives the list a look 3 makes it an icon list: its boxes only display, also when that
// look holds no image.
TEST_F(CheckedListBoxTest, ALook3MakesTheBoxesInertWithOrWithoutAnImage)
{
    const RCPtr<LCheckedListBox> icons = ui.FindAs<LCheckedListBox>("icons");
    ASSERT_TRUE(icons);
    ASSERT_GT(icons->GetLooks().GetCount(), 3u);
    ASSERT_TRUE(icons->GetLooks().GetAt(3));
    EXPECT_EQ(icons->GetIconCount(), 0u);
    EXPECT_TRUE(icons->GetCheckBoxesInert());
    EXPECT_FALSE(list->GetCheckBoxesInert()) << "a list of one look is a checked list";
    for (uint32_t row = 0; row < icons->GetRowCount(); ++row)
        EXPECT_TRUE(icons->GetCheckedRow(row)->GetCheckBox()->IsInert()) << row;
    const auto iconEvents = ui.Record("icons", {u"NID_ITEM_CHECK_CHANGE", u"NID_ITEM_CHECKBOX_CLICKED"});
    ui.Click(std::string("icons/") + icons->GetRow(0)->GetName().ToUTF8().GetData() + "/checkBox");
    EXPECT_TRUE(iconEvents->Ids().empty());
    EXPECT_FALSE(icons->IsItemChecked(0));
}

TEST_F(CheckedListBoxTest, CheckStatesMoveWithTheItemsWhenTheListScrolls)
{
    list->SetItemCount(12);
    list->SetItemChecked(6, true);
    EXPECT_EQ(BoxOfRow(1)->GetNormalizedValue(), 0.0);
    list->EnsureItemVisible(6);
    const int32_t row = list->GetRowIndexOfItem(6);
    ASSERT_GE(row, 0);
    EXPECT_EQ(BoxOfRow(uint32_t(row))->GetNormalizedValue(), 1.0);
    EXPECT_TRUE(events->Ids().empty());
}

// The records whose flag is set, counted one by one, to hold the list's own count against.
int32_t CheckedRecords(const LCheckedListBox& list)
{
    int32_t checked = 0;
    for (uint32_t i = 0; i < list.GetItemCount(); ++i)
        checked += list.IsItemChecked(i) ? 1 : 0;
    return checked;
}

// Every way of deleting items takes the checked ones off the count.
TEST_F(CheckedListBoxTest, DeletingItemsTakesTheCheckedOnesOffTheCount)
{
    struct Case
    {
        const char* what;
        std::function<void()> remove;
        int32_t count;
    };
    const Case cases[] = {
        {"a checked item", [&] { list->DeleteItem(2); }, 1},
        {"an unchecked item", [&] { list->DeleteItem(1); }, 2},
        {"both checked items, one by one",
         [&]
         {
             list->DeleteItem(2);
             list->DeleteItem(0);
         },
         0},
        {"every item", [&] { list->DeleteAllItems(); }, 0},
        {"the items past a smaller count", [&] { list->SetItemCount(1); }, 1},
    };
    for (const Case& c : cases)
    {
        list->SetItemCount(3);
        for (uint32_t i = 0; i < 3; ++i)
            list->SetItemChecked(i, i != 1);
        ASSERT_EQ(list->GetCheckedCount(), 2) << c.what;
        c.remove();
        EXPECT_EQ(list->GetCheckedCount(), c.count) << c.what;
        EXPECT_EQ(list->GetCheckedCount(), CheckedRecords(*list)) << c.what;
        list->SetItemCount(0);
    }
}

TEST_F(CheckedListBoxTest, ASilencedHandlerComesBackWhenItsScopeEndsByAnException)
{
    const RCPtr<LNotificationDistributor> box(BoxOfRow(0).Get());
    EXPECT_THROW((CAutoNotificationDisabler<LCheckedListBox>(list->GetClassHandler(), box, u"NID_NO_SUCH")),
                 std::exception);
    try
    {
        CAutoNotificationDisabler<LCheckedListBox> quiet(list->GetClassHandler(), box, u"NID_VALUE_CHANGE");
        EXPECT_FALSE(list->GetClassHandler()->HasHandler(box, u"NID_VALUE_CHANGE"));
        throw std::runtime_error("leaving the scope");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_TRUE(list->GetClassHandler()->HasHandler(box, u"NID_VALUE_CHANGE"));
    ui.Click(BoxPath(0));
    EXPECT_EQ(events->Count("NID_ITEM_CHECK_CHANGE"), 1u);
}

} // namespace
} // namespace OrbTest
