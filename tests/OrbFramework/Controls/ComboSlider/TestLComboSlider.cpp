// The combo slider: the value text and the slider kept together, one value notification per change in
// the right order, the panel pulled back inside the root control, its looks, and a control without a
// panel.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/Controls/ComboSlider/LComboSlider.h"
#include "OrbFramework/Controls/Slider/LSlider.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

// A panel of the given width below the control, holding a slider across it.
std::string Combo(const std::string& name, int x, int y, int panelWidth)
{
    // The panel sits at y 20, just below the 20-high control, and the slider is inset 10 on each
    // side; for panelWidth 200 the slider is 180 wide and thumbEnd starts at 170, so its right
    // edge meets the slider's end at 180.
    std::string panel = SubControl(
        "Framework.ComboSlider.DropDownPanel", "dropDownPanel", 0, 20, panelWidth, 40, "Fixture.Panel",
        SubControl(
            "Framework.Slider", "slider", 10, 10, panelWidth - 20, 20, "Fixture.Channel",
            SubControl("Framework.Button", "thumbStart", 0, 0, 10, 20, "Fixture.Button") +
                SubControl("Framework.Button", "thumbEnd", panelWidth - 30, 0, 10, 20, "Fixture.Button")));
    // The 80x20 control carries a panel of 200 or 400 across, far wider than itself; the panel is
    // marked not to clip to it.
    return SubControl("Framework.ComboSlider", name, x, y, 80, 20, "Fixture.Button",
                      WithAttributes(panel, "ClipToParent=\"False\""));
}

// "combo" at x 200 with a 200 panel would end at 400, 100 past the 300-wide root; "wide" has a
// panel wider than the root itself; "plain" has no panel child at all.
const std::string kSkin = UiSkinDocument(
    MainControl(300, 200,
                Combo("combo", 200, 10, 200) + Combo("wide", 20, 100, 400) +
                    SubControl("Framework.ComboSlider", "plain", 20, 160, 80, 20, "Fixture.Button")));

class ComboSliderTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(300, 200);
        ASSERT_TRUE(ui.Start(kSkin));
        combo = ui.FindAs<LComboSlider>("combo");
        slider = ui.FindAs<LSlider>("combo/dropDownPanel/slider");
        ASSERT_TRUE(combo && slider);
        // Each test then works in 0 to 127 without decimals, so a normalized value shows as a
        // whole number: 0.25 is 31.75 and shows as 32.
        combo->SetValueRange(0.0, 127.0, 0);
    }

    RCPtr<LComboSlider> combo;
    RCPtr<LSlider> slider;
};

TEST_F(ComboSliderTest, TheValueShowsAsTextAndMovesTheSlider)
{
    // Recording starts here, so the counts below hold only the notifications of these calls.
    const auto values = ui.Record("combo", {u"NID_VALUE_CHANGE"});
    // The call returns the normalized value it kept, and the slider follows although the panel was
    // never opened.
    EXPECT_EQ(combo->SetNormalizedValue(0.25), 0.25);
    EXPECT_EQ(combo->GetText(), WString(u"32")) << "31.75 without decimals";
    EXPECT_EQ(slider->GetNormalizedValue(), 0.25);
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 1u);
    // The top of the range reads 127 and brings the second notification.
    combo->SetNormalizedValue(1.0);
    EXPECT_EQ(combo->GetText(), WString(u"127"));
    EXPECT_EQ(values->Count("NID_VALUE_CHANGE"), 2u);
}

TEST_F(ComboSliderTest, TheSlidersChangeReachesTheControlRightAfterIt)
{
    ui.Click("combo");
    ASSERT_TRUE(combo->IsDropDownOpen());
    const auto values = ui.Record("combo", {u"NID_VALUE_CHANGE"});
    // One recorder watches both sources, so Lines keeps their order as "name:id" across the two.
    values->Watch(slider.Get(), u"NID_VALUE_CHANGE");
    // Half of 127 is 63.5, which shows as 64.
    slider->SetNormalizedValue(0.5);
    EXPECT_THAT(values->Lines(), ElementsAre("slider:NID_VALUE_CHANGE", "combo:NID_VALUE_CHANGE"));
    EXPECT_EQ(combo->GetNormalizedValue(), 0.5);
    EXPECT_EQ(combo->GetText(), WString(u"64"));
}

TEST_F(ComboSliderTest, ThePanelOpensInsideTheRootControl)
{
    // abs is the horizontal shift expected on the panel's layout, rootX the panel's expected left
    // edge in the window.
    struct Case
    {
        const char* combo;
        double abs;
        int rootX;
    };
    // Right edge 50 beyond the root's: 50 to the left; wider than the root: at the root's left edge.
    for (const Case& c : {Case{"combo", -100.0, 100}, Case{"wide", -20.0, 0}})
    {
        const RCPtr<LComboSlider> control = ui.FindAs<LComboSlider>(c.combo);
        EXPECT_FALSE(control->IsDropDownOpen()) << c.combo;
        EXPECT_EQ(control->ShowDropDown(true), S_OK) << c.combo;
        EXPECT_TRUE(control->IsDropDownOpen()) << c.combo;
        // For "combo", -100 brings the panel's left edge from 200 to 100, so its right edge meets
        // the root's at 300; for "wide", -20 brings it from 20 to 0.
        EXPECT_EQ(control->GetDropDownPanel()->GetLayout()->Position(0).abs, c.abs) << c.combo;
        EXPECT_EQ(ui.OriginOf(std::string(c.combo) + "/dropDownPanel").x, c.rootX) << c.combo;
        // Closing each panel lets the next case start from a closed control.
        control->ShowDropDown(false);
    }
}

TEST_F(ComboSliderTest, TheLookTellsHoverFocusOpenAndDisabled)
{
    // The window gave the first control the focus.
    EXPECT_EQ(combo->GetShownLookIndex(), 1);
    ui.FindAs<LComboSlider>("plain")->SetFocus(true);
    EXPECT_EQ(combo->GetShownLookIndex(), 0);
    ui.MoveTo("combo");
    EXPECT_EQ(combo->GetShownLookIndex(), 2);
    ui.Click("combo");
    EXPECT_TRUE(combo->IsDropDownOpen());
    EXPECT_EQ(combo->GetShownLookIndex(), 5);
    // This point lies inside the root but outside every control, so the open control loses its
    // hover look: 5 becomes 4.
    ui.MoveTo(PointI(5, 190));
    EXPECT_EQ(combo->GetShownLookIndex(), 4);
    ui.Click("combo");
    EXPECT_FALSE(combo->IsDropDownOpen());
    // The pointer is moved again after the close so the hover state is taken anew with the pointer
    // away.
    ui.MoveTo(PointI(5, 190));
    EXPECT_EQ(combo->GetShownLookIndex(), 1) << "focused";
    combo->SetEnabled(false);
    EXPECT_EQ(combo->GetShownLookIndex(), 6);
}

TEST_F(ComboSliderTest, WithoutAPanelItIsAPlainValueText)
{
    // Without a panel, opening fails with E_FAIL and stays closed, yet the value text still works:
    // half of 0 to 10 shows as 5.
    const RCPtr<LComboSlider> plain = ui.FindAs<LComboSlider>("plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetDropDownPanel());
    EXPECT_EQ(plain->ShowDropDown(true), E_FAIL);
    EXPECT_FALSE(plain->IsDropDownOpen());
    plain->SetValueRange(0.0, 10.0, 0);
    plain->SetNormalizedValue(0.5);
    EXPECT_EQ(plain->GetText(), WString(u"5"));
}

} // namespace
} // namespace OrbTest
