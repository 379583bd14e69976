// The list box: items from a string table, the row pool and scrolling by rows, selection by pointer and
// keys, activation, the anchor and caret following inserted, deleted and sorted items, popup mode.
#include "OrbFramework/Controls/ListBox/Support/ListSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Controls/ListBox/LListBox.h"
#include "OrbFramework/Controls/ListBoxItem/LItemConditionsParam.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"
#include "Platform/Window/HostMessage.h"
#include "Platform/Window/VirtualKeys.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

// A list with the multi-selection settings on (extended, or toggling for any other mode).
template <int32_t Mode> class MultiList : public LListBox
{
public:
    MultiList(LControl* parent, const WString& name) : LListBox(parent, name)
    {
        mMultiSelect = true;
        mSelectionMode = Mode;
    }
};

// A list that counts how often it measures the height of its items (a walk over every item).
class CountingList : public LListBox
{
public:
    CountingList(LControl* parent, const WString& name) : LListBox(parent, name) {}
    int32_t GetItemsHeight() const override
    {
        ++heightWalks;
        return LListBox::GetItemsHeight();
    }
    mutable int heightWalks = 0;
};

// A row of the skin's own, as wide as the list's client part.
std::string FixedRow(const std::string& name, int y)
{
    return "<SubControl Class=\"Framework.ListBoxItem\" Name=\"" + name + "\" YPositionAbs=\"" +
           std::to_string(y) +
           "\" XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"20\">"
           "<Skin Name=\"s\" LookList=\"Fixture.Button\"/></SubControl>";
}

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"520\" YSizeAbs=\"260\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    ListWithTemplate("Framework.ListBox", "list", 10, 10, 150, 100, 20) +
    ListWithTemplate("Test.ExtendedList", "multi", 180, 10, 150, 100, 20) +
    ListWithTemplate("Test.ToggleList", "toggle", 350, 10, 150, 100, 20) +
    ListWithTemplate("Framework.ListBox", "flat", 180, 130, 150, 60, 0) +
    ListBox("Framework.listboxNoScroll", "fixed", 350, 130, 150, 60, "Fixture.Panel",
            FixedRow("item1", 0) + FixedRow("item2", 20) + FixedRow("item4", 40)) +
    ListBox("Framework.Button", "focusHolder", 10, 200, 60, 30, "Fixture.Button") +
    ListWithTemplate("Test.CountingList", "counting", 10, 120, 60, 40, 20) +
    ListWithTemplate("Framework.ListBox", "tall", 80, 120, 60, 40, 100000000) + "</SubControl>");

const std::string kStrings =
    UiStringsDocument(UiStringTable("Fixture.Panel|list", {{"ITEM.00", "Alpha"},
                                                           {"ITEM.02", "Gamma"},
                                                           {"ITEM.-1", "before the array"},
                                                           {"ITEM.99999999", "a hundred million"},
                                                           {"ITEM.+1x", "Beta"},
                                                           {"LIST.ITEM.05", "not an item id"}}) +
                      UiStringTable("Framework.listboxNoScroll|item1", {{"LABEL", "One"}}) +
                      UiStringTable("Framework.listboxNoScroll|item2", {{"LABEL", "Two"}}));

class ListBoxTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.AddClass(u"Test.ExtendedList", &CreateFrameworkControl<MultiList<1>>);
        ui.AddClass(u"Test.ToggleList", &CreateFrameworkControl<MultiList<2>>);
        ui.AddClass(u"Test.CountingList", &CreateFrameworkControl<CountingList>);
        ui.SetWindowSize(520, 260);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
        list = ui.FindAs<LListBox>("list");
        multi = ui.FindAs<LListBox>("multi");
        ASSERT_TRUE(list && multi);
    }

    static void Fill(LListBox& box, std::initializer_list<const char16_t*> texts)
    {
        box.DeleteAllItems();
        for (const char16_t* text : texts)
            box.InsertItem(box.GetItemCount(), LWrapperStringable<WString>::Create(WString(text)));
    }

    static std::vector<std::string> Texts(const LListBox& box)
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < box.GetItemCount(); ++i)
            texts.emplace_back(box.GetItemText(i).ToUTF8().GetData());
        return texts;
    }

    // The middle of the row that shows the item, in window coordinates.
    PointI RowCenter(LListBox& box, uint32_t item)
    {
        const int32_t row = box.GetRowIndexOfItem(item);
        EXPECT_GE(row, 0) << "item " << item << " has no row";
        return UiFixture::CenterInWindow(*box.GetRow(uint32_t(row)));
    }

    // A left click with modifier keys held (MouseKeyFlag bits), or the second press of a double click,
    // as the native window reports them.
    void ClickWith(PointI point, uint32_t mouseKeys, bool doubleClick = false)
    {
        using namespace Platform;
        ui.MoveTo(point);
        uint32_t keysDown = 0;
        if ((mouseKeys & MouseKeyFlag::Shift) != 0)
            keysDown |= ModifierKeyDown::LeftShift;
        if ((mouseKeys & MouseKeyFlag::Control) != 0)
            keysDown |= ModifierKeyDown::LeftControl;
        const WindowPoint at{point.x, point.y};
        ui.SendTo(
            ui.TopWindow(),
            MakeButtonMessage(doubleClick ? HostMessageKind::ButtonDoubleClick : HostMessageKind::ButtonDown,
                              0, MouseButton::Left, at, mouseKeys | MouseKeyFlag::LeftButton, keysDown));
        ui.SendTo(ui.TopWindow(), MakeButtonMessage(HostMessageKind::ButtonUp, 0, MouseButton::Left, at,
                                                    mouseKeys, keysDown));
    }

    void Key(LListBox& box, const std::string& key)
    {
        box.SetFocus(true);
        ui.Key(key);
    }

    RCPtr<LListBox> list;
    RCPtr<LListBox> multi;
};

TEST_F(ListBoxTest, ItemIdsOfTheStringTableGiveIndexesAndIgnoreNegativeAndAbsurdOnes)
{
    // ITEM.00, ITEM.+1x (read as 1) and ITEM.02; the gap-free result has no hundred-million entries.
    EXPECT_THAT(Texts(*list), ElementsAre("Alpha", "Beta", "Gamma"));
    EXPECT_EQ(list->LoadItemsFromStringTable(nullptr), E_INVALIDARG);
    EXPECT_EQ(list->GetItemCount(), 3u);
}

TEST_F(ListBoxTest, RowsFillOnlyTheVisibleHeightAndSpareRowsAreEmptyAndDisabled)
{
    // 100 high with rows of 20: five rows, whatever the number of items.
    EXPECT_EQ(list->GetRowHeight(), 20);
    EXPECT_EQ(list->GetRowCount(), 5u);
    for (uint32_t row = 3; row < 5; ++row)
    {
        EXPECT_EQ(list->GetRow(row)->GetText(), WString()) << row;
        EXPECT_FALSE(list->GetRow(row)->IsEnabled()) << row;
    }
    EXPECT_TRUE(list->GetRow(2)->IsEnabled());
    list->SetItemCount(100);
    EXPECT_EQ(list->GetRowCount(), 5u);
    EXPECT_EQ(list->GetItemsHeight(), 2000);
}

TEST_F(ListBoxTest, ARowTemplateWithoutHeightGivesRowsOfFourteen)
{
    const RCPtr<LListBox> flat = ui.FindAs<LListBox>("flat");
    EXPECT_EQ(flat->GetRowHeight(), 14);
    EXPECT_EQ(flat->GetRowCount(), 5u);
}

TEST_F(ListBoxTest, FixedRowsBecomeItemsUntilANameIsMissing)
{
    const RCPtr<LListBox> fixed = ui.FindAs<LListBox>("fixed");
    EXPECT_THAT(Texts(*fixed), ElementsAre("One", "Two"));
    EXPECT_EQ(fixed->GetRowCount(), 2u);
    ui.Click(RowCenter(*fixed, 1));
    EXPECT_THAT(fixed->GetSelectedIndices(), ElementsAre(1u));
    fixed->InsertItem(0, LWrapperStringable<WString>::Create(WString(u"Zero")));
    EXPECT_EQ(fixed->GetRow(0)->GetText(), WString(u"Zero"));
    EXPECT_EQ(fixed->GetRow(1)->GetText(), WString(u"One"));
}

TEST_F(ListBoxTest, ScrollingMovesWhatTheRowsShowInWholeRows)
{
    list->SetItemCount(100);
    for (uint32_t i = 0; i < 100; ++i)
        list->SetItemData(i, LWrapperStringable<WString>::Create(WString::Format(u"item %u", i)));
    EXPECT_EQ(list->EnsureItemVisible(99), S_OK);
    EXPECT_EQ(list->GetTopIndex(), 95u);
    EXPECT_EQ(list->GetRow(0)->GetText(), WString(u"item 95"));
    EXPECT_EQ(list->GetRow(4)->GetText(), WString(u"item 99"));
    // 2.9 rows down shows item 2 first: the division truncates.
    list->SetScrollOffset(PointD(0, 2.9 * 20));
    EXPECT_EQ(list->GetTopIndex(), 2u);
    // An item above the top becomes the top; one inside the rows scrolls nothing.
    list->EnsureItemVisible(0);
    EXPECT_EQ(list->GetTopIndex(), 0u);
    list->EnsureItemVisible(4);
    EXPECT_EQ(list->GetTopIndex(), 0u);
    EXPECT_EQ(list->EnsureItemVisible(100), E_INVALIDARG);
}

TEST_F(ListBoxTest, AClickSelectsItsItemOnceAndADoubleClickIsAnnounced)
{
    Fill(*list, {u"a", u"b", u"c"});
    auto recorder = ui.Record("list", {u"NID_SELECTION_CHANGE", u"NID_ITEM_DOUBLE_CLICKED"});
    ui.Click(RowCenter(*list, 1));
    EXPECT_EQ(list->GetItemValue(1), 1.0);
    EXPECT_EQ(list->GetCaretIndex(), 1);
    // The only selected item clicked again: nothing changes, nothing is sent.
    ui.Click(RowCenter(*list, 1));
    ui.Click(RowCenter(*list, 2));
    EXPECT_EQ(list->GetItemValue(1), 0.0);
    EXPECT_THAT(recorder->Ids(), ElementsAre("NID_SELECTION_CHANGE", "NID_SELECTION_CHANGE"));
    recorder->Clear();
    ui.Click(RowCenter(*list, 0));
    ClickWith(RowCenter(*list, 0), 0, true);
    EXPECT_THAT(recorder->Ids(), ElementsAre("NID_SELECTION_CHANGE", "NID_ITEM_DOUBLE_CLICKED"));
}

TEST_F(ListBoxTest, KeysMoveTheCaretAndEnterActivatesIt)
{
    Fill(*list, {u"a", u"b", u"c"});
    auto recorder = ui.Record("list", {u"NID_ITEM_ACTIVATED"});
    // Enter without a caret does nothing; Down without one starts at the first item.
    Key(*list, "VKEY_RETURN");
    EXPECT_EQ(recorder->Count("NID_ITEM_ACTIVATED"), 0u);
    Key(*list, "VKEY_DOWN");
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(0u));
    Key(*list, "VKEY_UP");
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(0u));
    Key(*list, "VKEY_DOWN");
    Key(*list, "VKEY_DOWN");
    Key(*list, "VKEY_DOWN");
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(2u));
    Key(*list, "VKEY_RETURN");
    EXPECT_EQ(recorder->Count("NID_ITEM_ACTIVATED"), 1u);
    // Only the listed combinations move: Ctrl+Up is not the list's.
    EXPECT_EQ(list->OnKeyHook(LKeyParam::Create(0x21260000u, 0, 0, 1)), 1);
    EXPECT_EQ(list->OnKeyHook(LKeyParam::Create(0x20260000u, 0, 0, 1)), 0);
}

TEST_F(ListBoxTest, TheCaretFollowsItsItemWhenItemsAreInsertedDeletedOrSorted)
{
    Fill(*list, {u"d", u"b", u"e", u"a"});
    list->SelectItems(2, -1, true);
    ASSERT_EQ(list->GetCaretIndex(), 2);
    list->InsertItem(0, LWrapperStringable<WString>::Create(WString(u"c")));
    EXPECT_EQ(list->GetCaretIndex(), 3);
    EXPECT_EQ(list->GetItemText(uint32_t(list->GetCaretIndex())), WString(u"e"));
    list->DeleteItem(1);
    EXPECT_EQ(list->GetCaretIndex(), 2);
    EXPECT_EQ(list->GetAnchorIndex(), 2);
    // Enter activates the item the user sees selected.
    std::vector<std::string> activated;
    auto recorder = ui.Record("list", {u"NID_ITEM_ACTIVATED"});
    Key(*list, "VKEY_RETURN");
    ASSERT_EQ(recorder->Count("NID_ITEM_ACTIVATED"), 1u);
    EXPECT_EQ(list->GetItemText(uint32_t(list->GetCaretIndex())), WString(u"e"));
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(uint32_t(list->GetCaretIndex())));
    // c b e a -> a b c e; the caret stays on "e" and no selection change is sent.
    auto changes = ui.Record("list", {u"NID_SELECTION_CHANGE"});
    EXPECT_TRUE(list->SortItems());
    EXPECT_THAT(Texts(*list), ElementsAre("a", "b", "c", "e"));
    EXPECT_EQ(list->GetCaretIndex(), 3);
    EXPECT_EQ(list->GetItemValue(3), 1.0);
    EXPECT_EQ(changes->Count("NID_SELECTION_CHANGE"), 0u);
    // Deleting the caret's own item leaves no caret to activate.
    list->DeleteItem(3);
    EXPECT_EQ(list->GetCaretIndex(), -1);
    EXPECT_EQ(list->GetSelectedCount(), 0);
}

TEST_F(ListBoxTest, DeselectingTheCaretMovesItToASelectedNeighbour)
{
    Fill(*multi, {u"a", u"b", u"c", u"d", u"e"});
    // A range selected from first to last (the caret), then items deselected, then the caret's item.
    struct Case
    {
        int32_t first;
        int32_t last;
        std::vector<uint32_t> deselectedBefore;
        int32_t expectedCaret;
    };
    const Case cases[] = {
        {3, 1, {}, 2},     // a selected item below
        {0, 1, {}, 0},     // only one above
        {0, 3, {1, 2}, 0}, // neither: the anchor
    };
    for (const Case& c : cases)
    {
        multi->SelectItems(c.first, c.last, true);
        for (uint32_t index : c.deselectedBefore)
            multi->DeselectItem(index);
        ASSERT_EQ(multi->GetCaretIndex(), c.last);
        multi->DeselectItem(uint32_t(c.last));
        EXPECT_EQ(multi->GetCaretIndex(), c.expectedCaret) << c.first << ".." << c.last;
    }
    multi->ClearSelection();
    auto recorder = ui.Record("multi", {u"NID_SELECTION_CHANGE"});
    multi->ClearSelection();
    EXPECT_EQ(recorder->Count("NID_SELECTION_CHANGE"), 0u);
}

TEST_F(ListBoxTest, ModifierClicksExtendAndToggleInAnExtendedList)
{
    Fill(*multi, {u"a", u"b", u"c", u"d", u"e"});
    ui.Click(RowCenter(*multi, 1));
    ClickWith(RowCenter(*multi, 3), Platform::MouseKeyFlag::Shift);
    EXPECT_THAT(multi->GetSelectedIndices(), ElementsAre(1u, 2u, 3u));
    ClickWith(RowCenter(*multi, 2), Platform::MouseKeyFlag::Control);
    ClickWith(RowCenter(*multi, 4), Platform::MouseKeyFlag::Control);
    EXPECT_THAT(multi->GetSelectedIndices(), ElementsAre(1u, 3u, 4u));
    // Any other mode toggles on every click.
    const RCPtr<LListBox> toggle = ui.FindAs<LListBox>("toggle");
    Fill(*toggle, {u"a", u"b", u"c"});
    ui.Click(RowCenter(*toggle, 0));
    ui.Click(RowCenter(*toggle, 2));
    ui.Click(RowCenter(*toggle, 0));
    EXPECT_THAT(toggle->GetSelectedIndices(), ElementsAre(2u));
}

TEST_F(ListBoxTest, MarkedAndBlankItemsShowInTheirRows)
{
    Fill(*list, {u"a", u"b", u"c"});
    EXPECT_EQ(list->SetItemMarked(0, true), 1);
    EXPECT_EQ(list->SetItemBlank(1, true), 1);
    EXPECT_EQ(list->SetItemMarked(7, true), 0);
    EXPECT_EQ(list->GetRow(0)->GetShownLookIndex(), 3);
    EXPECT_EQ(list->GetRow(1)->GetShownLookIndex(), 13);
    EXPECT_EQ(list->GetRow(1)->GetText(), WString());
    list->SetItemBlank(1, false);
    EXPECT_EQ(list->GetRow(1)->GetText(), WString(u"b"));
    // A whole record at once; the value is written without counting it as a selection.
    list->SetItem(2, LWrapperStringable<WString>::Create(WString(u"z")), 1.0, true, false);
    EXPECT_EQ(list->GetRow(2)->GetShownLookIndex(), 10);
    EXPECT_EQ(list->GetSelectedCount(), 0);
}

TEST_F(ListBoxTest, FindItemAnswersTheHighestMatchAndSelectNextMatchWrapsRound)
{
    Fill(*list, {u"x", u"Same", u"y", u"same"});
    EXPECT_EQ(list->FindItem(WString(u"same"), false), 3);
    EXPECT_EQ(list->FindItem(WString(u"Same"), true), 1);
    EXPECT_EQ(list->FindItem(WString(u"none"), false), -1);
    EXPECT_EQ(list->SelectNextMatch(WString(u"SAME"), 1, false), 3);
    EXPECT_EQ(list->SelectNextMatch(WString(u"SAME"), 3, false), 1);
    EXPECT_EQ(list->SelectNextMatch(WString(u"SAME"), 3, true), -1);
}

TEST_F(ListBoxTest, DeletingTheWidestItemMeasuresTheOthersAgain)
{
    Fill(*list, {u"i", u"a much longer text", u"mid text"});
    const int32_t widest = list->GetWidestItemWidth();
    EXPECT_EQ(widest, list->GetItemWidth(1));
    EXPECT_GT(widest, list->GetItemWidth(2));
    list->DeleteItem(0);
    EXPECT_EQ(list->GetWidestItemWidth(), widest);
    list->DeleteItem(0);
    EXPECT_EQ(list->GetWidestItemWidth(), list->GetItemWidth(0));
    EXPECT_LT(list->GetWidestItemWidth(), widest);
}

TEST_F(ListBoxTest, InPopupModeHoverSelectsQuietlyAndAReleaseOverAnItemActivatesIt)
{
    Fill(*list, {u"a", u"b", u"c"});
    list->SetPopupMode(true);
    auto hover = ui.Record("list", {u"NID_ITEM_HOVER_CONDITION_CHANGE"});
    auto recorder = ui.Record("list", {u"NID_SELECTION_CHANGE", u"NID_ITEM_ACTIVATED"});
    ui.MoveTo(RowCenter(*list, 2));
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(2u));
    // The row's hover change goes out with the item it shows and the look it now shows (on, hovered).
    ASSERT_FALSE(hover->GetEntries().empty());
    const auto* item = dynamic_cast<const LItemConditionsParam*>(hover->GetEntries().back().parameter.Get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemIndex(), 2);
    EXPECT_EQ(item->GetLookIndex(), 8);
    EXPECT_TRUE(item->GetHover());
    // The press on a row is held by the list, so it sees the drag to another row and the release.
    ui.Press(RowCenter(*list, 2));
    EXPECT_EQ(ui.RootWindow().GetCaptureControl().Get(), static_cast<LControl*>(list.Get()));
    ui.MoveTo(RowCenter(*list, 1));
    EXPECT_THAT(list->GetSelectedIndices(), ElementsAre(1u));
    ui.Release(RowCenter(*list, 1));
    EXPECT_THAT(recorder->Ids(), ElementsAre("NID_ITEM_ACTIVATED"));
    EXPECT_EQ(list->GetCaretIndex(), 1);
    EXPECT_FALSE(list->IsVisible());
}

TEST_F(ListBoxTest, ALongListShowsItsBarAndTheRowsOfItsScrolledItems)
{
    list->SetItemCount(40);
    for (uint32_t i = 0; i < 40; ++i)
        list->SetItemData(i, LWrapperStringable<WString>::Create(WString::Format(u"Program %u", i + 1)));
    list->SelectItems(12, -1, true);
    EXPECT_EQ(list->GetTopIndex(), 8u);
    ASSERT_TRUE(ui.SavePng("list-scrolled.png"));
    // The bar takes its room at the right; the selected item's row shows the on look.
    EXPECT_TRUE(list->IsVerticalBarShown());
    EXPECT_EQ(list->GetClientSize().width, 134.0);
    const PointI selected = RowCenter(*list, 12);
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(selected.x - 50, selected.y)), 7);
    const PointI other = RowCenter(*list, 9);
    EXPECT_EQ(ButtonLookOfColor(ui.Pixel(other.x - 50, other.y)), 0);
    // A point of the fifth row names the item that row shows; the bar's place names none.
    EXPECT_EQ(list->GetItemAtPoint(PointI(20, 90)), 12);
    EXPECT_EQ(list->GetItemAtPoint(PointI(140, 90)), -1);
    // The bar's value follows the offset in whole rows: 8 of the 35 rows it can scroll.
    EXPECT_NEAR(list->GetVerticalBar()->GetNormalizedValue(), 8.0 / 35.0, 1e-9);
}

// A batch measures the height of the items once at its end, in popup mode too (the drop-down list of a
// combo box), so filling a list is linear in its items.
TEST_F(ListBoxTest, FillingTheItemsInABatchMeasuresTheirHeightOnce)
{
    const auto counting = ui.FindAs<CountingList>("counting");
    ASSERT_TRUE(counting);
    for (const bool popup : {false, true})
    {
        counting->SetPopupMode(popup);
        std::vector<int> walks;
        for (const uint32_t count : {10u, 1000u})
        {
            counting->SetItemCount(0);
            counting->heightWalks = 0;
            ASSERT_EQ(counting->SetItemCount(count), int32_t(count));
            walks.push_back(counting->heightWalks);
        }
        EXPECT_EQ(walks[0], walks[1]) << (popup ? "popup" : "plain") << ": walks grow with the items";
    }
}

// A tall row template times a long list: the height reaches the largest one and stays there.
TEST_F(ListBoxTest, TheHeightOfTallItemsStopsAtTheLargestHeight)
{
    const auto tall = ui.FindAs<LListBox>("tall");
    ASSERT_TRUE(tall);
    ASSERT_EQ(tall->GetRowHeight(), 100000000);
    for (const bool popup : {false, true})
    {
        tall->SetPopupMode(popup);
        for (const auto& [count, height] : {std::pair{21u, 2100000000}, {22u, INT32_MAX}, {3000u, INT32_MAX}})
        {
            tall->SetItemCount(count);
            EXPECT_EQ(tall->GetItemsHeight(), height) << count << (popup ? " popup" : " plain");
        }
    }
}

} // namespace
} // namespace OrbTest
