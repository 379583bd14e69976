// The list row: the look its state calls for, the pressed looks while the pointer leaves and returns,
// rows that never take the focus, and the tooltip of a truncated row.
#include "OrbFramework/Controls/ListBox/Support/ListSkin.h"
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/ListBoxItem/LListBoxItem.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// The skin holds one row control at 20,20, 120 by 20 pixels with the fixture's button looks, and a
// button at 20,120 that can take the focus instead.
const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"300\" YSizeAbs=\"200\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    ListBox("Framework.ListBoxItem", "row", 20, 20, 120, 20, "Fixture.Button") +
    ListBox("Framework.Button", "focusHolder", 20, 120, 60, 30, "Fixture.Button") + "</SubControl>");

class ListBoxItemTest : public UiTest
{
protected:
    // The window matches the main control's 300 by 200, and the row starts with text, so every
    // case that is not blank has something to show.
    void SetUp() override
    {
        ui.SetWindowSize(300, 200);
        ASSERT_TRUE(ui.Start(kSkin));
        row = ui.FindAs<LListBoxItem>("row");
        ASSERT_TRUE(row);
        row->SetText(WString(u"text"));
    }

    RCPtr<LListBoxItem> row;
};

TEST_F(ListBoxItemTest, TheLookFollowsValueMarkHoverEnabledAndBlank)
{
    struct Case
    {
        bool on;
        bool marked;
        bool hovered;
        bool enabled;
        bool blank;
        int32_t look;
    };
    // Each case sets the value, mark, hover, enabling and blank flags and expects one look index:
    // for example, on and enabled alone gives 7, off and disabled gives 6, and blank gives 13
    // whether the row is hovered, enabled or neither.
    const Case cases[] = {
        {false, false, false, true, false, 0},  {false, false, true, true, false, 1},
        {false, true, false, true, false, 3},   {true, false, false, true, false, 7},
        {true, true, true, true, false, 11},    {false, false, false, false, false, 6},
        {true, false, true, false, false, 13},  {false, false, true, true, true, 13},
        {false, false, false, false, true, 13},
    };
    for (const Case& c : cases)
    {
        // Blank is cleared and the text put back before each case, because a blank row ends with
        // empty text and would carry that into the next case.
        row->SetBlank(false);
        row->SetText(WString(u"text"));
        row->SetNormalizedValue(c.on ? 1.0 : 0.0);
        row->SetMarked(c.marked);
        row->SetForcedHover(c.hovered);
        row->SetEnabled(c.enabled);
        // Blank is set last, after every other flag, so the expected look 13 is checked on top of
        // whatever state came before it.
        row->SetBlank(c.blank);
        // On failure the five flags are printed as digits in case order, which identifies the row
        // of the table.
        EXPECT_EQ(row->ComputeLookIndex(), c.look) << c.on << c.marked << c.hovered << c.enabled << c.blank;
        // The shown look is checked with no pump in between, so it must already match the computed
        // look.
        EXPECT_EQ(row->GetShownLookIndex(), c.look);
        EXPECT_EQ(row->GetText().IsEmpty(), c.blank);
    }
}

TEST_F(ListBoxItemTest, APressDraggedOffShowsHoverAndDraggedBackShowsPressed)
{
    const PointI center = ui.CenterOf("row");
    // Pressing and then moving 60 pixels down takes the pointer off the 20-pixel row while the
    // button stays held.
    ui.Press(center);
    ui.MoveTo(PointI(center.x, center.y + 60));
    EXPECT_EQ(row->GetShownLookIndex(), 1);
    ui.MoveTo(center);
    // Back over the row with the button still down, the row shows look 2 again; releasing over it
    // leaves look 1.
    EXPECT_EQ(row->GetShownLookIndex(), 2);
    ui.Release(center);
    EXPECT_EQ(row->GetShownLookIndex(), 1);
    // A row never takes the focus.
    EXPECT_FALSE(row->HasFocus());
}

TEST_F(ListBoxItemTest, ATruncatedRowOffersItsTextAsTooltip)
{
    // The text is far wider than the row's 120 pixels, so the row reports it as truncated.
    row->SetText(WString(u"a text far too long for a row one hundred and twenty pixels wide"));
    EXPECT_TRUE(row->IsTextTruncated());
    EXPECT_EQ(row->GetToolTipText(), row->GetText());
    row->SetText(WString(u"short"));
    // Once the text fits, the tooltip is the empty string.
    EXPECT_EQ(row->GetToolTipText(), WString());
}

} // namespace
} // namespace OrbTest
