// Idle requests and ticks, kinetic scrolling on a manual clock, and the enabled and visible states with
// the condition notifications they send down the tree.
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OrbTest;

namespace
{

class ControlIdle : public ControlTreeTest
{
protected:
    void SetUp() override
    {
        ControlTreeTest::SetUp();
        mView = MakeControl(mRoot.Get(), u"view", 0, 0, 200, 200);
    }

    // One tick of the window's 33 ms idle timer.
    void Tick(int32_t count = 1)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            mApp.Advance(33);
            mWindow->Idle();
        }
    }

    RCPtr<TestControl> mView;
};

TEST_F(ControlIdle, RequestsAreCountedAndTheLastReleaseEndsTheTicks)
{
    mView->RequestIdle();
    mView->RequestIdle();
    Tick();
    EXPECT_EQ(mView->mTicks, 1);
    mView->ReleaseIdle();
    Tick();
    EXPECT_EQ(mView->mTicks, 2);
    EXPECT_EQ(mView->ReleaseIdle(), 0);
    Tick();
    EXPECT_EQ(mView->mTicks, 2);
}

// A release without a request used to drive the count below zero, after which the next request never
// subscribed and the control got no ticks at all.
TEST_F(ControlIdle, AnUnmatchedReleaseDoesNotSwallowTheNextRequest)
{
    EXPECT_EQ(mView->ReleaseIdle(), 1);
    EXPECT_EQ(mView->GetIdleRequestCount(), 0);
    mView->RequestIdle();
    Tick();
    EXPECT_EQ(mView->mTicks, 1);
    mView->ReleaseIdle();
}

TEST_F(ControlIdle, RequestsMadeWhileDetachedTakeEffectWhenTheTreeGetsItsWindow)
{
    const RCPtr<TestControl> top = MakeControl(nullptr, u"other", 0, 0, 10, 10);
    const RCPtr<TestControl> child = MakeControl(top.Get(), u"child", 0, 0, 5, 5);
    child->RequestIdle();
    const RCPtr<FakeRootWindow> second(new FakeRootWindow());
    second->SetRootControl(top.Get());
    second->Idle();
    EXPECT_EQ(child->mTicks, 1);
    child->ReleaseIdle();
    top->Close();
    second->mRootControl.Reset();
}

TEST_F(ControlIdle, AKineticMotionMovesBySpeedTimesTheTickUntilStopped)
{
    mView->StartKineticScroll(1, 3000.0, 1e9, 0.0, nullptr);
    Tick();
    EXPECT_EQ(mView->GetScrollOffset().y, 99);
    Tick(29);
    EXPECT_NEAR(mView->GetScrollOffset().y, 2970, 1);
    EXPECT_EQ(mView->GetKineticSpeed(1), 3000.0) << "only a fling slows down";
    EXPECT_EQ(mView->StopKineticScroll(1), 0);
    EXPECT_EQ(mView->StopKineticScroll(1), 1);
    Tick();
    EXPECT_NEAR(mView->GetScrollOffset().y, 2970, 1);
}

TEST_F(ControlIdle, AFlingReachingTheEndOfItsRangeStaysThereAndRunsOut)
{
    mView->StartKineticScroll(0, -2000.0, 500.0, 0.0, nullptr);
    Tick(10);
    EXPECT_EQ(mView->GetScrollOffset().x, 0);
    EXPECT_TRUE(mView->IsKineticScrollActive(0));
    mView->StopKineticScroll(0);
}

// The fraction that does not make a whole pixel is carried to the next tick: at 15 px/s (the slowest
// auto-scroll) every tick is half a pixel, which used to round to nothing each time.
TEST_F(ControlIdle, SlowMotionsKeepTheirFractionsAndStillMove)
{
    const struct
    {
        double speed;
        int32_t ticks;
        double moved;
    } cases[] = {{15.0, 30, 15}, {-15.0, 30, -15}, {5.0, 60, 10}, {100.0, 3, 10}};
    for (const auto& c : cases)
    {
        mView->SetScrollOffset(PointD(0, 100));
        mView->StartKineticScroll(1, c.speed, 1000, -1000, nullptr);
        Tick(c.ticks);
        EXPECT_NEAR(mView->GetScrollOffset().y - 100, c.moved, 1.0) << c.speed;
        mView->StopKineticScroll(1);
    }
}

TEST_F(ControlIdle, DisablingAContainerTellsItAndEveryDescendantWhoseOwnFlagIsSet)
{
    const RCPtr<TestControl> a = MakeControl(mView.Get(), u"a", 0, 0, 10, 10);
    const RCPtr<TestControl> b = MakeControl(mView.Get(), u"b", 20, 0, 10, 10);
    const RCPtr<TestControl> deep = MakeControl(a.Get(), u"deep", 0, 0, 5, 5);
    b->SetEnabled(false);
    std::vector<RCPtr<NotificationRecorder>> recorders;
    for (LControl* control : {mView.Get(), a.Get(), b.Get(), deep.Get()})
    {
        recorders.emplace_back(new NotificationRecorder());
        recorders.back()->Listen(control, {u"NID_ENABLED_CONDITION_CHANGE"});
    }
    mView->SetEnabled(false);
    EXPECT_EQ(recorders[0]->mEntries.size(), 1u);
    EXPECT_EQ(recorders[1]->mEntries.size(), 1u);
    EXPECT_EQ(recorders[2]->mEntries.size(), 0u) << "already disabled by its own flag";
    EXPECT_EQ(recorders[3]->mEntries.size(), 1u);
    EXPECT_FALSE(deep->IsEnabledInChain(true));
    for (const RCPtr<NotificationRecorder>& recorder : recorders)
        recorder->UnsubscribeAll();
}

TEST_F(ControlIdle, ClosingReleasesEveryIdleRequestAndTheCapture)
{
    mView->RequestIdle();
    mView->RequestIdle();
    mWindow->Press(1, PointI(5, 5));
    EXPECT_TRUE(mView->HasCapture());
    mView->Close();
    EXPECT_EQ(mView->GetIdleRequestCount(), 0);
    EXPECT_FALSE(mWindow->mCapture);
    Tick();
    EXPECT_EQ(mView->mTicks, 0);
}

} // namespace
