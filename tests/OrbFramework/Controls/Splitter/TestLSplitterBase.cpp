// The splitters: a horizontal bar between a top control and a bottom one that follows it, a vertical bar
// that names no control and only its follower limits; the travel bounded by every minimum, the bar put
// back relative to the resized control, the bar pulled back when the parent shrinks, and its looks.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/Support/SubControlXml.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/Controls/Splitter/LSplitterBase.h"

#include <gmock/gmock.h>

namespace OrbTest
{
namespace
{

using namespace Orb;

// Column "stack" (200 x 300): "top" 100 high (at least 40), the bar right below it, "bottom" from the
// bar to the stack's end (at least 50). Row "row" (200 x 60): a free bar at x 100 and "right" from the
// bar to the row's end (at least 30).
const std::string kSkin = UiSkinDocument(MainControl(
    460, 320,
    SubControl(
        "Fixture.Panel", "stack", 10, 10, 200, 300, "Fixture.Panel",
        WithAttributes(SubControl("Fixture.Panel", "top", 0, 0, 200, 100, "Fixture.Channel"),
                       "YMinSizeAbs=\"40\" LayoutOrder=\"1\"") +
            WithAttributes(SubControl("Framework.SplitterH", "bar", 0, 0, 200, 8, "Fixture.Button"),
                           "YPositionToControl=\"top\" YPositionRel=\"1\" LayoutOrder=\"2\"") +
            WithAttributes(
                SubControl("Fixture.Panel", "bottom", 0, 0, 200, 0, "Fixture.Channel"),
                "YPositionToControl=\"bar\" YPositionRel=\"1\" YSizeToControl=\"Parent\" YSizeRel=\"1\" "
                "YMinSizeAbs=\"50\" LayoutOrder=\"3\"")) +
        SubControl(
            "Fixture.Panel", "row", 240, 10, 200, 60, "Fixture.Panel",
            WithAttributes(SubControl("Framework.SplitterV", "free", 100, 0, 8, 60, "Fixture.Button"),
                           "LayoutOrder=\"1\"") +
                WithAttributes(SubControl("Fixture.Panel", "right", 0, 0, 0, 60, "Fixture.Channel"),
                               "XPositionToControl=\"free\" XPositionRel=\"1\" XSizeToControl=\"Parent\" "
                               "XSizeRel=\"1\" XMinSizeAbs=\"30\" LayoutOrder=\"2\""))));

class SplitterTest : public UiTest
{
protected:
    void SetUp() override
    {
        ui.SetWindowSize(460, 320);
        ASSERT_TRUE(ui.Start(kSkin));
        bar = ui.FindAs<LSplitterBase>("stack/bar");
        free = ui.FindAs<LSplitterBase>("row/free");
        ASSERT_TRUE(bar && free);
    }

    double Height(const std::string& path) { return ui.Find(path)->GetHeight(); }

    RCPtr<LSplitterBase> bar;
    RCPtr<LSplitterBase> free;
};

TEST_F(SplitterTest, OrientationChoosesTheAxis)
{
    EXPECT_EQ(bar->GetOrientation(), 0);
    EXPECT_EQ(bar->GetAxis(), 1);
    EXPECT_EQ(free->GetOrientation(), 1);
    EXPECT_EQ(free->GetAxis(), 0);
    EXPECT_EQ(bar->GetY(), 100.0);
    EXPECT_EQ(Height("stack/bottom"), 192.0);
    EXPECT_EQ(ui.Find("row/right")->GetWidth(), 92.0);
}

TEST_F(SplitterTest, DraggingResizesThePreviousControlWithinEveryLimit)
{
    struct Case
    {
        int dy;
        double top;
        const char* why;
    };
    // The bottom may shrink by 142 before its minimum of 50, the top by 60 before its minimum of 40.
    for (const Case& c : {Case{30, 130, "free travel"}, Case{300, 242, "the follower's minimum"},
                          Case{-400, 40, "the previous control's minimum"}, Case{60, 100, "back"}})
    {
        const PointI from = ui.CenterOf("stack/bar");
        ui.Press(from);
        ui.MoveTo(PointI(from.x, from.y + c.dy / 2));
        ui.MoveTo(PointI(from.x, from.y + c.dy));
        EXPECT_EQ(ui.Find("stack/top")->GetLayout()->Size(1).abs, c.top) << c.why;
        ui.Release(PointI(from.x, from.y + c.dy));
        EXPECT_EQ(Height("stack/top"), c.top) << c.why;
        EXPECT_EQ(bar->GetY(), c.top) << c.why;
        EXPECT_EQ(Height("stack/bottom"), 300.0 - c.top - 8.0) << c.why;
        // The bar is again placed against the control it names.
        const PositionSpec& position = bar->GetLayout()->Position(1);
        EXPECT_EQ(position.referenceKind, PositionToSibling) << c.why;
        EXPECT_EQ(position.rel, 1.0f) << c.why;
        EXPECT_EQ(position.abs, 0.0) << c.why;
        EXPECT_FALSE(bar->GetPreviousControl()) << c.why;
    }
}

TEST_F(SplitterTest, ABarThatNamesNoControlMovesByItselfWithinItsFollowersLimits)
{
    const PointI from = ui.CenterOf("row/free");
    ui.Drag(from, PointI(from.x + 200, from.y));
    EXPECT_EQ(free->GetX(), 162.0);
    EXPECT_EQ(ui.Find("row/right")->GetWidth(), 30.0);
    EXPECT_EQ(free->GetDragMin(), 0.0);
    ui.Drag(ui.CenterOf("row/free"), PointI(from.x - 400, from.y));
    EXPECT_EQ(free->GetX(), 0.0);
    EXPECT_EQ(ui.Find("row/right")->GetWidth(), 192.0);
}

TEST_F(SplitterTest, AShrinkingParentPullsTheBarBackSoThatTheFollowerKeepsItsMinimum)
{
    const RCPtr<LControl> stack = ui.Find("stack");
    PositionSpec position;
    SizeSpec size;
    stack->GetLayout()->GetLayout(1, position, size);
    size.abs = 150;
    stack->SetLayout(1, position, size);
    EXPECT_EQ(Height("stack/top"), 92.0);
    EXPECT_EQ(bar->GetY(), 92.0);
    EXPECT_EQ(Height("stack/bottom"), 50.0);
}

TEST_F(SplitterTest, TheLookFollowsHoverDragAndEnabledState)
{
    const PointI centre = ui.CenterOf("stack/bar");
    EXPECT_EQ(bar->GetShownLookIndex(), 0);
    ui.MoveTo(centre);
    EXPECT_EQ(bar->GetShownLookIndex(), 1);
    ui.Press(centre);
    ui.MoveTo(PointI(centre.x, centre.y + 2));
    // The press gave the bar the focus: three looks further on.
    ASSERT_TRUE(bar->HasFocus());
    EXPECT_EQ(bar->GetShownLookIndex(), 2 + 3);
    ui.MoveTo(PointI(centre.x + 300, centre.y + 2));
    EXPECT_EQ(bar->GetShownLookIndex(), 1 + 3) << "dragged with the pointer elsewhere";
    ui.Release(PointI(centre.x + 300, centre.y + 2));
    ui.Find("stack")->SetEnabled(false);
    EXPECT_EQ(bar->GetShownLookIndex(), 6);
}

} // namespace
} // namespace OrbTest
