// The multi-column list: sorting by a header (ascending, then alternating, per column, case folded only
// for A to Z), selected and marked rows moving with their data, sorts by a column the table lacks
// refused, and selection and activation mirrored and passed on.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/Controls/MultiColumnListBox/LMultiColumnListBox.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

std::string Column(int index, int x)
{
    // Column builds a 140 by 80 list at the given x and y 20. It holds a templateItem 20 high that
    // spans the list's client width. The index becomes the suffix of the list's name.
    return SubControl(
        "Framework.listboxNoScroll", "listboxNoScroll" + std::to_string(index), x, 20, 140, 80,
        "Fixture.Panel",
        "<SubControl Class=\"Framework.ListBoxItem\" Name=\"templateItem\" XSizeToControl=\"Client\" "
        "XSizeRel=\"1\" YSizeAbs=\"20\"><Skin Name=\"s\" LookList=\"Fixture.Button\"/></SubControl>");
}

std::string Header(int index, int x, int w)
{
    // Header n is 20 high at the top. In the tests, header 1 sorts column 0, header 2 sorts column
    // 1, and header 3 matches no column.
    return SubControl("Framework.Button", "buttonColumnHeader" + std::to_string(index), x, 0, w, 20,
                      "Fixture.Button");
}

// Two columns and three headers: the third header has no column.
const std::string kSkin = UiSkinDocument(
    MainControl(320, 130,
                SubControl("Framework.listbox2ColumnSortable", "table", 10, 10, 300, 100, "Fixture.Panel",
                           Header(1, 0, 140) + Header(2, 150, 100) + Header(3, 260, 30) + Column(1, 0) +
                               Column(2, 150))));

class MultiColumnListBoxTest : public UiTest
{
protected:
    // Each test starts with rows cherry/c, apple/a, Banana/b. Both columns are filled row by row,
    // so row r always holds a matching pair, and each sort below must keep those pairs together.
    void SetUp() override
    {
        ui.SetWindowSize(320, 130);
        ASSERT_TRUE(ui.Start(kSkin));
        table = ui.FindAs<LMultiColumnListBox>("table");
        ASSERT_TRUE(table);
        ASSERT_EQ(table->GetColumnCount(), 2u);
        ASSERT_EQ(table->GetHeaderCount(), 3u);
        const char16_t* names[] = {u"cherry", u"apple", u"Banana"};
        const char16_t* codes[] = {u"c", u"a", u"b"};
        for (uint32_t r = 0; r < 3; ++r)
        {
            table->GetColumn(0)->InsertItem(r, Text(names[r]));
            table->GetColumn(1)->InsertItem(r, Text(codes[r]));
        }
    }

    // Items are given their text as a stringable tagged object wrapping a WString.
    static ConstRCPtr<LTaggableObject> Text(const char16_t* text)
    {
        return ConstRCPtr<LTaggableObject>(LWrapperStringable<WString>::Create(WString(text)).Get());
    }

    // Texts reads one column's item texts top to bottom as UTF-8.
    std::vector<std::string> Texts(uint32_t column)
    {
        std::vector<std::string> texts;
        const RCPtr<LListBox>& list = table->GetColumn(column);
        for (uint32_t r = 0; r < list->GetItemCount(); ++r)
            texts.push_back(list->GetItemText(r).ToUTF8().GetData());
        return texts;
    }

    RCPtr<LMultiColumnListBox> table;
};

TEST(MultiColumnKeys, FoldOnlyCapitalLettersAndPutPrefixesFirst)
{
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        bool less;
    };
    // The underscore lies below "z" but above "Z": folded, a_b comes before AZ.
    for (const Case& c :
         {Case{u"a_b", u"AZ", true}, Case{u"AZ", u"a_b", false}, Case{u"apple", u"Banana", true},
          Case{u"Apple", u"apple", false}, Case{u"app", u"apple", true}, Case{u"apple", u"app", false},
          Case{u"", u"a", true}, Case{u"\u00C4", u"b", false}})
        EXPECT_EQ(LMultiColumnListBox::KeyLess(c.a, c.b), c.less)
            << WString(c.a).ToUTF8().GetData() << " < " << WString(c.b).ToUTF8().GetData();
}

TEST_F(MultiColumnListBoxTest, AHeaderSortsEveryColumnByItsTextsAscendingFirstThenAlternating)
{
    // The first click sorts ascending: apple, Banana, cherry. Column 1 is reordered along with it,
    // and the next sort of column 0 is set to descending.
    ui.Click("table/buttonColumnHeader1");
    EXPECT_THAT(Texts(0), ElementsAre("apple", "Banana", "cherry"));
    EXPECT_THAT(Texts(1), ElementsAre("a", "b", "c"));
    EXPECT_FALSE(table->IsNextSortAscending(0));
    ui.Click("table/buttonColumnHeader1");
    EXPECT_THAT(Texts(0), ElementsAre("cherry", "Banana", "apple"));
    EXPECT_THAT(Texts(1), ElementsAre("c", "b", "a"));
    // Each column keeps its own direction.
    ui.Click("table/buttonColumnHeader2");
    EXPECT_THAT(Texts(1), ElementsAre("a", "b", "c"));
    ui.Click("table/buttonColumnHeader1");
    EXPECT_THAT(Texts(0), ElementsAre("apple", "Banana", "cherry"));
}

TEST_F(MultiColumnListBoxTest, ASortByAColumnTheTableLacksIsRefused)
{
    // PerformSort takes a column index. 2 is one past the two columns, and -1 and 1000 are out of
    // range too.
    for (const int32_t column : {2, -1, 1000})
        EXPECT_EQ(table->PerformSort(column), E_INVALIDARG) << column;
    // Header 3 has no column, so clicking it leaves the insertion order as it was.
    ui.Click("table/buttonColumnHeader3");
    EXPECT_THAT(Texts(0), ElementsAre("cherry", "apple", "Banana"));
    EXPECT_THAT(Texts(1), ElementsAre("c", "a", "b"));
    // Sorting by codes a, b, c puts column 0 in the same order, since each row's texts move
    // together.
    EXPECT_EQ(table->PerformSort(1), S_OK);
    EXPECT_THAT(Texts(0), ElementsAre("apple", "Banana", "cherry"));
}

TEST_F(MultiColumnListBoxTest, SelectedAndMarkedRowsMoveWithTheirData)
{
    // The recorder counts NID_SELECTION_CHANGE notifications the table raises.
    const auto selection = ui.Record("table", {u"NID_SELECTION_CHANGE"});
    // Selecting row 1 (apple) in column 0 shows up in column 1 as value 1.0 on the same row.
    table->GetColumn(0)->SelectItems(1, -1, true);
    // The selection is mirrored into the other column and reported once by the table.
    EXPECT_EQ(table->GetColumn(1)->GetItemValue(1), 1.0);
    EXPECT_EQ(selection->Count("NID_SELECTION_CHANGE"), 1u);
    table->GetColumn(0)->SetItemMarked(2, true);
    // The sort puts apple at row 0 and Banana at row 1. The selection on apple and the mark on
    // Banana follow them in both columns without raising another selection change.
    EXPECT_EQ(table->PerformSort(0), S_OK);
    EXPECT_EQ(selection->Count("NID_SELECTION_CHANGE"), 1u) << "a sort is not a selection change";
    // apple (was row 1) is first now, Banana (was row 2) second.
    for (uint32_t column = 0; column < 2; ++column)
    {
        EXPECT_EQ(table->GetColumn(column)->GetItemValue(0), 1.0) << column;
        EXPECT_EQ(table->GetColumn(column)->GetItemValue(1), 0.0) << column;
        EXPECT_TRUE(table->GetColumn(column)->IsItemMarked(1)) << column;
        EXPECT_FALSE(table->GetColumn(column)->IsItemMarked(0)) << column;
    }
    // Selecting in the second column moves the single selection in the first.
    table->GetColumn(1)->SelectItems(2, -1, true);
    EXPECT_EQ(table->GetColumn(0)->GetItemValue(2), 1.0);
    EXPECT_EQ(table->GetColumn(0)->GetItemValue(0), 0.0);
    EXPECT_EQ(selection->Count("NID_SELECTION_CHANGE"), 2u);
}

TEST_F(MultiColumnListBoxTest, AColumnsActivationIsTheTables)
{
    const auto items = ui.Record("table", {u"NID_ITEM_ACTIVATED"});
    // Activation raised in column 1 is reported once by the table, and its entry carries no
    // parameter.
    table->GetColumn(1)->ActivateItem(0);
    EXPECT_EQ(items->Count("NID_ITEM_ACTIVATED"), 1u);
    EXPECT_FALSE(items->GetEntries().front().parameter);
}

} // namespace
} // namespace OrbTest
