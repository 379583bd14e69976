// Dragging through the root window's input: moving and resizing inside the parent, auto-scroll near
// the edges, the kinetic pan with its fling, and drag and drop with drop targets and cursors.
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace OrbTest;

namespace
{

class ControlDrag : public ControlTreeTest
{
protected:
    void SetUp() override
    {
        ControlTreeTest::SetUp();
        // The area spans 200 x 100 at the root's origin, and the item sits at (50, 20) with size
        // 20 x 20 inside it.
        mArea = MakeControl(mRoot.Get(), u"area", 0, 0, 200, 100);
        mItem = MakeControl(mArea.Get(), u"item", 50, 20, 20, 20);
    }

    // Presses on the item at a client point and selects the drag mode, as a dragging class does when
    // its press begins.
    void Grab(PointI at, int32_t mode, int32_t flags)
    {
        mWindow->Move(at);
        mWindow->Press(1, at);
        // The mode is set after the press, so the drag measures from the pressed point.
        mItem->SetDragMode(mode, flags);
    }

    RCPtr<TestControl> mArea;
    RCPtr<TestControl> mItem;
};

TEST_F(ControlDrag, MovingAlongOneAxisStopsWhereThePointerLeavesTheVisibleArea)
{
    Grab(PointI(55, 25), 2, 0x01);
    // The pointer moves by (30, 35), but only X follows: 50 + 30 = 80, and y stays 20.
    mWindow->Move(PointI(85, 60));
    EXPECT_EQ(mItem->GetRect(), RectD(80, 20, 20, 20)) << "X only";
    mWindow->Move(PointI(-100, 25));
    // The grab was 5 px right of the item's left edge. With the pointer held at the visible area's
    // edge x 0, the item lands at 0 − 5 = −5.
    EXPECT_EQ(mItem->GetX(), -5) << "the pointer keeps its offset at the visible area's left edge";
    mWindow->Release(1, PointI(-100, 25));
}

TEST_F(ControlDrag, ResizingByAnEdgeKeepsTheOppositeEdgeAndAtLeastOnePixel)
{
    Grab(PointI(51, 30), 4, 0x08);
    mWindow->Move(PointI(151, 30));
    // The grab is 1 px inside the left edge. Dragging to 151 would pass the right edge at 70, so
    // the right edge stays and the width stops at 1, giving x 69.
    EXPECT_EQ(mItem->GetRect(), RectD(69, 20, 1, 20));
    mWindow->Release(1, PointI(151, 30));

    mItem->SetLayoutBothAxes(ClientPosition(50), SelfSize(20), ClientPosition(20), SelfSize(20));
    // The grab is 1 px below the top edge at 20. Moving down 10 puts the top at 30 while the
    // bottom stays at 40, so the height becomes 10.
    Grab(PointI(55, 21), 4, 0x10);
    mWindow->Move(PointI(55, 31));
    EXPECT_EQ(mItem->GetRect(), RectD(50, 30, 20, 10));
    mWindow->Release(1, PointI(55, 31));
}

TEST_F(ControlDrag, NearTheEdgeTheParentScrollsFasterTheDeeperThePointerIsInTheBand)
{
    Grab(PointI(55, 25), 3, 0x01);
    mWindow->Move(PointI(10, 25));
    EXPECT_TRUE(mArea->IsKineticScrollActive(0));
    EXPECT_EQ(mArea->GetKineticSpeed(0), -315.0) << "(20 + 1) x 15 towards the start";
    EXPECT_FALSE(mArea->IsKineticScrollActive(1));
    // At x 100 the pointer is outside the edge band.
    mWindow->Move(PointI(100, 25));
    EXPECT_FALSE(mArea->IsKineticScrollActive(0)) << "leaving the band stops it";
    mWindow->Move(PointI(10, 25));
    mWindow->Release(1, PointI(10, 25));
    EXPECT_FALSE(mArea->IsKineticScrollActive(0)) << "the end of the drag stops it";
}

TEST_F(ControlDrag, AFastPanReleasedAtOnceFlingsAndSlowsDownAfterASecond)
{
    const struct
    {
        const char* what;
        int32_t swipe;        // pixels moved in the 20 ms after the drag began
        uint32_t releaseWait; // ms from the last move to the release
        bool flings;
    } cases[] = {{"1500 px/s", 30, 50, true}, {"900 px/s", 18, 50, false}, {"released late", 30, 150, false}};
    // The press and the one-pixel move that starts the drag come at the same instant; the swipe is
    // measured from the press.
    for (const auto& c : cases)
    {
        const RCPtr<TestControl> pan = MakeControl(mRoot.Get(), u"pan", 0, 150, 300, 100);
        mWindow->Move(PointI(200, 200));
        mWindow->Press(1, PointI(200, 200));
        pan->SetDragMode(6, 0x01);
        mWindow->Move(PointI(199, 200));
        mApp.Advance(20);
        mWindow->Move(PointI(200 - c.swipe, 200));
        // The pointer moved left by the swipe, so the offset grows by the same positive amount.
        EXPECT_EQ(pan->GetScrollOffset().x, c.swipe) << c.what << ": the content follows the pointer";
        mApp.Advance(c.releaseWait);
        mWindow->Release(1, PointI(200 - c.swipe, 200));
        EXPECT_EQ(pan->IsKineticScrollActive(0), c.flings) << c.what;
        if (c.flings)
        {
            EXPECT_EQ(pan->GetKineticSpeed(0), 1500.0) << c.what;
            for (int32_t tick = 0; tick < 32; ++tick)
            {
                mApp.Advance(33);
                mWindow->Idle();
            }
            // 32 ticks of 33 ms come to 1056 ms. Ticks 31 (1023 ms) and 32 fall after the first
            // second, so the speed drops by 2 × 33.
            EXPECT_EQ(pan->GetKineticSpeed(0), 1500.0 - 2 * 33) << "two ticks after the first second";
        }
        // Each case closes its pan so the next case starts on a fresh control with the same name.
        pan->Close();
    }
}

// The sender's scroll offset at each "NID_SCROLL_OFFSET_CHANGE" it distributes.
class ScrollOffsetRecorder : public LNotificationClient
{
public:
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>&) override
    {
        // Senders that are not controls are ignored; each one that is a control adds its current
        // offset.
        if (const auto* control = dynamic_cast<const LControl*>(sender.Get()))
            offsets.push_back(control->GetScrollOffset());
        return 1;
    }

    std::vector<PointD> offsets;
};

TEST_F(ControlDrag, APanMovesEachPannedAxisByItselfXFirst)
{
    const struct
    {
        const char* what;
        int32_t flags;
        std::vector<PointD> offsets; // at each offset change, in order
    } cases[] = {
        {"X only", 0x01, {PointD(30, 0)}},
        {"Y only", 0x02, {PointD(0, 20)}},
        {"both: X, then Y", 0x03, {PointD(30, 0), PointD(30, 20)}},
    };
    for (const auto& c : cases)
    {
        const RCPtr<TestControl> pan = MakeControl(mRoot.Get(), u"pan", 0, 150, 300, 100);
        const RCPtr<ScrollOffsetRecorder> recorder(new ScrollOffsetRecorder());
        recorder->Subscribe(RCPtr<LNotificationDistributor>(pan.Get()), u"NID_SCROLL_OFFSET_CHANGE");
        mWindow->Move(PointI(200, 200));
        mWindow->Press(1, PointI(200, 200));
        pan->SetDragMode(6, c.flags);
        mWindow->Move(PointI(199, 200));
        mApp.Advance(20);
        // 30 to the left and 20 up: the content follows the pointer on the panned axes.
        mWindow->Move(PointI(170, 180));
        EXPECT_EQ(recorder->offsets, c.offsets) << c.what;
        // The long wait before release keeps the pan from flinging.
        mApp.Advance(500);
        mWindow->Release(1, PointI(170, 180));
        recorder->UnsubscribeAll();
        pan->Close();
    }
}

TEST_F(ControlDrag, DragAndDropFindsTargetsShowsCursorsAndDrops)
{
    const RCPtr<TestControl> bin = MakeControl(mRoot.Get(), u"bin", 250, 0, 100, 100);
    bin->mAcceptsDrop = true;
    Grab(PointI(55, 25), 1, 0x03);
    // A first one-pixel move starts the drag; over the area there is no target.
    mWindow->Move(PointI(56, 26));
    EXPECT_FALSE(mItem->GetLayout()->GetClipToParent()) << "it floats above everything while dragged";
    EXPECT_FALSE(mItem->GetDropTarget());

    mWindow->Move(PointI(300, 50));
    EXPECT_EQ(mItem->GetDropTarget().Get(), bin.Get());
    EXPECT_EQ(mApp.CursorName(mWindow->mCursor), "UI_CURSOR_DROP_MOVE");
    // With the grab offset of (5, 5), the pointer at (300, 50) places the item at (295, 45).
    EXPECT_EQ(mItem->GetRootPosition(), PointD(295, 45)) << "it follows the pointer";
    mWindow->Move(PointI(300, 200));
    // At y 200 the pointer is below the bin, which ends at y 100.
    EXPECT_FALSE(mItem->GetDropTarget());
    EXPECT_EQ(mApp.CursorName(mWindow->mCursor), "UI_CURSOR_NO_DROP");
    mWindow->Move(PointI(300, 60));
    mWindow->Release(1, PointI(300, 60));

    EXPECT_EQ(bin->mEvents, (std::vector<std::string>{"enter item", "leave item", "enter item", "drop item",
                                                      "leave item"}));
    EXPECT_EQ(mApp.CursorName(mWindow->mCursor), "UI_CURSOR_ARROW (default)");
    EXPECT_TRUE(mItem->GetLayout()->GetClipToParent());
    EXPECT_FALSE(mItem->GetLayout()->IsDocked(0));
}

TEST_F(ControlDrag, OverAFloatingControlThatRefusesTheDropTheTargetIsLookedForBeneathIt)
{
    const RCPtr<TestControl> bin = MakeControl(mRoot.Get(), u"bin", 250, 0, 100, 100);
    bin->mAcceptsDrop = true;
    const RCPtr<TestControl> tip = MakeControl(mRoot.Get(), u"tip", 280, 30, 40, 40);
    // The floating tip covers (300, 50) but never sets mAcceptsDrop, so the search must continue
    // to the bin beneath it.
    tip->SetClipToParent(false);
    Grab(PointI(55, 25), 1, 0x03);
    mWindow->Move(PointI(300, 50));
    EXPECT_EQ(mItem->GetDropTarget().Get(), bin.Get());
    mWindow->Release(1, PointI(300, 50));
}

TEST_F(ControlDrag, ADropTargetScrollsItselfOnTheSidesItNames)
{
    const RCPtr<TestControl> bin = MakeControl(mRoot.Get(), u"bin", 250, 0, 100, 100);
    bin->mAcceptsDrop = true;
    bin->mDropDirections = 0x08; // its left side
    Grab(PointI(55, 25), 1, 0x03);
    mWindow->Move(PointI(255, 50));
    // The pointer is 5 px inside the bin's left edge. That is 5 px nearer the edge than x 10 in
    // the area test, and the 25 is 5 more than the 20 there.
    EXPECT_EQ(bin->GetKineticSpeed(0), -(25 + 1) * 15.0);
    EXPECT_TRUE(bin->IsKineticScrollActive(0));
    // x 345 is the same 5 px from the right edge, but only the left side is named.
    mWindow->Move(PointI(345, 50));
    EXPECT_FALSE(bin->IsKineticScrollActive(0)) << "the right side is not one it scrolls";
    mWindow->Move(PointI(255, 50));
    mWindow->Release(1, PointI(255, 50));
    EXPECT_FALSE(bin->IsKineticScrollActive(0)) << "the drop ends it";
}

TEST_F(ControlDrag, WithoutAParentThereIsNothingToMoveIn)
{
    mRoot->SetDragMode(2, 0x01);
    // The root has no parent, so the move-resize has nothing to move within and returns E_FAIL.
    EXPECT_EQ(mRoot->DragMoveResize(LPointWithModifiersParam::Create(PointI(1, 1), 0, 0)), E_FAIL);
}

} // namespace
