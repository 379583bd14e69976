// The tree view: levels, descendants and ancestors; parent indices kept right by inserts and removals in
// the middle and refused when they point at the item itself or forward; items moved to a new parent with
// their descendants; expanding and collapsing by the rows' boxes, and expanding an item without a row;
// the count of checked items kept right by deletions; indentation; boxes enabled only for items with
// children, also after a deletion took an item's last child, and spare rows set as no item; quiet row
// refreshes.
#include "OrbFramework/Controls/ListBox/Support/ListSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/TreeView/LTreeView.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;

// A tree that counts how often its records are read.
class CountingTree : public LTreeView
{
public:
    CountingTree(LControl* parent, const WString& name) : LTreeView(parent, name) {}
    using LTreeView::GetTreeItem;
    const SItem& GetTreeItem(uint32_t index) const override
    {
        ++reads;
        return LTreeView::GetTreeItem(index);
    }
    mutable uint64_t reads = 0;
};

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"300\" YSizeAbs=\"200\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    TreeWithTemplate("Framework.TreeView", "tree", 10, 10, 140, 160, 2) +
    TreeWithTemplate("Test.CountingTree", "deep", 150, 10, 140, 160) + "</SubControl>");

// A (top), B (child of A), C (child of B), D (top).
class TreeViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.AddClass(u"Test.CountingTree", &CreateFrameworkControl<CountingTree>);
        ui.SetWindowSize(300, 200);
        ASSERT_TRUE(ui.Start(kSkin));
        tree = ui.FindAs<LTreeView>("tree");
        ASSERT_TRUE(tree);
        for (const char16_t* text : {u"A", u"B", u"C", u"D"})
            tree->InsertItem(tree->GetItemCount(), Text(text));
        ASSERT_EQ(tree->SetParentIndex(1, 0), S_OK);
        ASSERT_EQ(tree->SetParentIndex(2, 1), S_OK);
        tree->RefreshRowsFrom(0);
    }

    static ConstRCPtr<LTaggableObject> Text(const char16_t* text)
    {
        return ConstRCPtr<LTaggableObject>(LWrapperStringable<WString>::Create(WString(text)).Get());
    }

    RCPtr<LTreeViewItem> RowOf(uint32_t item)
    {
        const int32_t row = tree->GetRowIndexOfItem(item);
        return row >= 0 ? tree->GetTreeRow(uint32_t(row)) : nullptr;
    }

    std::string BoxPath(uint32_t item)
    {
        const RCPtr<LTreeViewItem> row = RowOf(item);
        return row ? "tree/" + std::string(row->GetName().ToUTF8().GetData()) + "/checkBox" : "";
    }

    // Builds the tree anew from (text, parent index) records and checks the expanded items.
    void Build(const std::vector<std::pair<const char16_t*, int32_t>>& items,
               std::initializer_list<uint32_t> expanded)
    {
        tree->DeleteAllItems();
        for (const auto& [text, parent] : items)
        {
            const uint32_t index = tree->GetItemCount();
            tree->InsertItem(index, Text(text));
            ASSERT_EQ(tree->SetParentIndex(index, parent), S_OK) << index;
        }
        for (const uint32_t item : expanded)
            tree->SetItemChecked(item, true);
        for (uint32_t item = 0; item < tree->GetItemCount(); ++item)
            if (tree->GetParentIndex(item) < 0)
                tree->UpdateDescendantVisibility(item);
        tree->RefreshRowsFrom(0);
        tree->UpdateContentExtent();
    }

    // A (top), B (A), C (B), D (A), E (top), F (E), G (top); A and B expanded, so only F is hidden.
    void BuildSeven()
    {
        Build({{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"D", 0}, {u"E", -1}, {u"F", 4}, {u"G", -1}}, {0, 1});
    }

    // The records whose flag is set, counted one by one, to hold the tree's own count against.
    int32_t CheckedRecords() const
    {
        int32_t checked = 0;
        for (uint32_t item = 0; item < tree->GetItemCount(); ++item)
            checked += tree->IsItemChecked(item) ? 1 : 0;
        return checked;
    }

    std::string TextOf(uint32_t item) const { return tree->GetItemText(item).ToUTF8().GetData(); }

    // Every record in order: its text, "+" when checked, "<" and its parent's text, "*" when hidden.
    std::string Records() const
    {
        std::string out;
        for (uint32_t item = 0; item < tree->GetItemCount(); ++item)
        {
            out += (item > 0 ? " " : "") + TextOf(item) + (tree->IsItemChecked(item) ? "+" : "");
            if (const int32_t parent = tree->GetParentIndex(item); parent >= 0)
                out += "<" + (uint32_t(parent) < tree->GetItemCount() ? TextOf(uint32_t(parent)) : "?");
            out += tree->GetItem(item).hidden ? "*" : "";
        }
        return out;
    }

    // Every item directly follows its parent's earlier records: within the parent's descendants.
    void ExpectDepthFirst() const
    {
        for (uint32_t item = 0; item < tree->GetItemCount(); ++item)
            if (const int32_t parent = tree->GetParentIndex(item); parent >= 0)
            {
                EXPECT_LT(parent, int32_t(item)) << TextOf(item);
                EXPECT_LE(int32_t(item), parent + tree->GetDescendantCount(uint32_t(parent))) << TextOf(item);
            }
    }

    // What the rows show, top to bottom: the text, the depth by the indent, and the box when it can be
    // used, "[+]" expanded or "[-]" collapsed.
    std::string Rows()
    {
        std::string out;
        const double left = tree->GetTreeRow(0)->GetX();
        for (uint32_t row = 0; row < tree->GetRowCount(); ++row)
        {
            const RCPtr<LTreeViewItem> shown = tree->GetTreeRow(row);
            if (shown->GetText().IsEmpty())
                break;
            const RCPtr<LButton> box = shown->GetCheckBox();
            out += (row > 0 ? " " : "") + std::string(shown->GetText().ToUTF8().GetData()) + ":" +
                   std::to_string(int((shown->GetX() - left) / 16.0)) +
                   (box->IsEnabled() ? (box->GetNormalizedValue() >= 0.5 ? "[+]" : "[-]") : "");
        }
        return out;
    }

    RCPtr<LTreeView> tree;
};

TEST_F(TreeViewTest, LevelsDescendantsAndAncestorsFollowTheParents)
{
    struct Case
    {
        uint32_t item;
        int32_t parent;
        int32_t level;
        int32_t descendants;
    };
    for (const Case& c : {Case{0, -1, 0, 2}, Case{1, 0, 1, 1}, Case{2, 1, 2, 0}, Case{3, -1, 0, 0},
                          Case{4, -1, 0, 0}, Case{100, -1, 0, 0}})
    {
        EXPECT_EQ(tree->GetParentIndex(c.item), c.parent) << c.item;
        EXPECT_EQ(tree->GetItemLevel(c.item), c.level) << c.item;
        EXPECT_EQ(tree->GetDescendantCount(c.item), c.descendants) << c.item;
    }
    EXPECT_TRUE(tree->IsAncestor(0, 2));
    EXPECT_FALSE(tree->IsAncestor(2, 0));
    EXPECT_FALSE(tree->IsAncestor(2, 2));
    EXPECT_FALSE(tree->IsAncestor(0, 9));
    EXPECT_FALSE(tree->SortItems());
    EXPECT_EQ(tree->GetItemText(0), WString(u"A"));
}

TEST_F(TreeViewTest, InsertsAndRemovalsInTheMiddleKeepEveryParentOnItsItem)
{
    // X goes in between A and its child B.
    tree->InsertItem(1, Text(u"X"));
    EXPECT_EQ(tree->GetParentIndex(2), 0) << "B still under A";
    EXPECT_EQ(tree->GetParentIndex(3), 2) << "C still under B";
    EXPECT_EQ(tree->GetItemLevel(3), 2);
    // Removing A lifts B to the top; C stays under B.
    tree->DeleteItem(0);
    EXPECT_EQ(tree->GetItemText(1), WString(u"B"));
    EXPECT_EQ(tree->GetParentIndex(1), -1);
    EXPECT_EQ(tree->GetParentIndex(2), 1);
    EXPECT_EQ(tree->GetItemLevel(2), 1);
    // Removing B lifts C.
    tree->DeleteItem(1);
    EXPECT_EQ(tree->GetItemText(1), WString(u"C"));
    EXPECT_EQ(tree->GetParentIndex(1), -1);
    // A parent must be an earlier item: none points at itself or forward, so every walk ends.
    for (const auto& [item, parent] : {std::pair{1u, 1}, {0u, 2}, {1u, 5}, {1u, -2}, {7u, 0}})
        EXPECT_EQ(tree->SetParentIndex(item, parent), E_INVALIDARG) << item << " " << parent;
}

TEST_F(TreeViewTest, TheBoxesExpandAndCollapseTheDescendants)
{
    ASSERT_EQ(tree->ExpandItem(0), S_OK);
    ASSERT_EQ(tree->ExpandItem(1), S_OK);
    for (uint32_t item = 0; item < 4; ++item)
        EXPECT_FALSE(tree->GetItem(item).hidden) << item;
    const auto checks = ui.Record("tree", {u"NID_ITEM_CHECK_CHANGE"});
    ui.Click(BoxPath(0));
    EXPECT_FALSE(tree->IsItemChecked(0));
    EXPECT_TRUE(tree->GetItem(1).hidden);
    EXPECT_TRUE(tree->GetItem(2).hidden);
    EXPECT_FALSE(tree->GetItem(3).hidden);
    EXPECT_LT(tree->GetRowIndexOfItem(1), 0) << "a hidden item has no row";
    ASSERT_EQ(checks->GetEntries().size(), 1u);
    const auto* param =
        dynamic_cast<const LIndexedDataWithValueParam*>(checks->GetEntries()[0].parameter.Get());
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->GetIndex(), 0);
    EXPECT_EQ(param->GetValue(), 0.0);
    // With B collapsed, expanding A shows B but not C.
    ui.Click(BoxPath(0));
    ui.Click(BoxPath(1));
    EXPECT_FALSE(tree->GetItem(1).hidden);
    EXPECT_TRUE(tree->GetItem(2).hidden);
    ui.Click(BoxPath(0));
    ui.Click(BoxPath(0));
    EXPECT_TRUE(tree->GetItem(2).hidden);
    EXPECT_EQ(checks->Count("NID_ITEM_CHECK_CHANGE"), 5u);
    EXPECT_EQ(tree->GetCheckedCount(), 1) << "A checked, B not";
}

// Deleting records takes the checked ones off the count, whichever way they go, also a checked item's
// subtree with checked descendants; the boxes then move the count by one from the right place.
TEST_F(TreeViewTest, DeletingItemsTakesTheCheckedOnesOffTheCount)
{
    struct Case
    {
        const char* what;
        std::function<void()> remove;
        int32_t count;
        const char* records;
    };
    const Case cases[] = {
        {"a checked parent, its child going up", [&] { tree->DeleteItem(0); }, 1, "B+ C<B D E F<E* G"},
        {"an unchecked leaf", [&] { tree->DeleteItem(2); }, 2, "A+ B+<A D<A E F<E* G"},
        {"a checked item's subtree with a checked descendant, record by record",
         [&]
         {
             for (int i = 0; i < 4; ++i)
                 tree->DeleteItem(0);
         },
         0, "E F<E* G"},
        {"every item", [&] { tree->DeleteAllItems(); }, 0, ""},
        {"the items past a smaller count", [&] { tree->SetItemCount(2); }, 2, "A+ B+<A"},
    };
    for (const Case& c : cases)
    {
        BuildSeven();
        ASSERT_EQ(tree->GetCheckedCount(), 2) << c.what;
        c.remove();
        EXPECT_EQ(Records(), c.records) << c.what;
        EXPECT_EQ(tree->GetCheckedCount(), c.count) << c.what;
        EXPECT_EQ(tree->GetCheckedCount(), CheckedRecords()) << c.what;
    }
    // A and B checked, E expanded by its box, then A's subtree deleted: only E's check stays counted.
    BuildSeven();
    ui.Click(BoxPath(4));
    ASSERT_EQ(tree->GetCheckedCount(), 3);
    for (int i = 0; i < 4; ++i)
        tree->DeleteItem(0);
    EXPECT_EQ(tree->GetCheckedCount(), 1);
    ui.Click(BoxPath(0));
    EXPECT_EQ(Records(), "E F<E* G");
    EXPECT_EQ(tree->GetCheckedCount(), 0);
}

// A row left below the last item shows no item: neither the depth nor the usable box of the deep item it
// showed before.
TEST_F(TreeViewTest, ASpareRowHasNoIndentAndNoUsableBox)
{
    Build({{u"D", -1}, {u"A", -1}, {u"B", 1}, {u"C", 2}}, {1, 2});
    ASSERT_EQ(Rows(), "D:0 A:0[+] B:1[+] C:2");
    tree->SetItemCount(1);
    ASSERT_EQ(Rows(), "D:0");
    for (uint32_t row = 1; row < 4; ++row)
    {
        EXPECT_EQ(tree->GetTreeRow(row)->GetX(), tree->GetTreeRow(0)->GetX()) << row;
        EXPECT_FALSE(tree->GetTreeRow(row)->GetCheckBox()->IsEnabled()) << row;
    }
}

// An item below the rows has no box to use: expanding it checks the record, and the list grows by its
// children at once, so scrolling reaches them.
TEST_F(TreeViewTest, ExpandingAnItemWithoutARowLengthensTheList)
{
    std::vector<std::pair<const char16_t*, int32_t>> items(10, {u"T", -1});
    items.insert(items.end(), {{u"P", -1}, {u"X", 10}, {u"Y", 10}});
    Build(items, {});
    ASSERT_LT(tree->GetRowIndexOfItem(10), 0) << "P lies below the rows";
    const double rowHeight = tree->GetRowHeight();
    ASSERT_EQ(tree->GetClientExtent().y, 11 * rowHeight);
    ASSERT_EQ(tree->ExpandItem(10), S_OK);
    EXPECT_TRUE(tree->IsItemChecked(10));
    EXPECT_EQ(tree->GetClientExtent().y, 13 * rowHeight);
    ASSERT_EQ(tree->EnsureItemVisible(12), S_OK);
    const RCPtr<LTreeViewItem> last = RowOf(12);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetText(), WString(u"Y"));
}

// Without automatic checking the boxes only report clicks; expanding an item shown in a row still works.
TEST_F(TreeViewTest, ExpandItemExpandsAShownItemWithoutAutomaticChecking)
{
    tree->SetAutoCheck(false);
    Build({{u"A", -1}, {u"B", 0}, {u"C", 1}, {u"D", -1}}, {});
    ASSERT_EQ(Records(), "A B<A* C<B* D");
    ASSERT_GE(tree->GetRowIndexOfItem(0), 0) << "A is shown in a row";
    ASSERT_EQ(tree->ExpandItem(0), S_OK);
    EXPECT_EQ(Records(), "A+ B<A C<B* D");
    EXPECT_EQ(Rows(), "A:0[+] B:1[-] D:0");
}

TEST_F(TreeViewTest, RowsAreIndentedAndOnlyParentsHaveAUsableBox)
{
    ASSERT_EQ(tree->ExpandItem(0), S_OK);
    ASSERT_EQ(tree->ExpandItem(1), S_OK);
    EXPECT_EQ(RowOf(2)->GetX() - RowOf(0)->GetX(), 32.0);
    EXPECT_EQ(RowOf(1)->GetX() - RowOf(0)->GetX(), 16.0);
    EXPECT_TRUE(RowOf(0)->GetCheckBox()->IsEnabled());
    EXPECT_FALSE(RowOf(3)->GetCheckBox()->IsEnabled());
    // D gets a child: once its row is refreshed the box works.
    const auto checks = ui.Record("tree", {u"NID_ITEM_CHECK_CHANGE"});
    tree->InsertItem(4, Text(u"E"));
    ASSERT_EQ(tree->SetParentIndex(4, 3), S_OK);
    tree->RefreshRowsFrom(3);
    EXPECT_TRUE(RowOf(3)->GetCheckBox()->IsEnabled());
    EXPECT_EQ(checks->Count("NID_ITEM_CHECK_CHANGE"), 0u) << "refreshing rows is not checking";
}

// Deleting an item's last child leaves the item without descendants: its row shows no usable box, as a
// fresh refresh of the rows shows it, while an item that keeps a child keeps its box.
TEST_F(TreeViewTest, DeletingAnItemsLastChildLeavesItsRowWithoutAUsableBox)
{
    struct Case
    {
        const char* what;
        uint32_t item;
        const char* rows;
    };
    const Case cases[] = {
        {"the expanded B's only child", 2, "A:0[+] B:1 D:1 E:0[-] G:0"},
        {"the collapsed E's hidden only child", 5, "A:0[+] B:1[+] C:2 D:1 E:0 G:0"},
        {"A's last child, A keeping B", 3, "A:0[+] B:1[+] C:2 E:0[-] G:0"},
        {"a child whose own child goes up in its place", 1, "A:0[+] C:1 D:1 E:0[-] G:0"},
    };
    for (const Case& c : cases)
    {
        BuildSeven();
        ASSERT_EQ(Rows(), "A:0[+] B:1[+] C:2 D:1 E:0[-] G:0") << c.what;
        ASSERT_GE(tree->DeleteItem(c.item), 0) << c.what;
        EXPECT_EQ(Rows(), c.rows) << c.what;
        tree->RefreshRowsFrom(0);
        EXPECT_EQ(Rows(), c.rows) << c.what << ", refreshed";
    }
}

TEST_F(TreeViewTest, AnItemMovesWithItsDescendantsIntoItsNewParentsSubtree)
{
    struct Case
    {
        const char* what;
        uint32_t item;
        int32_t parent;
        int32_t index;
        const char* records;
    };
    const char* const unchanged = "A+ B+<A C<B D<A E F<E* G";
    const Case cases[] = {
        {"forward with its child, right after the parent", 1, 6, 5, "A+ D<A E F<E* G+ B+<G C<B"},
        {"forward into a collapsed parent", 3, 4, 4, "A+ B+<A C<B E+ D<E F<E G"},
        {"forward into the parent right after it, without children", 1, 3, 2, "A+ D+<A B+<D C<B E F<E* G"},
        {"forward under a hidden parent", 1, 5, 4, "A+ D<A E F+<E* B+<F* C<B* G"},
        {"backward, after the parent's last descendant", 5, 0, 4, "A+ B+<A C<B D<A F<A E G"},
        {"backward into a parent without children", 6, 3, 4, "A+ B+<A C<B D+<A G<D E F<E*"},
        {"backward with its collapsed child", 4, 2, 3, "A+ B+<A C+<B E<C F<E* D<A G"},
        {"to the top level, after its top-level ancestor", 2, -1, 3, "A+ B+<A D<A C E F<E* G"},
        {"up to an ancestor, after its last descendant", 2, 0, 3, "A+ B+<A D<A C<A E F<E* G"},
        {"any negative parent is the top level", 5, -4, 5, "A+ B+<A C<B D<A E F G"},
        {"already in place after the parent's subtree", 6, 4, 6, "A+ B+<A C<B D<A E+ F<E G<E"},
        {"the parent it has", 1, 0, 1, unchanged},
        {"the top level it is at", 4, -9, 4, unchanged},
        {"the first item", 0, 4, 0, unchanged},
        {"itself", 1, 1, 1, unchanged},
        {"its own descendant", 1, 2, 1, unchanged},
        {"a parent past the end", 1, 7, 1, unchanged},
        {"an item past the end", 7, 0, 7, unchanged},
    };
    for (const Case& c : cases)
    {
        BuildSeven();
        ASSERT_EQ(Records(), unchanged);
        EXPECT_EQ(tree->SetItemParent(c.item, c.parent), c.index) << c.what;
        EXPECT_EQ(Records(), c.records) << c.what;
        ExpectDepthFirst();
    }
}

TEST_F(TreeViewTest, TheRowsShowAMovedItemUnderItsExpandedParent)
{
    BuildSeven();
    ASSERT_EQ(Rows(), "A:0[+] B:1[+] C:2 D:1 E:0[-] G:0");
    // B and its child go under the collapsed E, which opens; A keeps D, and B's box keeps its state.
    ASSERT_EQ(tree->SetItemParent(1, 4), 3);
    EXPECT_EQ(Rows(), "A:0[+] D:1 E:0[+] B:1[+] C:2 F:1 G:0");
    // C goes to the top level after E's subtree; B is left without children and its box unusable.
    ASSERT_EQ(tree->SetItemParent(4, -1), 5);
    EXPECT_EQ(Rows(), "A:0[+] D:1 E:0[+] B:1 F:1 C:0 G:0");
    // G goes back under A, after D: every row from its new place down shows the records moved.
    ASSERT_EQ(tree->SetItemParent(6, 0), 2);
    EXPECT_EQ(Rows(), "A:0[+] D:1 G:1 E:0[+] B:1 F:1 C:0");
}

TEST_F(TreeViewTest, TheSelectionAndTheCaretStayOnTheirItemsWhenItemsMove)
{
    BuildSeven();
    // D selected; C moves out of A's subtree, past D.
    ASSERT_EQ(tree->SelectItems(3, 3, true), 3);
    ASSERT_EQ(tree->SetItemParent(2, -1), 3);
    ASSERT_EQ(TextOf(2), "D");
    EXPECT_EQ(tree->GetCaretIndex(), 2);
    EXPECT_EQ(tree->GetAnchorIndex(), 2);
    EXPECT_EQ(tree->GetSelectedIndices(), std::vector<uint32_t>{2});
}

// A chain of items, each the child of the one before: every walk over it takes one step per record (or
// per ancestor), so twice the depth costs about twice the reads, never four times.
TEST_F(TreeViewTest, WalksOverADeepChainGrowLinearlyWithItsDepth)
{
    const auto deep = ui.FindAs<CountingTree>("deep");
    ASSERT_TRUE(deep);
    const auto reads = [&](uint32_t depth, const std::function<void()>& walk)
    {
        deep->SetItemCount(0);
        deep->SetItemCount(depth);
        for (uint32_t i = 1; i < depth; ++i)
            deep->SetParentIndex(i, int32_t(i) - 1);
        for (uint32_t i = 0; i < depth; ++i)
            deep->SetItemChecked(i, true);
        deep->UpdateDescendantVisibility(0);
        deep->reads = 0;
        walk();
        return double(deep->reads);
    };
    const std::pair<const char*, std::function<void()>> walks[] = {
        {"descendants", [&] { EXPECT_EQ(deep->GetDescendantCount(0), int32_t(deep->GetItemCount()) - 1); }},
        {"collapse",
         [&]
         {
             deep->GetTreeItem(0).checked = 0;
             deep->UpdateDescendantVisibility(0);
             EXPECT_TRUE(deep->GetItem(deep->GetItemCount() - 1).hidden);
         }},
        {"rows", [&] { deep->RefreshRowsFrom(0); }},
    };
    for (const auto& [name, walk] : walks)
    {
        const double shallow = reads(300, walk);
        const double twice = reads(600, walk);
        EXPECT_LT(twice, 3.0 * shallow)
            << name << ": " << shallow << " reads at depth 300, " << twice << " at 600";
    }
}

} // namespace
} // namespace OrbTest
