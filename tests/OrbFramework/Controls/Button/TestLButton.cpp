// The button: toggle and radio values, the look it shows for its state, the simulated click of the
// Enter key, auto-repeat timing and disabled buttons.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Notification/LNotification.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using ::testing::ElementsAre;

// Builds the XML for a 60 by 30 Framework.Button at the absolute position x, y, drawn with the
// Fixture.Button look list; when params is not empty, it is wrapped in a CreateParamList. For
// example, Button("toggle", 150, 10, ...) sits 70 pixels right of "plain".
std::string Button(const std::string& name, int x, int y, const std::string& params = "")
{
    std::string element = "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" XPositionAbs=\"" +
                          std::to_string(x) + "\" YPositionAbs=\"" + std::to_string(y) +
                          "\" XSizeAbs=\"60\" YSizeAbs=\"30\"><Skin Name=\"b\" LookList=\"Fixture.Button\"/>";
    if (!params.empty())
        element += "<CreateParamList>" + params + "</CreateParamList>";
    return element + "</SubControl>";
}

// The value text goes in exactly as written, so the skin can pass "True", "true" and "yes" and the
// tests can see which spellings turn a flag on.
std::string Param(const std::string& id, const std::string& value)
{
    return "<CreateParam ID=\"" + id + "\" Type=\"Boolean\">" + value + "</CreateParam>";
}

// Five buttons sit along the top row and two more at y 130. The "group" panel at y 60 holds two
// radio buttons and a toggle that is not a radio button. Tests reach the grouped buttons through
// paths such as "group/radioA".
const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"400\" YSizeAbs=\"200\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    Button("first", 10, 10) + Button("plain", 80, 10) +
    Button("toggle", 150, 10, Param("AUTO_VALUE_SET", "True")) +
    Button("lowerToggle", 220, 10, Param("AUTO_VALUE_SET", "true")) +
    Button("notTrue", 290, 10, Param("AUTO_VALUE_SET", "yes")) +
    "<SubControl Class=\"Fixture.Panel\" Name=\"group\" YPositionAbs=\"60\" XSizeAbs=\"400\" YSizeAbs=\"50\">"
    "<Skin Name=\"g\" LookList=\"Fixture.Panel\"/>" +
    Button("radioA", 10, 10, Param("AUTO_VALUE_SET", "True") + Param("IS_RADIO", "True")) +
    Button("radioB", 80, 10, Param("AUTO_VALUE_SET", "True") + Param("IS_RADIO", "True")) +
    Button("sibling", 150, 10, Param("AUTO_VALUE_SET", "True")) + "</SubControl>" +
    Button("repeat", 10, 130) + Button("disabled", 80, 130) + "</SubControl>");

class ButtonTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(400, 200);
        // The ASSERT in SetUp ends each test at once if the skin document fails to start.
        ASSERT_TRUE(ui.Start(kSkin));
    }

    RCPtr<LButton> ButtonAt(const std::string& path) { return ui.FindAs<LButton>(path); }

    // The look a button shows, read from its top left pixels.
    int32_t ShownLook(const std::string& path)
    {
        // The pixel one step inside the origin lies within the button. ButtonLookOfColor maps its
        // colour back to a look index, so the tests check the look by what is drawn rather than by
        // the button's state.
        const PointI origin = ui.OriginOf(path);
        return ButtonLookOfColor(ui.Pixel(origin.x + 1, origin.y + 1));
    }
};

TEST_F(ButtonTest, AClickChangesTheValueOnlyOfToggleAndRadioButtons)
{
    // The number of clicks equals the length of valuesAfterClicks, and entry i is the normalized
    // value expected after click i + 1.
    struct Case
    {
        const char* path;
        std::vector<double> valuesAfterClicks;
    };
    const Case cases[] = {
        {"plain", {0.0, 0.0}},
        {"toggle", {1.0, 0.0}},
        {"lowerToggle", {1.0, 0.0}},
        {"notTrue", {0.0, 0.0}},
        // A radio button clicked while on stays on.
        {"group/radioA", {1.0, 1.0}},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case keeps left-click counts from earlier cases out of this
        // count.
        const auto clicks = ui.Record(c.path, {u"NID_LEFT_CLICK"});
        for (size_t i = 0; i < c.valuesAfterClicks.size(); ++i)
        {
            ui.Click(c.path);
            EXPECT_EQ(ButtonAt(c.path)->GetNormalizedValue(), c.valuesAfterClicks[i])
                << c.path << " click " << i;
        }
        // Every click reports NID_LEFT_CLICK, including clicks on buttons whose value never
        // changes.
        EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), c.valuesAfterClicks.size()) << c.path;
    }
}

TEST_F(ButtonTest, ARadioButtonSwitchesItsRadioSiblingsOffBeforeItsOwnChangeGoesOut)
{
    // radioA starts on, and so does the non-radio sibling, so the click on radioB shows which
    // buttons it switches off.
    ButtonAt("group/radioA")->SetChecked(true);
    ButtonAt("group/sibling")->SetChecked(true);
    // All three buttons feed one recorder, so Lines() gives the order of changes across buttons.
    const auto values = ui.Record("group/radioA", {u"NID_VALUE_CHANGE"});
    values->Watch(ButtonAt("group/radioB").Get(), u"NID_VALUE_CHANGE");
    values->Watch(ButtonAt("group/sibling").Get(), u"NID_VALUE_CHANGE");
    ui.Click("group/radioB");
    EXPECT_THAT(values->Lines(), ElementsAre("radioA:NID_VALUE_CHANGE", "radioB:NID_VALUE_CHANGE"));
    EXPECT_EQ(values->GetEntries()[0].value, 0.0);
    EXPECT_EQ(values->GetEntries()[1].value, 1.0);
    // The sibling sends no change and stays on, because only buttons marked IS_RADIO are switched
    // off.
    EXPECT_TRUE(ButtonAt("group/sibling")->IsOn());
}

TEST_F(ButtonTest, TheLookFollowsHoverPressDragFocusValueAndEnabling)
{
    // The looks asserted here are 0 at rest and 1 under the pointer. After the press gives focus
    // they are 3 plus an offset: 0 pressed without motion, 2 while dragging, 1 while dragging off
    // the button.
    EXPECT_EQ(ShownLook("plain"), 0);
    ui.MoveTo("plain");
    EXPECT_EQ(ShownLook("plain"), 1);
    // A press without motion keeps the hover base until the drag begins.
    const PointI center = ui.CenterOf("plain");
    ui.Press(center);
    EXPECT_EQ(ShownLook("plain"), 3 + 0) << "focused by the press, captured, not dragging";
    // A move of two pixels with the button held starts the drag.
    ui.MoveTo(PointI(center.x + 2, center.y));
    EXPECT_EQ(ShownLook("plain"), 3 + 2);
    // Off the button while dragging: the hover base, unless the button keeps its pressed look.
    ui.MoveTo(PointI(center.x + 200, center.y + 100));
    EXPECT_EQ(ShownLook("plain"), 3 + 1);
    ui.Release(PointI(center.x + 200, center.y + 100));
    // After release, only the focus base of 3 remains.
    EXPECT_EQ(ShownLook("plain"), 3);
    // With the pressed look kept, dragging off the button still shows 3 + 2 instead of 3 + 1.
    ButtonAt("lowerToggle")->SetKeepPressedLook(true);
    const PointI keep = ui.CenterOf("lowerToggle");
    ui.Press(keep);
    ui.MoveTo(PointI(keep.x + 2, keep.y));
    ui.MoveTo(PointI(keep.x + 100, keep.y + 100));
    EXPECT_EQ(ShownLook("lowerToggle"), 3 + 2);
    ui.Release(PointI(keep.x + 100, keep.y + 100));
    ButtonAt("toggle")->SetChecked(true);
    // The checked toggle, neither focused nor hovered, shows 7.
    EXPECT_EQ(ShownLook("toggle"), 7);
    struct Case
    {
        const char* path;
        bool on;
        int32_t look;
    };
    // A disabled button shows 6 when off and 13 when on.
    for (const Case& c : {Case{"disabled", false, 6}, Case{"disabled", true, 13}})
    {
        ButtonAt(c.path)->SetChecked(c.on);
        ButtonAt(c.path)->SetEnabled(false);
        EXPECT_EQ(ShownLook(c.path), c.look) << "on " << c.on;
    }
}

TEST_F(ButtonTest, EnterShowsThePressedLookAndClicksAfterAHundredAndFiftyMilliseconds)
{
    for (const bool on : {false, true})
    {
        const RCPtr<LButton> button = ButtonAt("plain");
        button->SetChecked(on);
        // The button needs focus for VKEY_RETURN to reach it.
        ASSERT_GE(button->SetFocus(true), 0);
        const auto clicks = ui.Record("plain", {u"NID_LEFT_CLICK"});
        ui.Key("VKEY_RETURN");
        // The pressed look shows as soon as the key goes down: 2 when off, 9 when on.
        EXPECT_EQ(ShownLook("plain"), on ? 9 : 2);
        // 132 ms is four 33 ms passes, still under 150, so no click yet. One more pass reaches 165
        // ms, past 150, and the click goes out.
        ui.Advance(132);
        EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), 0u);
        ui.Advance(33);
        EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), 1u);
        EXPECT_EQ(ShownLook("plain"), on ? 10 : 3);
        // Once the click is done the button keeps no idle request running.
        EXPECT_EQ(button->GetIdleRequestCount(), 0);
        // With Ctrl the key is not the button's.
        ui.Key("Ctrl+VKEY_RETURN");
        EXPECT_FALSE(button->IsClickPending());
        ui.Advance(200);
        EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), 1u);
    }
}

TEST_F(ButtonTest, ASecondSimulatedClickCompletesThePendingOne)
{
    const auto clicks = ui.Record("toggle", {u"NID_LEFT_CLICK"});
    const RCPtr<LButton> button = ButtonAt("toggle");
    // The notification is delivered straight to the button, with no key or focus involved, and
    // starts a pending click.
    DeliverNotification(RCPtr<LNotificationReceiver>(button.Get()), u"NID_SIMULATE_CLICK", nullptr);
    ui.Advance(66);
    // The second simulated click finishes the first one at once (one click, value 1.0) and starts
    // a new pending click. That click goes out 165 ms later and switches the toggle back to 0.0.
    DeliverNotification(RCPtr<LNotificationReceiver>(button.Get()), u"NID_SIMULATE_CLICK", nullptr);
    EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), 1u);
    EXPECT_EQ(button->GetNormalizedValue(), 1.0);
    ui.Advance(132);
    EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), 1u);
    ui.Advance(33);
    EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), 2u);
    EXPECT_EQ(button->GetNormalizedValue(), 0.0);
    EXPECT_EQ(button->GetIdleRequestCount(), 0);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTheSimulatedClick)
{
    const RCPtr<LButton> button = ButtonAt("disabled");
    button->SetEnabled(false);
    const auto clicks = ui.Record("disabled", {u"NID_LEFT_CLICK"});
    DeliverNotification(RCPtr<LNotificationReceiver>(button.Get()), u"NID_SIMULATE_CLICK", nullptr);
    // Nothing is left pending, so the 300 ms that follow produce no click.
    EXPECT_FALSE(button->IsClickPending());
    ui.Advance(300);
    EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), 0u);
}

TEST_F(ButtonTest, HoldingAnAutoRepeatButtonRepeatsAfterThreeTenthsThenEveryTenth)
{
    const RCPtr<LButton> button = ButtonAt("repeat");
    button->SetAutoRepeat(true);
    const auto repeats = ui.Record("repeat", {u"NID_BUTTON_AUTOREPEAT"});
    // Repeat times are measured from this clock reading, taken before the press.
    const uint32_t start = ui.Clock().NowMilliseconds();
    ui.Press("repeat");
    ui.Advance(600);
    std::vector<uint32_t> times;
    for (const auto& entry : repeats->GetEntries())
        times.push_back(entry.time - start);
    // At the press, then on the first idle pass past 300 ms, then on the first pass past each further
    // 100 ms counted from that pass (the overshoot is not carried): with 33 ms passes, every fourth.
    EXPECT_THAT(times, ElementsAre(0u, 330u, 462u, 594u));
    // Off the button the countdown stands still; back on, it goes on from where it was.
    ui.MoveTo(PointI(300, 180));
    ui.Advance(500);
    EXPECT_EQ(repeats->Count("NID_BUTTON_AUTOREPEAT"), 4u);
    ui.MoveTo("repeat");
    // Two passes back on the button are not enough to reach the next repeat. The third pass
    // completes the countdown that stopped while the pointer was away.
    ui.Advance(66);
    EXPECT_EQ(repeats->Count("NID_BUTTON_AUTOREPEAT"), 4u);
    ui.Advance(33);
    EXPECT_EQ(repeats->Count("NID_BUTTON_AUTOREPEAT"), 5u);
    ui.Release("repeat");
    ui.Advance(500);
    EXPECT_EQ(repeats->Count("NID_BUTTON_AUTOREPEAT"), 5u);
    // Releasing the button ends the run and gives back its idle request.
    EXPECT_EQ(button->GetIdleRequestCount(), 0);
    // A disabled button starts no run.
    button->SetEnabled(false);
    ui.Press("repeat");
    ui.Advance(400);
    ui.Release("repeat");
    EXPECT_EQ(repeats->Count("NID_BUTTON_AUTOREPEAT"), 5u);
}

TEST_F(ButtonTest, AnInertButtonLetsThePointerThrough)
{
    const RCPtr<LButton> button = ButtonAt("plain");
    // An inert button receives no pointer input, so the click below sends no NID_LEFT_CLICK.
    button->SetInert(true);
    const auto clicks = ui.Record("plain", {u"NID_LEFT_CLICK"});
    ui.Click("plain");
    EXPECT_EQ(clicks->Count("NID_LEFT_CLICK"), 0u);
}

TEST_F(ButtonTest, ATruncatedLabelIsItsOwnTooltip)
{
    const RCPtr<LButton> button = ButtonAt("plain");
    // A label that fits keeps the tooltip from the table. A label too long for the 60 pixel width
    // replaces it with the full label text.
    button->SetToolTipText(u"from the table");
    button->SetText(u"OK");
    EXPECT_EQ(button->GetToolTipText().ToUTF8(), WString(u"from the table").ToUTF8());
    button->SetText(u"A label far too long for sixty pixels");
    EXPECT_EQ(button->GetToolTipText().ToUTF8(), WString(u"A label far too long for sixty pixels").ToUTF8());
}

} // namespace
} // namespace OrbTest
