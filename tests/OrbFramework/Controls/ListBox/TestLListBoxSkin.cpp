// The list box and its skin: measuring the row template whatever width limits the skin gives the list,
// the descriptor applied again (as on a skin change), and the list's own looks for focus and enabling.
#include "OrbFramework/Controls/ListBox/Support/ListSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/Controls/ListBox/LListBox.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <gtest/gtest.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Row(const std::string& name, const std::string& attributes)
{
    return "<SubControl Class=\"Framework.ListBoxItem\" Name=\"" + name + "\" " + attributes +
           "><Skin Name=\"s\" LookList=\"Fixture.Button\"/></SubControl>";
}

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"520\" YSizeAbs=\"300\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    // Rows as wide as the client part, on a list that may not be narrower than it is.
    ListWithTemplate("Framework.ListBox", "bounded", 10, 10, 150, 100, 20, " XMinSizeAbs=\"150\"") +
    // Rows as wide as their text, on a list without a minimum width.
    ListBox("Framework.ListBox", "expanding", 180, 10, 150, 100, "Fixture.Panel",
            Row("templateItem", "XSizeAbs=\"0\" YSizeAbs=\"20\" TextOverflowXType=\"Expand\"")) +
    ListBox(
        "Framework.listboxNoScroll", "fixed", 350, 10, 150, 60, "Fixture.Panel",
        Row("item1", "YPositionAbs=\"0\" XSizeToControl=\"Client\" XSizeRel=\"1\" YSizeAbs=\"20\"") +
            Row("item2", "YPositionAbs=\"20\" XSizeToControl=\"Client\" XSizeRel=\"1\" YSizeAbs=\"20\"")) +
    ListBox("Fixture.Panel", "holder", 10, 130, 340, 120, "Fixture.Panel",
            ListBox("Framework.ListBox", "threeLooks", 0, 0, 150, 100, "Fixture.Channel",
                    Row("templateItem", "XSizeToControl=\"Client\" XSizeRel=\"1\" YSizeAbs=\"20\"")) +
                ListBox("Framework.ListBox", "oneLook", 170, 0, 150, 100, "Fixture.Panel",
                        Row("templateItem", "XSizeToControl=\"Client\" XSizeRel=\"1\" YSizeAbs=\"20\""))) +
    ListBox("Framework.Button", "focusHolder", 400, 200, 60, 30, "Fixture.Button") + "</SubControl>");

class ListBoxSkinTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(520, 300);
        ASSERT_TRUE(ui.Start(kSkin));
    }

    static void Add(LListBox& box, const char16_t* text)
    {
        box.InsertItem(box.GetItemCount(), LWrapperStringable<WString>::Create(WString(text)));
    }

    static SizeLimitSpec MinimumX(const LControl& control)
    {
        SizeLimitSpec minimum;
        control.GetLayout()->GetMinSize(LLayoutDescriptor::AxisX, minimum);
        return minimum;
    }
};

TEST_F(ListBoxSkinTest, TemplateRowsSizedToTheClientPartDoNotCountTheListWidthInItemWidths)
{
    const RCPtr<LListBox> bounded = ui.FindAs<LListBox>("bounded");
    ASSERT_TRUE(bounded);
    Add(*bounded, u"");
    Add(*bounded, u"Alpha");
    ASSERT_GT(bounded->GetRowCount(), 0u);
    // An empty item is as wide as the template's own margins, not as the list's 134-pixel client part.
    EXPECT_LT(bounded->GetItemWidth(0), 20);
    EXPECT_GT(bounded->GetItemWidth(1), bounded->GetItemWidth(0));
    EXPECT_LT(bounded->GetItemWidth(1), 100);
    // The width and the limits of the skin are back once the template is measured.
    EXPECT_EQ(bounded->GetWidth(), 150.0);
    EXPECT_EQ(MinimumX(*bounded).abs, 150.0);
}

TEST_F(ListBoxSkinTest, ExpandingTemplateKeepsTheSkinWidthAsTheListMinimum)
{
    const RCPtr<LListBox> expanding = ui.FindAs<LListBox>("expanding");
    ASSERT_TRUE(expanding);
    EXPECT_EQ(MinimumX(*expanding).abs, 150.0);
    // A short item sets the client width to the item's width, which the minimum holds at the skin's.
    Add(*expanding, u"a");
    ui.Pump();
    EXPECT_EQ(expanding->GetWidth(), 150.0);
    // A long one widens the list past it.
    Add(*expanding, u"A rather long item text that is wider than the list the skin gave");
    ui.Pump();
    EXPECT_GT(expanding->GetWidth(), 150.0);
}

RCPtr<LControlDescriptor> ChildDescriptor(const LControl& control, const char16_t* name)
{
    const RCPtrArray<LControlDescriptor>& children = control.GetDescriptor()->GetChildren();
    for (uint32_t i = 0; i < children.GetCount(); ++i)
        if (children.GetAt(i)->GetName() == WString(name))
            return children.GetAt(i);
    return RCPtr<LControlDescriptor>();
}

TEST_F(ListBoxSkinTest, DescriptorAppliedAgainDropsTheRowsAndATemplateFromTheSkinBringsThemBack)
{
    const RCPtr<LListBox> bounded = ui.FindAs<LListBox>("bounded");
    ASSERT_TRUE(bounded);
    for (const char16_t* text : {u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven", u"Eight"})
        Add(*bounded, text);
    bounded->EnsureItemVisible(7);
    const uint32_t top = bounded->GetTopIndex();
    ASSERT_GT(top, 0u);
    ASSERT_GT(bounded->GetRowCount(), 0u);

    // The skin names no rows: they leave the tree and the list, the items stay, and every row operation
    // answers "no row" instead of reaching a released control.
    EXPECT_GE(bounded->ApplyDescriptor(bounded->GetDescriptor()), 0);
    ui.Pump();
    EXPECT_EQ(bounded->GetRowCount(), 0u);
    EXPECT_EQ(bounded->GetItemCount(), 8u);
    EXPECT_EQ(bounded->GetRowIndexOfItem(top), -1);
    Add(*bounded, u"Nine");
    EXPECT_EQ(bounded->GetRowCount(), 0u);

    // Only a "templateItem" may come without a control; it is measured and rows are made from it again.
    EXPECT_EQ(bounded->AddChildFromDescriptor(nullptr, ChildDescriptor(*bounded, u"vBar")), E_FAIL);
    EXPECT_EQ(bounded->AddChildFromDescriptor(bounded->FindChildByName(WString(u"vBar")).Get(),
                                              RCPtr<LControlDescriptor>()),
              0);
    ASSERT_EQ(bounded->AddChildFromDescriptor(nullptr, ChildDescriptor(*bounded, u"templateItem")), 0);
    EXPECT_EQ(bounded->FindChildByName(WString(u"templateItem")), RCPtr<LControl>());
    Add(*bounded, u"Ten");
    ASSERT_GT(bounded->GetRowCount(), 0u);
    const int32_t row = bounded->GetRowIndexOfItem(bounded->GetTopIndex());
    ASSERT_GE(row, 0);
    EXPECT_EQ(bounded->GetRow(uint32_t(row))->GetText(), bounded->GetItemText(bounded->GetTopIndex()));
    EXPECT_EQ(bounded->GetWidth(), 150.0);
}

TEST_F(ListBoxSkinTest, FixedRowFromTheSkinKeepsItsPlaceAmongTheRows)
{
    const RCPtr<LListBox> fixed = ui.FindAs<LListBox>("fixed");
    ASSERT_TRUE(fixed);
    ASSERT_EQ(fixed->GetRowCount(), 2u);
    const RCPtr<LControl> second = fixed->FindChildByName(WString(u"item2"));
    ASSERT_TRUE(second);
    fixed->SetItemData(1, LWrapperStringable<WString>::Create(WString(u"Second")));

    // The row's descriptor applied again through the list: it stays the list's second row and still
    // shows the second item.
    EXPECT_GE(fixed->AddChildFromDescriptor(second.Get(), ChildDescriptor(*fixed, u"item2")), 0);
    ASSERT_EQ(fixed->GetRowCount(), 2u);
    EXPECT_EQ(fixed->GetRow(0), fixed->FindChildByName(WString(u"item1")).Get());
    EXPECT_EQ(fixed->GetRow(1), second.Get());
    EXPECT_EQ(fixed->GetItemIndexOfRow(second.Get()), 1);
    fixed->SetItemData(1, LWrapperStringable<WString>::Create(WString(u"Again")));
    EXPECT_EQ(second->GetText(), WString(u"Again"));
}

// The list shows look 1 while it or a parent is disabled, else look 2 while it has the focus, else look
// 0; a list with fewer looks shows look 0.
TEST_F(ListBoxSkinTest, OwnLookFollowsFocusAndEnabling)
{
    enum Step
    {
        Focus,
        FocusElsewhere,
        Disable,
        DisableParent,
    };
    struct Case
    {
        const char* list;
        std::vector<Step> steps;
        int32_t look;
    };
    const Case cases[] = {
        {"holder/threeLooks", {Focus}, 2},         {"holder/threeLooks", {Focus, FocusElsewhere}, 0},
        {"holder/threeLooks", {Disable}, 1},       {"holder/threeLooks", {Focus, Disable}, 1},
        {"holder/threeLooks", {DisableParent}, 1}, {"holder/oneLook", {Focus}, 0},
        {"holder/oneLook", {Disable}, 0},
    };
    const RCPtr<LControl> holder = ui.Find("holder");
    const RCPtr<LControl> focusHolder = ui.Find("focusHolder");
    ASSERT_TRUE(holder && focusHolder);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.list << " after " << c.steps.size() << " steps");
        const RCPtr<LListBox> box = ui.FindAs<LListBox>(c.list);
        ASSERT_TRUE(box);
        for (const Step step : c.steps)
        {
            switch (step)
            {
            case Focus:
                box->SetFocus(true);
                break;
            case FocusElsewhere:
                focusHolder->SetFocus(true);
                break;
            case Disable:
                box->SetEnabled(false);
                break;
            case DisableParent:
                holder->SetEnabled(false);
                break;
            }
            ui.Pump();
        }
        EXPECT_EQ(box->GetShownLookIndex(), c.look);
        holder->SetEnabled(true);
        box->SetEnabled(true);
        focusHolder->SetFocus(true);
        ui.Pump();
        EXPECT_EQ(box->GetShownLookIndex(), 0);
    }
}

} // namespace
} // namespace OrbTest
