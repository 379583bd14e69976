// The tooltip as the control base shows it: its delay, its stay, the quick succession, what removes
// it, and where it is placed.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "OrbFramework/Controls/ToolTip/LToolTip.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// Builds the skin XML for one framework button at an absolute place and size; for example,
// Button("left", 10, 10, 60, 30) covers x 10 to 70 and y 10 to 40, so the pointer at (30, 20) lies
// on it.
std::string Button(const std::string& name, int x, int y, int w, int h)
{
    return "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" XPositionAbs=\"" +
           std::to_string(x) + "\" YPositionAbs=\"" + std::to_string(y) + "\" XSizeAbs=\"" +
           std::to_string(w) + "\" YSizeAbs=\"" + std::to_string(h) +
           "\"><Skin Name=\"b\" LookList=\"Fixture.Button\"/></SubControl>";
}

const std::string kSkin = UiSkinDocument(
    "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"300\" YSizeAbs=\"200\">"
    "<Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
    Button("left", 10, 10, 60, 30) + Button("right", 80, 10, 60, 30) + Button("quiet", 150, 10, 60, 30) +
    Button("long", 10, 100, 60, 30) + Button("edge", 240, 150, 60, 50) +
    "</SubControl>"
    "<SubControl Class=\"Framework.ToolTip\" Name=\"toolTip\" Z_Order=\"9999\" ClipToParent=\"False\" "
    "XSizeAbs=\"0\" YSizeAbs=\"18\" TextOverflowXType=\"Expand\"><Skin Name=\"t\" "
    "LookList=\"Fixture.ToolTip\"/>"
    "</SubControl>");

// Only left, right, edge and long get TOOLTIP text; quiet has none, which the last test relies on.
const std::string kStrings = UiStringsDocument(
    UiStringTable("Fixture.Panel|left", {{"TOOLTIP", "Left pad"}}) +
    UiStringTable("Fixture.Panel|right", {{"TOOLTIP", "Right pad"}}) +
    UiStringTable("Fixture.Panel|edge", {{"TOOLTIP", "Near the corner"}}) +
    UiStringTable("Fixture.Panel|long",
                  {{"TOOLTIP", "A tooltip whose text is far wider than the whole window it is shown in, "
                               "so that it must be limited to the window's width"}}));

class ToolTipTest : public UiTest
{
protected:
    void SetUp() override
    {
        // The last hide time is set through the class, not an instance, so it carries across
        // tests; resetting it keeps a previous test's hide from making this test's first tooltip
        // skip its delay.
        LToolTip::SetLastHideTime(0);
        ui.SetWindowSize(300, 200);
        ASSERT_TRUE(ui.Start(kSkin, kStrings));
    }

    // The tooltip is looked up as the owner's child named toolTip, so this is null when the owner
    // has none.
    RCPtr<LToolTip> TipOf(const std::string& owner) { return ui.FindAs<LToolTip>(owner + "/toolTip"); }
    bool Shown(const std::string& owner)
    {
        const RCPtr<LToolTip> tip = TipOf(owner);
        // A tooltip can exist while it still waits out its delay, so existing alone does not count
        // as shown.
        return tip && tip->IsVisibleInChain(true);
    }
};

TEST_F(ToolTipTest, ATooltipAppearsAfterHalfASecondBelowThePointerAndGoesAfterFiveMore)
{
    const PointI pointer(30, 20);
    ui.MoveTo(pointer);
    ASSERT_TRUE(TipOf("left"));
    EXPECT_EQ(TipOf("left")->GetText().ToUTF8(), WString(u"Left pad").ToUTF8());
    ui.Advance(495);
    EXPECT_FALSE(Shown("left"));
    // 495 plus 33 makes 528 ms, past the half-second delay.
    ui.Advance(33);
    ASSERT_TRUE(Shown("left"));
    // With the pointer at (30, 20), the tooltip's origin is (30, 40).
    EXPECT_EQ(ui.OriginOf("left/toolTip"), PointI(pointer.x, pointer.y + 20));
    // Its text sets its width, and it paints over everything at its place.
    EXPECT_GT(TipOf("left")->GetWidth(), 30.0);
    EXPECT_EQ(ui.Pixel(pointer.x + 1, pointer.y + 21), kToolTipColor);
    // At 5518 ms the tooltip is still up; 66 ms more reaches 5584 ms, past 500 plus 5000, so it is
    // removed and the owner holds no idle requests.
    ui.Advance(4990);
    EXPECT_TRUE(Shown("left"));
    ui.Advance(66);
    EXPECT_FALSE(TipOf("left"));
    EXPECT_EQ(ui.Find("left")->GetIdleRequestCount(), 0);
    // The owner did not change: no new tooltip.
    ui.MoveTo(PointI(31, 21));
    ui.Advance(1000);
    EXPECT_FALSE(TipOf("left"));
}

TEST_F(ToolTipTest, TheNextTooltipWithinFiftyMillisecondsShowsAtOnce)
{
    ui.MoveTo(PointI(30, 20));
    ui.Advance(528);
    ASSERT_TRUE(Shown("left"));
    // The left tooltip is taken down when the pointer leaves, so right follows within 50 ms and
    // shows at once at (100, 40).
    ui.MoveTo(PointI(100, 20));
    EXPECT_TRUE(Shown("right"));
    EXPECT_EQ(ui.OriginOf("right/toolTip"), PointI(100, 40));
    // After a tooltip went by itself, the next one within 50 ms shows at once too; later it waits.
    ui.Advance(5050);
    ASSERT_FALSE(TipOf("right"));
    ui.MoveTo(PointI(30, 20));
    EXPECT_TRUE(Shown("left"));
    // Passing over quiet hides left, so right shows at once right after.
    ui.MoveTo(PointI(160, 20));
    ui.MoveTo(PointI(100, 20));
    EXPECT_TRUE(Shown("right")) << "the left one was hidden just now";
    ui.Advance(5050);
    // Right hid by itself after 5050 ms, and the extra 100 ms puts the next owner past the 50 ms
    // window, so left waits again.
    ui.Advance(100);
    ui.MoveTo(PointI(30, 20));
    EXPECT_FALSE(Shown("left"));
}

TEST_F(ToolTipTest, AKeyOrAButtonRemovesTheTooltipUntilTheOwnerChanges)
{
    struct Case
    {
        const char* name;
        bool key;
        uint32_t wait;
    };
    for (const Case& c : {Case{"key while waiting", true, 100}, Case{"key while shown", true, 600},
                          Case{"button while waiting", false, 100}, Case{"button while shown", false, 600}})
    {
        // Passing over quiet first makes the owner change each round, so every case starts a fresh
        // tooltip on left.
        ui.MoveTo(PointI(160, 20));
        ui.MoveTo(PointI(30, 20));
        ui.Advance(c.wait);
        ASSERT_TRUE(TipOf("left")) << c.name;
        if (c.key)
            ui.Key("VKEY_SPACE");
        else
        {
            ui.Press(PointI(30, 20), 4);
            ui.Release(PointI(30, 20), 4);
        }
        ui.Advance(1000);
        EXPECT_FALSE(TipOf("left")) << c.name;
        // This lets every pending tooltip and the 50 ms window run out before the next case.
        ui.Advance(5100);
    }
}

TEST_F(ToolTipTest, ATooltipStaysInsideTheWindowAndNoWiderThanItLessEightPixels)
{
    // The edge button spans 240 to 300 and 150 to 200, so a tooltip below the pointer would cross
    // the window; it is pushed back until its right and bottom edges meet 300 and 200.
    ui.MoveTo(PointI(290, 190));
    ui.Advance(528);
    ASSERT_TRUE(Shown("edge"));
    const RCPtr<LToolTip> tip = TipOf("edge");
    const PointI origin = ui.OriginOf("edge/toolTip");
    EXPECT_EQ(origin.x + int(tip->GetWidth()), 300);
    EXPECT_EQ(origin.y + int(tip->GetHeight()), 200);
    ui.MoveTo(PointI(40, 110));
    ui.Advance(528);
    ASSERT_TRUE(Shown("long"));
    // The width of 292 is the window's 300 less 8.
    EXPECT_EQ(TipOf("long")->GetWidth(), 292.0);
    EXPECT_GE(ui.OriginOf("long/toolTip").x, 0);
}

TEST_F(ToolTipTest, ATooltipHiddenTwiceLeavesItsOwnerOnce)
{
    ui.MoveTo(PointI(30, 20));
    ui.Advance(5600);
    ASSERT_FALSE(TipOf("left"));
    ui.MoveTo(PointI(160, 20));
    ui.MoveTo(PointI(30, 20));
    ui.Advance(528);
    const RCPtr<LToolTip> tip = TipOf("left");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->Hide(), S_OK);
    // A second Hide still returns S_OK and leaves the state idle.
    EXPECT_EQ(tip->Hide(), S_OK);
    EXPECT_EQ(tip->GetState(), LToolTip::kIdle);
    // The tooltip leaves its owner only after pumping, and the double hide leaves no idle request
    // on either object.
    ui.Pump();
    EXPECT_FALSE(TipOf("left"));
    EXPECT_EQ(ui.Find("left")->GetIdleRequestCount(), 0);
    EXPECT_EQ(tip->GetIdleRequestCount(), 0);
}

TEST_F(ToolTipTest, AControlWithoutTextGetsNoTooltip)
{
    // The pointer at (170, 20) lies on quiet; without text no tooltip child is created at all.
    ui.MoveTo(PointI(170, 20));
    ui.Advance(600);
    EXPECT_FALSE(TipOf("quiet"));
    EXPECT_EQ(ui.Find("quiet")->GetChildCount(), 0u);
}

} // namespace
} // namespace OrbTest
