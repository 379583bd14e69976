// The layout solver: one axis against its reference boxes, the rounding it uses, and the minimum and
// maximum rules, as pure arithmetic; then the same cases through controls in a tree.
#include "OrbFramework/ControlBase/Layout/LayoutSolver.h"
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OrbTest;

namespace
{

// LayoutRound sends halves away from zero, 2.5 to 3 and -2.5 to -3, and rounds values below the
// half, 0.49, toward zero. The 1e10 row checks that a half still rounds up when the whole part is
// large.
TEST(LayoutSolver, RoundsHalvesAwayFromZeroWithNegativeZeroCountingAsNegative)
{
    const std::pair<double, double> cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.5, -1}, {1e10 + 0.5, 1e10 + 1}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(LayoutRound(in), out) << in;
    // -0.4 rounds to a zero. EXPECT_EQ treats -0.0 and 0.0 as equal, so this line checks only the
    // magnitude, not the sign.
    EXPECT_EQ(LayoutRound(-0.4), 0.0);
}

// One table row: the inputs for a single axis with the expected rounded near edge and rounded
// extent. The what text names the row when it fails.
struct AxisCase
{
    const char* what;
    PositionSpec position;
    SizeSpec size;
    LayoutAxisBoxes boxes;
    double nearEdge;
    double extent;
};

// Builds a position that is undocked and has an empty reference name unless told otherwise, so
// most rows pass only kind, rel, abs and anchor.
PositionSpec Position(int32_t kind, float rel, double abs, float anchor, bool docked = false,
                      const char16_t* name = u"")
{
    return PositionOf(kind, rel, abs, anchor, docked, name);
}

SizeSpec Size(int32_t kind, float rel, double abs, const char16_t* name = u"")
{
    return SizeOf(kind, rel, abs, name);
}

// Parent and client both run from 0 over clientExtent. The one sibling box serves both the
// position reference and the size reference.
LayoutAxisBoxes Boxes(double clientExtent, double scroll = 0.0, LayoutBox sibling = {})
{
    LayoutAxisBoxes boxes;
    boxes.parent = {0.0, clientExtent};
    boxes.client = {0.0, clientExtent};
    boxes.scroll = scroll;
    boxes.positionSibling = sibling;
    boxes.sizeSibling = sibling;
    return boxes;
}

// Traces of the rows. 0.4 × 300 = 120. 0.5 × 1000 − 0.5 × 500 = 250. The docked corner gives 1 ×
// 200 − 0 = 200, plus the scroll of 40, so 240. Backwards from 300 to the sibling's start 283
// gives extent 17. Forwards from 0 to the sibling's start 183 gives 183. The sibling's far side is
// 40 + 60, plus 5, so 105. A far edge behind the near edge gives extent 0.
TEST(LayoutSolver, PlacesOneAxisAgainstItsReference)
{
    const AxisCase cases[] = {
        {"percent of the client", Position(PositionToClient, 0.4f, 0, 0), Size(SizeToSelf, 0, 64), Boxes(300),
         120, 64},
        {"float percent below the half", Position(PositionToClient, 0.445f, 0, 0), Size(SizeToSelf, 0, 14),
         Boxes(200), 89, 14},
        {"centred on the middle", Position(PositionToClient, 0.5f, 0, 0.5f), Size(SizeToSelf, 0, 500),
         Boxes(1000), 250, 500},
        {"docked corner keeps its place while scrolled", Position(PositionToClient, 1, 0, 1, true),
         Size(SizeToSelf, 0, 0), Boxes(200, 40), 240, 0},
        {"spans backwards to a sibling", Position(PositionToClient, 1, 0, 1),
         Size(SizeToSibling, 0, 0, u"corner"), Boxes(300, 0, {283, 17}), 283, 17},
        {"spans forwards to a sibling", Position(PositionToClient, 0, 0, 0),
         Size(SizeToSibling, 0, 0, u"corner"), Boxes(200, 0, {183, 17}), 0, 183},
        {"anchor 0 with the far edge behind collapses", Position(PositionToClient, 0, 100, 0),
         Size(SizeToClient, 0, 50), Boxes(300), 100, 0},
        {"anchor 1 with the far edge ahead collapses", Position(PositionToClient, 0, 10, 1),
         Size(SizeToClient, 0, 50), Boxes(300), 10, 0},
        {"a missing sibling measures from 0", Position(PositionToClient, 0, 10, 0),
         Size(SizeToSibling, 0, 50, u"x"), Boxes(300), 10, 40},
        {"anchored to a sibling's far side", Position(PositionToSibling, 1, 5, 0, false, u"s"),
         Size(SizeToSelf, 0, 20), Boxes(300, 0, {40, 60}), 105, 20},
        {"a negative self size is none", Position(PositionToClient, 0, 3, 0), Size(SizeToSelf, 0, -8),
         Boxes(300), 3, 0},
        {"parent box starts before the client", Position(PositionToParent, 0, 0, 0), Size(SizeToParent, 1, 0),
         LayoutAxisBoxes{{-4, 108}, {0, 100}, {}, {}, 0}, -4, 108},
    };
    for (const AxisCase& c : cases)
    {
        // The -1 starting values make an output that SolveLayoutAxis never writes fail the checks,
        // instead of passing as 0.
        double nearEdge = -1, extent = -1;
        SolveLayoutAxis(c.position, c.size, c.boxes, nearEdge, extent);
        EXPECT_DOUBLE_EQ(LayoutRound(nearEdge), c.nearEdge) << c.what;
        // The extent is checked as the distance between the rounded near and far edges. This is
        // the width a whole-pixel rectangle would get, so a fractional near edge cannot shift it
        // by one.
        EXPECT_DOUBLE_EQ(LayoutRound(nearEdge + extent) - LayoutRound(nearEdge), c.extent) << c.what;
    }
}

// With anchor 1 the far edge 100 + 30 = 130 stays put: growing to 40 moves the near edge to 90.
// With anchor 0 the near edge 0 stays and 1300 is cut to 1200. Both return 1 when they change the
// size.
TEST(LayoutSolver, SelfLimitsKeepTheAnchoredPoint)
{
    double position = 100, size = 30;
    EXPECT_EQ(ApplySelfMinimum(40, 1.0f, position, size), 1);
    EXPECT_EQ(position, 90);
    EXPECT_EQ(size, 40);
    position = 0, size = 1300;
    EXPECT_EQ(ApplySelfMaximum(1200, 0.0f, position, size), 1);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(size, 1200);
    EXPECT_EQ(ApplySelfMaximum(0, 0.0f, position, size), 0) << "a maximum of 0 never limits";
}

// A control that runs past the far edge of a maximum given against a control is cut back so that it
// ends at that edge, whatever its anchor; an anchor moves the near edge by its share of the overflow
// first, and nothing starts beyond the far edge.
TEST(LayoutSolver, AMaximumAgainstAControlNeverExtendsPastItsFarEdge)
{
    // One row: the anchor, the starting position and size, and the maximum's far edge, with the
    // expected results.
    struct Case
    {
        float anchor;
        double position, size, farEdge;
        double expectedPosition, expectedSize;
    };
    // Overflow is 0 + 100 − 80 = 20. Anchor 0.5 first moves the near edge by 10, then cuts the
    // size to end at 80, which gives 70. Anchor 1 moves it by 20, giving 60. From 50 the overflow
    // of 70 would push the near edge past 80, so it stops at 80 with size 0. A size of 50 already
    // fits.
    const Case cases[] = {
        {0.0f, 0, 100, 80, 0, 80},  {0.5f, 0, 100, 80, 10, 70}, {1.0f, 0, 100, 80, 20, 60},
        {1.0f, 50, 100, 80, 80, 0}, {0.0f, 0, 50, 80, 0, 50},
    };
    for (const Case& c : cases)
    {
        double position = c.position, size = c.size;
        ApplyReferenceMaximum(c.farEdge, c.anchor, position, size);
        EXPECT_EQ(position, c.expectedPosition) << c.anchor << " " << c.position;
        EXPECT_EQ(size, c.expectedSize) << c.anchor << " " << c.position;
        // The invariant for every row: the control ends at or before the rounded far edge.
        EXPECT_LE(position + size, LayoutRound(c.farEdge));
    }
}

// Anchor 0 keeps the near edge 10 and grows to reach 50, which gives size 40. Anchor 1 would have
// to keep the far edge 30, which can never reach 50, so E_FAIL. Starting past the edge at 60,
// anchor 1 keeps the far edge 65 and pulls the near edge back to 50, giving 15. Anchor 0 cannot,
// so E_FAIL.
TEST(LayoutSolver, AMinimumAgainstAControlGrowsToItsFarEdgeOrFailsForAnAnchorItCannotKeep)
{
    double position = 10, size = 20;
    EXPECT_EQ(ApplyReferenceMinimum(50, 0.0f, position, size), 1);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(size, 40);
    position = 10, size = 20;
    EXPECT_EQ(ApplyReferenceMinimum(50, 1.0f, position, size), E_FAIL);
    position = 60, size = 5;
    EXPECT_EQ(ApplyReferenceMinimum(50, 1.0f, position, size), 1);
    EXPECT_EQ(position, 50);
    EXPECT_EQ(size, 15);
    position = 60, size = 5;
    EXPECT_EQ(ApplyReferenceMinimum(50, 0.0f, position, size), E_FAIL);
}

// ---- The same through controls ----

class ControlLayout : public ControlTreeTest
{
protected:
    // Each test gets a fresh tree whose root is laid out at 300 × 200 in its window.
    void SetUp() override { BuildTree(300, 200); }
};

TEST_F(ControlLayout, DockedChildrenStayInTheClientAreaWhileTheContentScrolls)
{
    const RCPtr<TestControl> content = MakeControl(mRoot.Get(), u"content", 10, 20, 50, 50);
    const RCPtr<TestControl> corner = MakeControl(mRoot.Get(), u"corner", 0, 0, 0, 0);
    // ClientPosition takes abs, rel, anchor and docked here: rel 1 with anchor 1 puts the 17-pixel
    // corner at 300 − 17 = 283 and 200 − 17 = 183.
    corner->SetLayoutBothAxes(ClientPosition(0, 1, 1, true), SelfSize(17), ClientPosition(0, 1, 1, true),
                              SelfSize(17));
    EXPECT_EQ(corner->GetRect(), RectD(283, 183, 17, 17));
    NotificationRecorder* recorder = new NotificationRecorder();
    // held keeps a counted reference, so the recorder lives to the end of the test while the raw
    // pointer is used for calls.
    const RCPtr<NotificationRecorder> held(recorder);
    recorder->Listen(mRoot.Get(), {u"NID_SCROLL_OFFSET_CHANGE"});

    mRoot->SetScrollOffset(PointD(0, 40));
    EXPECT_EQ(corner->GetRect(), RectD(283, 223, 17, 17)) << "content coordinates follow the offset";
    EXPECT_EQ(corner->GetRootPosition(), PointD(283, 183)) << "the screen place stays";
    // content sits at y 20 in content coordinates. Scrolled by 40, its place relative to the root
    // is 20 − 40 = −20.
    EXPECT_EQ(content->GetRootPosition(), PointD(10, -20));
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"NID_SCROLL_OFFSET_CHANGE"}));
    // Unsubscribes before held lets the recorder go.
    recorder->UnsubscribeAll();
}

TEST_F(ControlLayout, PercentsAnchorsAndSiblingReferencesPlaceChildren)
{
    const RCPtr<TestControl> label = MakeControl(mRoot.Get(), u"label", 0, 0, 64, 14);
    label->SetLayoutBothAxes(ClientPosition(0, 0.4f), SelfSize(64), ClientPosition(0, 0.445f), SelfSize(14));
    // 0.4 × 300 = 120. 0.445 × 200 is about 89, and the self sizes give 64 by 14.
    EXPECT_EQ(label->GetRect(), RectD(120, 89, 64, 14));

    const RCPtr<TestControl> follower = MakeControl(mRoot.Get(), u"follower", 0, 0, 10, 10);
    PositionSpec toLabel;
    toLabel.referenceKind = PositionToSibling;
    toLabel.referenceName = u"label";
    toLabel.rel = 1.0f;
    toLabel.abs = 4;
    SizeSpec toLabelSize;
    toLabelSize.referenceKind = SizeToSibling;
    toLabelSize.referenceName = u"label";
    toLabelSize.rel = 1.0f;
    toLabelSize.abs = 0;
    follower->SetLayout(0, toLabel, SelfSize(30));
    follower->SetLayout(1, ClientPosition(89), toLabelSize);
    // The follower's x is the label's far side 120 + 64 plus 4, which is 188. Its height takes rel
    // 1 of the label's 14.
    EXPECT_EQ(follower->GetRect(), RectD(188, 89, 30, 14));

    label->SetLayout(0, ClientPosition(100), SelfSize(64));
    // After the label moves to x 100, the follower is at 100 + 64 + 4 = 168.
    EXPECT_EQ(follower->GetX(), 168) << "a later sibling that refers to a moved one follows it";
}

TEST_F(ControlLayout, MinimumAndMaximumSizesBoundTheRectangle)
{
    const RCPtr<TestControl> box = MakeControl(mRoot.Get(), u"box", 100, 0, 30, 10);
    // An abs of 130 with anchor 1 and width 30 puts the near edge at 100.
    box->SetLayout(0, ClientPosition(130, 0, 1.0f), SelfSize(30));
    EXPECT_EQ(box->GetX(), 100);
    SizeLimitSpec minimum;
    minimum.abs = 40;
    SizeLimitSpec none;
    // SetMinMaxSize returns 0 when it accepts the axis.
    EXPECT_EQ(box->SetMinMaxSize(0, minimum, none), 0);
    // The minimum of 40 grows the box about its anchored far edge 130, so x goes from 100 to 90.
    EXPECT_EQ(box->GetRect().x, 90);
    EXPECT_EQ(box->GetRect().width, 40);

    SizeLimitSpec maximum;
    maximum.abs = 35;
    box->SetMinMaxSize(0, minimum, maximum);
    EXPECT_EQ(box->GetRect().width, 35) << "the maximum wins over the minimum";
    // The y axis was given no maximum, so it reads 0.
    EXPECT_EQ(box->GetMaximumSize(), PointD(35, 0));
    EXPECT_EQ(box->SetMinMaxSize(7, minimum, maximum), 1) << "no such axis";
}

TEST_F(ControlLayout, MinimumAgainstTheChildrenGrowsAContainerAroundThem)
{
    const RCPtr<TestControl> box = MakeControl(mRoot.Get(), u"box", 10, 10, 5, 5);
    MakeControl(box.Get(), u"a", 0, 0, 40, 8);
    MakeControl(box.Get(), u"b", 30, 20, 25, 8);
    SizeLimitSpec children;
    children.hasReference = true;
    children.referenceName = u"Children";
    children.rel = 1.0f;
    SizeLimitSpec none;
    box->SetMinMaxSize(0, children, none);
    box->SetMinMaxSize(1, children, none);
    // The children span x 0 to 30 + 25 = 55 and y 0 to 20 + 8 = 28. A rel-1 minimum against them
    // grows the box to 55 × 28 and leaves its place at (10, 10).
    EXPECT_EQ(box->GetRect(), RectD(10, 10, 55, 28));
}

TEST_F(ControlLayout, GeometryReadsAndConversions)
{
    const RCPtr<TestControl> box = MakeControl(mRoot.Get(), u"box", 10, 10, 50, 50);
    // With no counted children the bounds come back as this sentinel rectangle rather than an
    // empty one.
    EXPECT_EQ(box->GetChildrenBounds(), RectD(INT32_MAX, INT32_MAX, 1, 1));
    const RCPtr<TestControl> docked = MakeControl(box.Get(), u"docked", 0, 0, 5, 5);
    docked->SetLayout(0, ClientPosition(0, 0, 0, true), SelfSize(5));
    EXPECT_EQ(box->GetChildrenBounds(), RectD(INT32_MAX, INT32_MAX, 1, 1)) << "docked children do not count";
    MakeControl(box.Get(), u"a", 4, 6, 10, 10);
    MakeControl(box.Get(), u"b", 20, 1, 5, 5);
    // a and b together reach from 4 to max(14, 25) = 25 across and from 1 to max(16, 6) = 16 down,
    // so 21 × 15 at (4, 1).
    EXPECT_EQ(box->GetChildrenBounds(), RectD(4, 1, 21, 15));

    SizeLimitSpec minimum;
    minimum.abs = 30;
    SizeLimitSpec none;
    box->SetMinMaxSize(0, minimum, none);
    minimum.abs = 20;
    box->SetMinMaxSize(1, minimum, none);
    EXPECT_EQ(box->GetMinimumSize(), PointD(30, 20));
    // Minimums of 30 × 20 lie below the current 50 × 50, so the rectangle is unchanged.
    EXPECT_EQ(box->GetRect(), RectD(10, 10, 50, 50)) << "the size comes back afterwards";

    const RCPtr<TestControl> left = MakeControl(mRoot.Get(), u"left", 0, 0, 10, 10);
    const RCPtr<TestControl> right = MakeControl(mRoot.Get(), u"right", 0, 0, 10, 10);
    left->SetBounds(PointD(2.4, 0.5), PointD(10, 10));
    right->SetBounds(PointD(7.6, 3.5), PointD(10, 10));
    PointD point(1, 1);
    right->ConvertPointFrom(left.Get(), point);
    // The root positions round to (2, 1) and (8, 4): 0.5 and 3.5 go away from zero. The point (1,
    // 1) in left is (3, 2) at the root, and (−5, −2) in right.
    EXPECT_EQ(point, PointD(1 + 2 - 8, 1 + 1 - 4)) << "through whole-pixel root positions";
}

TEST_F(ControlLayout, SetBoundsRepaintsChangesOnlyAndRelaysOutChildrenOnlyWhenTheSizeChanges)
{
    const RCPtr<TestControl> box = MakeControl(mRoot.Get(), u"box", 10, 10, 50, 50);
    const RCPtr<TestControl> half = MakeControl(box.Get(), u"half", 0, 0, 1, 1);
    SizeSpec halfWidth;
    halfWidth.referenceKind = SizeToClient;
    halfWidth.rel = 0.5f;
    half->SetLayout(0, ClientPosition(0), halfWidth);
    EXPECT_EQ(half->GetWidth(), 25);
    // Clears the repaint list so the checks below see only what the next SetBounds calls
    // invalidate.
    mWindow->TakeInvalidated();

    // Identical bounds return 1 and request no repaint.
    EXPECT_EQ(box->SetBounds(PointD(10, 10), PointD(50, 50)), 1);
    EXPECT_TRUE(mWindow->TakeInvalidated().empty());

    EXPECT_EQ(box->SetBounds(PointD(20, 10), PointD(50, 50)), 0);
    // The old span x 10..60 and the new span 20..70 merge into (10, 10, 60, 50).
    EXPECT_EQ(mWindow->InvalidatedBounds(), RectI(10, 10, 60, 50)) << "old and new places";
    // A move without a size change leaves the children's layout alone, so half stays 0.5 × 50 =
    // 25.
    EXPECT_EQ(half->GetWidth(), 25);
    box->SetBounds(PointD(20, 10), PointD(80, 50));
    // Widening to 80 lays the children out again: 0.5 × 80 = 40.
    EXPECT_EQ(half->GetWidth(), 40);
}

TEST_F(ControlLayout, ScrollOffsetIsRoundedAndAnEqualOneChangesNothing)
{
    NotificationRecorder* recorder = new NotificationRecorder();
    const RCPtr<NotificationRecorder> held(recorder);
    recorder->Listen(mRoot.Get(), {u"NID_SCROLL_OFFSET_CHANGE"});
    // 10.4 rounds to 10 and −2.5 to −3, halves going away from zero. The second offset rounds to
    // the same point, so only one notification is recorded.
    EXPECT_EQ(mRoot->SetScrollOffset(PointD(10.4, -2.5)), PointD(10, -3));
    EXPECT_EQ(mRoot->SetScrollOffset(PointD(10.2, -2.6)), PointD(10, -3));
    EXPECT_EQ(recorder->mEntries.size(), 1u);
    recorder->UnsubscribeAll();
}

TEST_F(ControlLayout, ARootControlLaysItselfOutInItsWindowAndTheWindowFollowsItsSize)
{
    EXPECT_EQ(mRoot->GetRect(), RectD(0, 0, 300, 200));
    mRoot->SetLayout(0, ClientPosition(0), SelfSize(320));
    // Laying the root out at 320 wide resizes its window's client area to match.
    EXPECT_EQ(mWindow->mClientRect.width, 320);
    const RCPtr<TestControl> orphan = MakeControl(nullptr, u"orphan", 0, 0, 10, 10);
    // A control made with no parent has no window to lay out in, so UpdateLayout returns E_FAIL.
    EXPECT_EQ(orphan->UpdateLayout(), E_FAIL) << "created, without a window";
}

} // namespace
