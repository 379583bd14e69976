// The scroll view: when its bars show, what range, steps and thumb they get, how bar and content
// offset follow each other, the wheel, stepped rows, the automatic extent and the bar thickness.
#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"
#include "OrbFramework/Controls/ScrollView/Support/ScrollViewSkin.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/Control/LPointParam.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "OrbFramework/Controls/ScrollBar/LScrollbar.h"
#include "OrbFramework/Controls/ScrollView/LScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;

std::string Item(const std::string& name, int x, int y, int w, int h)
{
    return SkinControl("Framework.Button", name, Box(x, y, w, h), "Fixture.Button");
}

std::string ViewSkin(const std::string& viewClass, const std::string& content, int cornerSize = 17,
                     const std::string& params = "", bool withVerticalBar = true)
{
    const std::string list = params.empty() ? "" : "<CreateParamList>" + params + "</CreateParamList>";
    return UiSkinDocument("<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"400\" "
                          "YSizeAbs=\"300\"><Skin Name=\"m\" LookList=\"Fixture.Back\"/>"
                          "<SubControl Class=\"" +
                          viewClass +
                          "\" Name=\"view\" XPositionAbs=\"10\" YPositionAbs=\"10\" XSizeAbs=\"200\" "
                          "YSizeAbs=\"150\"><Skin Name=\"s\" LookList=\"Fixture.Panel\"/>" +
                          list + ScrollBars(cornerSize, withVerticalBar) + content +
                          "</SubControl></SubControl>");
}

std::string BoolParam(const std::string& id, bool value)
{
    return "<CreateParam ID=\"" + id + "\" Type=\"Boolean\">" + (value ? "True" : "False") + "</CreateParam>";
}

// A view that counts what its own operations report.
class CountingView : public LScrollView
{
public:
    using LScrollView::LScrollView;
    int32_t OnScrollBarVisibilityChanged(bool vertical) override
    {
        visibilityChanges.push_back(vertical);
        return LScrollView::OnScrollBarVisibilityChanged(vertical);
    }
    int32_t OnClientRectChanged() override
    {
        ++clientRectChanges;
        return LScrollView::OnClientRectChanged();
    }
    std::vector<bool> visibilityChanges;
    int clientRectChanges = 0;
};

class ScrollViewTest : public UiTest
{
protected:
    void Start(const std::string& content = "", int cornerSize = 17, const std::string& params = "")
    {
        ui.AddClass(u"Test.CountingView", &CreateFrameworkControl<CountingView>);
        ui.SetWindowSize(400, 300);
        ASSERT_TRUE(ui.Start(ViewSkin("Test.CountingView", content, cornerSize, params)));
        view = ui.FindAs<CountingView>("view");
        ASSERT_TRUE(view);
        hBar = ui.FindAs<LScrollbar>("view/hBar");
        vBar = ui.FindAs<LScrollbar>("view/vBar");
        ASSERT_TRUE(hBar && vBar);
    }

    RCPtr<CountingView> view;
    RCPtr<LScrollbar> hBar;
    RCPtr<LScrollbar> vBar;
};

TEST_F(ScrollViewTest, TheBarsAndTheCornerAreBoundAndTheirThicknessComesFromTheCorner)
{
    Start();
    EXPECT_EQ(view->GetHorizontalBar().Get(), hBar.Get());
    EXPECT_EQ(view->GetVerticalBar().Get(), vBar.Get());
    EXPECT_EQ(view->GetCorner().Get(), ui.Find("view/corner").Get());
    EXPECT_EQ(view->GetBarThickness(), PointD(17, 17));
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewNeedsNoBarAndPullsTheOffsetBack)
{
    Start();
    view->SetClientExtent(300, 400);
    ASSERT_TRUE(view->IsVerticalBarShown());
    vBar->SetNormalizedValue(1.0);
    ASSERT_GT(view->GetScrollOffset().y, 0.0);

    view->SetClientExtent(150, 100);
    EXPECT_FALSE(view->IsVerticalBarShown());
    EXPECT_FALSE(view->IsHorizontalBarShown());
    EXPECT_EQ(view->GetScrollOffset(), PointD(0, 0));
    EXPECT_EQ(vBar->GetThumbFraction(), 1.0);
    EXPECT_EQ(vBar->GetPageStep(), 1.0);
    EXPECT_EQ(hBar->GetThumbFraction(), 1.0);
    // The whole look is client area again.
    EXPECT_EQ(view->GetClientSize().width, 200.0);
    EXPECT_EQ(view->GetClientSize().height, 150.0);
}

TEST_F(ScrollViewTest, WhichBarsAContentSizeNeeds)
{
    Start();
    struct Case
    {
        double width, height;
        bool vertical, horizontal;
    };
    // The view is 200 x 150 with bars 17 thick.
    const Case cases[] = {
        {200, 150, false, false},
        // One axis too large: its bar takes room from the other, which then needs its bar too.
        {201, 150, true, true},
        {200, 151, true, true},
        {201, 133, false, true},
        {183, 151, true, false},
        // Taller, and 10 narrower than the view: the vertical bar leaves too little width.
        {190, 300, true, true},
        {183, 300, true, false},
        // Wider, and the horizontal bar takes 17 of the height.
        {400, 140, true, true},
        {400, 133, false, true},
    };
    for (const Case& c : cases)
    {
        view->SetClientExtent(c.width, c.height);
        EXPECT_EQ(view->IsVerticalBarShown(), c.vertical) << c.width << " x " << c.height;
        EXPECT_EQ(view->IsHorizontalBarShown(), c.horizontal) << c.width << " x " << c.height;
        const RectD client = view->GetClientSize();
        EXPECT_EQ(client.width, c.vertical ? 183.0 : 200.0) << c.width << " x " << c.height;
        EXPECT_EQ(client.height, c.horizontal ? 133.0 : 150.0) << c.width << " x " << c.height;
    }
}

// The corner keeps its width beside a view without a vertical bar; only the room a shown bar takes is
// given back to the view when the bars are weighed, so content a little wider than the view still gets
// its bar.
TEST_F(ScrollViewTest, WithoutAVerticalBarTheCornersWidthIsNoRoomOfTheView)
{
    ui.AddClass(u"Test.CountingView", &CreateFrameworkControl<CountingView>);
    ui.SetWindowSize(400, 300);
    ASSERT_TRUE(ui.Start(ViewSkin("Test.CountingView", "", 17, "", false)));
    view = ui.FindAs<CountingView>("view");
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->GetVerticalBar());
    ASSERT_TRUE(view->GetHorizontalBar());
    const struct
    {
        double width;
        bool horizontal;
    } cases[] = {{200, false}, {201, true}, {210, true}, {217, true}};
    for (const auto& c : cases)
    {
        view->SetClientExtent(c.width, 100);
        EXPECT_EQ(view->IsHorizontalBarShown(), c.horizontal) << c.width;
        EXPECT_EQ(view->GetClientSize().width, 200.0) << c.width;
        EXPECT_EQ(view->GetClientSize().height, c.horizontal ? 133.0 : 150.0) << c.width;
    }
}

TEST_F(ScrollViewTest, TheBarsShowingAndHidingIsReportedPerAxis)
{
    Start();
    view->visibilityChanges.clear();
    const int rectChanges = view->clientRectChanges;
    view->SetClientExtent(100, 400);
    EXPECT_EQ(view->visibilityChanges, std::vector<bool>{true});
    view->SetClientExtent(400, 400);
    EXPECT_EQ(view->visibilityChanges, (std::vector<bool>{true, false}));
    view->SetClientExtent(10, 10);
    EXPECT_EQ(view->visibilityChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(view->clientRectChanges, rectChanges + 3);
}

TEST_F(ScrollViewTest, AnExtentWithinTheSmallestStepIsNoChange)
{
    Start();
    const RCPtr<UiNotificationRecorder> recorder = ui.Record("view", {u"NID_CLIENT_EXTENT_CHANGE"});
    EXPECT_EQ(view->SetClientExtent(300, 300), 0);
    EXPECT_EQ(view->SetClientExtent(300 + 1e-15, 300 - 1e-15), 1);
    EXPECT_EQ(view->SetClientExtent(300, 301), 0);
    EXPECT_EQ(recorder->Count("NID_CLIENT_EXTENT_CHANGE"), 2u);
}

TEST_F(ScrollViewTest, BarAndOffsetFollowEachOtherWithoutEcho)
{
    Start();
    // 1000 units more than the 150-pixel tall view.
    view->SetClientExtent(100, 1150);
    ASSERT_TRUE(view->IsVerticalBarShown());
    EXPECT_EQ(vBar->GetMaxValue(), 1000.0);
    const RCPtr<UiNotificationRecorder> offsets = ui.Record("view", {u"NID_SCROLL_OFFSET_CHANGE"});

    vBar->SetNormalizedValue(0.5);
    EXPECT_EQ(view->GetScrollOffset(), PointD(0, 500));
    EXPECT_EQ(offsets->Count("NID_SCROLL_OFFSET_CHANGE"), 1u);

    view->SetScrollOffset(PointD(0, 250));
    EXPECT_DOUBLE_EQ(vBar->GetNormalizedValue(), 0.25);
    EXPECT_EQ(view->GetScrollOffset(), PointD(0, 250));
    EXPECT_EQ(offsets->Count("NID_SCROLL_OFFSET_CHANGE"), 2u);

    // Longer content: the bar's value (the offset) stays, so the content does not jump; bar and
    // offset still agree.
    view->SetClientExtent(100, 2150);
    EXPECT_EQ(view->GetScrollOffset().y, 250.0);
    EXPECT_DOUBLE_EQ(vBar->GetNormalizedValue(), 0.125);
}

// A view that no longer listens to its bar (its handler was taken away) still scrolls, and the bar
// still follows the content; the bar moved by hand no longer moves the content.
TEST_F(ScrollViewTest, ABarTheViewNoLongerListensToStillFollowsTheContent)
{
    Start();
    view->SetClientExtent(100, 1150);
    ASSERT_TRUE(view->IsVerticalBarShown());
    view->Unsubscribe(RCPtr<LNotificationDistributor>(vBar.Get()), u"NID_VALUE_CHANGE");
    const RCPtr<UiNotificationRecorder> offsets = ui.Record("view", {u"NID_SCROLL_OFFSET_CHANGE"});

    EXPECT_NO_THROW(view->SetScrollOffset(PointD(0, 250)));
    EXPECT_EQ(view->GetScrollOffset(), PointD(0, 250));
    EXPECT_DOUBLE_EQ(vBar->GetNormalizedValue(), 0.25);
    EXPECT_EQ(offsets->Count("NID_SCROLL_OFFSET_CHANGE"), 1u);

    vBar->SetNormalizedValue(0.5);
    EXPECT_EQ(view->GetScrollOffset(), PointD(0, 250));
}

TEST_F(ScrollViewTest, ThumbAndStepsFollowTheShareOfTheContentShown)
{
    Start();
    view->SetClientExtent(100, 600);
    // The view shows 150 of 600: thumb a quarter, page 150 of the 450 range, a line a tenth of that.
    EXPECT_NEAR(vBar->GetThumbFraction(), 0.25, 1e-6);
    EXPECT_NEAR(vBar->GetPageStep(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(vBar->GetLineStep(), 1.0 / 30.0, 1e-6);
}

TEST_F(ScrollViewTest, TheWheelMovesTheBarItChoosesByALineOrAPage)
{
    Start();
    view->SetClientExtent(1183, 1133); // both bars, ranges 1000 on both axes
    ASSERT_TRUE(view->IsVerticalBarShown() && view->IsHorizontalBarShown());
    ASSERT_EQ(hBar->GetMaxValue(), 1000.0);
    ASSERT_EQ(vBar->GetMaxValue(), 1000.0);
    enum Step
    {
        kNone,
        kLine,
        kPage
    };
    struct Case
    {
        bool horizontalWheel;
        uint32_t direction;
        uint32_t modifiers;
        Step step;
        int sign;
        bool movesHorizontalBar;
    };
    const Case cases[] = {
        {false, 0, 0, kLine, +1, false},    // towards the user: down
        {false, 1, 0, kLine, -1, false},    // away: up
        {false, 0, 0x08, kPage, +1, false}, // Shift: a page
        {false, 0, 0x40, kLine, +1, true},  // Alt with both bars: sideways
        {true, 3, 0, kLine, +1, true},      // tilt right: to the right
        {true, 2, 0, kLine, -1, true},      // tilt left: to the left
        {true, 3, 0x08, kPage, +1, true},
    };
    for (const Case& c : cases)
    {
        view->SetScrollOffset(PointD(500, 500));
        const RCPtr<LScrollbar> moved = c.movesHorizontalBar ? hBar : vBar;
        const double step = c.step == kPage ? moved->GetPageStep() : moved->GetLineStep();
        const ConstRCPtr<LMouseWheelParam> wheel =
            LMouseWheelParam::Create(PointI(50, 50), c.modifiers, c.direction);
        EXPECT_EQ(c.horizontalWheel ? view->OnHorizontalWheel(wheel) : view->OnVerticalWheel(wheel), 0);
        const double expected = std::round(1000 * (0.5 + c.sign * step));
        const PointD offset = view->GetScrollOffset();
        EXPECT_EQ(offset.x, c.movesHorizontalBar ? expected : 500.0) << c.direction << " " << c.modifiers;
        EXPECT_EQ(offset.y, c.movesHorizontalBar ? 500.0 : expected) << c.direction << " " << c.modifiers;
    }
}

TEST_F(ScrollViewTest, WithOneBarEveryWheelMovesItAndWithoutBarsTheWheelGoesOn)
{
    Start();
    view->SetClientExtent(1000, 100); // the horizontal bar only
    ASSERT_TRUE(view->IsHorizontalBarShown());
    ASSERT_FALSE(view->IsVerticalBarShown());
    EXPECT_EQ(view->OnVerticalWheel(LMouseWheelParam::Create(PointI(), 0, 0)), 0);
    EXPECT_GT(hBar->GetNormalizedValue(), 0.0);
    EXPECT_GT(view->GetScrollOffset().x, 0.0);

    view->SetClientExtent(100, 100);
    EXPECT_EQ(view->OnVerticalWheel(LMouseWheelParam::Create(PointI(), 0, 0)), 1);
    EXPECT_EQ(view->OnHorizontalWheel(LMouseWheelParam::Create(PointI(), 0, 3)), 1);
}

TEST_F(ScrollViewTest, SteppedRowsGiveWholeRowSteps)
{
    Start();
    // 10 rows of 33 pixels, of which 4 fit the 150-pixel view (the horizontal bar stays hidden).
    view->SetVerticalStepped(true, 33);
    view->SetClientExtent(100, 330);
    ASSERT_TRUE(view->IsVerticalBarShown());
    EXPECT_DOUBLE_EQ(vBar->GetLineStep(), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(vBar->GetPageStep(), 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(vBar->GetThumbFraction(), 0.4);
    EXPECT_EQ(vBar->GetMinValue(), 0.0);
    EXPECT_EQ(vBar->GetMaxValue(), 6.0);

    // Bar values land on whole rows.
    vBar->SetNormalizedValue(0.55); // 3.3 rows
    EXPECT_EQ(view->GetScrollOffset().y, 99.0);

    // Fewer rows: the row the bar is on is limited to the new last one.
    vBar->SetNormalizedValue(1.0);
    view->SetClientExtent(100, 198); // 6 rows, 2 more than fit
    EXPECT_EQ(vBar->GetMaxValue(), 2.0);
    EXPECT_DOUBLE_EQ(vBar->GetNormalizedValue(), 1.0);
}

TEST_F(ScrollViewTest, TheAutomaticExtentFollowsTheUndockedChildren)
{
    Start(Item("a", 10, 20, 50, 30) + Item("b", 300, 5, 40, 400), 17,
          BoolParam("AUTO_CLIENT_EXTENT_X", true) + BoolParam("AUTO_CLIENT_EXTENT_Y", true));
    EXPECT_EQ(view->GetAutoClientExtentMode(), LScrollView::kAutoExtentBoth);
    EXPECT_EQ(view->GetClientExtent(), PointD(340, 405));
    EXPECT_TRUE(view->IsVerticalBarShown());
    EXPECT_TRUE(view->IsHorizontalBarShown());

    // Only the width follows; the margins are added.
    view->SetAutoClientExtent(LScrollView::kAutoExtentWidth, 7, 9);
    EXPECT_EQ(view->GetClientExtent(), PointD(347, 405));
    // A child that moves in: the width follows it.
    const RCPtr<LControl> b = ui.Find("view/b");
    PositionSpec x = b->GetLayout()->Position(LLayoutDescriptor::AxisX);
    x.abs = 100;
    b->SetLayout(LLayoutDescriptor::AxisX, x, b->GetLayout()->Size(LLayoutDescriptor::AxisX));
    EXPECT_EQ(view->GetClientExtent(), PointD(147, 405));
}

TEST_F(ScrollViewTest, CreateParametersWithoutTheExtentFlagsTurnTheAutomaticExtentOff)
{
    Start(Item("a", 10, 20, 500, 30), 17, BoolParam("AUTO_CLIENT_EXTENT_X", false));
    EXPECT_EQ(view->GetAutoClientExtentMode(), LScrollView::kAutoExtentOff);
    EXPECT_EQ(view->GetClientExtent(), PointD(0, 0));
}

TEST_F(ScrollViewTest, ACornerOfNoSizeBesideBarsOfNoSizeKeepsTheBarsHidden)
{
    Start("", 0);
    EXPECT_EQ(view->GetBarThickness(), PointD(0, 0));
    view->SetClientExtent(100, 1000);
    // Without a thickness there is nothing to show the bar with.
    EXPECT_FALSE(view->IsVerticalBarShown());
}

} // namespace
} // namespace OrbTest
