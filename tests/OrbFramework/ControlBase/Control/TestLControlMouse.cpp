// Mouse input through the root window's routing: hit testing with scroll offsets and floating
// controls, the press/move/release protocol with clicks, capture and drags, the wheel, and the
// condition notifications that go with them.
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace OrbTest;

namespace
{

// Every test shares one recorder, and TearDown unsubscribes it before the base tears the tree
// down.
class ControlMouse : public ControlTreeTest
{
protected:
    void SetUp() override
    {
        ControlTreeTest::SetUp();
        mRecorder = RCPtr<NotificationRecorder>(new NotificationRecorder());
    }
    void TearDown() override
    {
        mRecorder->UnsubscribeAll();
        ControlTreeTest::TearDown();
    }

    // Subscribes to the six press, move, release and click notifications; hover and other
    // condition changes are not recorded through this helper.
    void Listen(LControl* control)
    {
        mRecorder->Listen(control, {u"NID_MOUSE_DOWN", u"NID_MOUSE_MOVE", u"NID_MOUSE_UP", u"NID_LEFT_CLICK",
                                    u"NID_MIDDLE_CLICK", u"NID_RIGHT_CLICK"});
    }

    // HitTest fills in the local point, which is dropped here.
    std::string HitAt(int32_t x, int32_t y)
    {
        PointI local;
        return NameOf(mWindow->HitTest(PointI(x, y), local, false).Get());
    }

    RCPtr<NotificationRecorder> mRecorder;
};

TEST_F(ControlMouse, HitTestingFindsTheDeepestControlThroughScrollOffsetsAndFloatingControls)
{
    // The list spans 10..110 in the window and scrolls its content 20 to the left, so a child at
    // content x 30 appears at window x 20.
    const RCPtr<TestControl> list = MakeControl(mRoot.Get(), u"list", 10, 10, 100, 100);
    list->SetScrollOffset(PointD(20, 0));
    MakeControl(list.Get(), u"row", 30, 10, 20, 20);          // at 20..40, 20..40 in the window
    MakeControl(list.Get(), u"clippedAway", 150, 10, 20, 20); // beyond the list's edge
    const RCPtr<TestControl> popup = MakeControl(list.Get(), u"popup", 150, 60, 20, 20);
    popup->SetClipToParent(false);
    const RCPtr<TestControl> glass = MakeControl(mRoot.Get(), u"glass", 200, 200, 50, 50);
    glass->mOpaque = false;
    MakeControl(glass.Get(), u"onGlass", 10, 10, 10, 10);
    // 109,50 is the list's last column and 110 is past it; clippedAway would sit at 140..160 but
    // is cut by the list, while popup at 140..160, 70..90 is not clipped; glass is not opaque, so
    // 205,205 falls through to root while its child at 210..220 is still hit; -1,5 is outside
    // every control.
    const struct
    {
        int32_t x, y;
        const char* expected;
    } cases[] = {
        {25, 25, "row"},   {15, 15, "list"},   {5, 5, "root"},     {109, 50, "list"},     {110, 50, "root"},
        {145, 25, "root"}, {145, 75, "popup"}, {205, 205, "root"}, {215, 215, "onGlass"}, {-1, 5, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    PointI local;
    // Window 25,27 minus the row's window origin 20,20 gives its local 5,7.
    mWindow->HitTest(PointI(25, 27), local, false);
    EXPECT_EQ(local, PointI(5, 7));
}

TEST_F(ControlMouse, AFloatingControlWithTheHigherLevelWins)
{
    const RCPtr<TestControl> low = MakeControl(mRoot.Get(), u"low", 50, 50, 40, 40);
    const RCPtr<TestControl> high = MakeControl(mRoot.Get(), u"high", 60, 60, 40, 40);
    low->GetLayout()->SetZOrder(5);
    high->GetLayout()->SetZOrder(2);
    low->SetClipToParent(false);
    high->SetClipToParent(false);
    // At 70,70 both controls overlap and low, with z order 5 against 2, wins; 95,95 is inside high
    // only.
    EXPECT_EQ(HitAt(70, 70), "low");
    EXPECT_EQ(HitAt(95, 95), "high");
}

// dragMode is applied right after the press, moves are window points, and moveNotifications counts
// the NID_MOUSE_MOVE entries up to the release.
struct ClickCase
{
    const char* what;
    int32_t threshold;
    int32_t dragMode;
    std::vector<PointI> moves;
    bool clicked;
    size_t moveNotifications;
};

TEST_F(ControlMouse, ClicksAreReleasesOfTheSameButtonOverThePressedControl)
{
    // The button spans 20..60 and is pressed at 30,30: a move past the threshold is reported
    // twice, once at the press point and once where it went, while a 4-pixel move under threshold
    // 5 is reported once; releasing at 5,5, off the button, gives no click.
    const ClickCase cases[] = {
        {"still", 1, 0, {}, true, 0},
        {"one pixel starts a drag, mode 0 still clicks", 1, 0, {PointI(31, 30)}, true, 2},
        {"a real drag is no click", 1, 2, {PointI(31, 30)}, false, 2},
        {"off the control is no click", 1, 0, {PointI(5, 5)}, false, 2},
        {"threshold 0 drags at once", 0, 0, {}, true, 0},
        {"below the threshold", 5, 0, {PointI(34, 30)}, true, 1},
    };
    for (const ClickCase& c : cases)
    {
        const RCPtr<TestControl> button = MakeControl(mRoot.Get(), u"button", 20, 20, 40, 40);
        button->SetDragThreshold(c.threshold);
        Listen(button.Get());
        // Moving over the button first puts the hover there; Clear drops what that move recorded,
        // so the list starts with the press.
        mWindow->Move(PointI(30, 30));
        mRecorder->Clear();
        mWindow->Press(1, PointI(30, 30));
        if (c.dragMode != 0)
            button->SetDragMode(c.dragMode, 0);
        for (const PointI& move : c.moves)
            mWindow->Move(move);
        // The release happens wherever the last move left the pointer.
        mWindow->Release(1, mWindow->mPointer);
        const std::vector<std::string> names = mRecorder->Names();
        EXPECT_EQ(names.front(), "NID_MOUSE_DOWN") << c.what;
        const bool clicked = names.back() == "NID_LEFT_CLICK";
        EXPECT_EQ(clicked, c.clicked) << c.what;
        EXPECT_EQ(std::count(names.begin(), names.end(), "NID_MOUSE_UP"), 1) << c.what;
        EXPECT_EQ(size_t(std::count(names.begin(), names.end(), "NID_MOUSE_MOVE")), c.moveNotifications)
            << c.what;
        EXPECT_FALSE(button->HasCapture()) << c.what;
        mRecorder->UnsubscribeAll();
        button->Close();
        // Moves the pointer off, so the next case's button is not hovered before its own first
        // move.
        mWindow->Move(PointI(0, 0));
    }
}

TEST_F(ControlMouse, TheMoveThatStartsADragIsFirstReportedAtThePressPoint)
{
    const RCPtr<TestControl> button = MakeControl(mRoot.Get(), u"button", 20, 20, 40, 40);
    mWindow->Move(PointI(30, 30));
    Listen(button.Get());
    mWindow->Press(1, PointI(30, 30));
    mWindow->Move(PointI(35, 32));
    ASSERT_EQ(mRecorder->mEntries.size(), 3u);
    EXPECT_EQ(mRecorder->mEntries[1].name, "NID_MOUSE_MOVE");
    // The press was at window 30,30, which is local 10,10: the first move is reported there, then
    // the real one at 35,32, which is local 15,12.
    EXPECT_EQ(PointI(mRecorder->mEntries[1].x, mRecorder->mEntries[1].y), PointI(10, 10));
    EXPECT_EQ(PointI(mRecorder->mEntries[2].x, mRecorder->mEntries[2].y), PointI(15, 12));
    mWindow->Release(1, PointI(35, 32));
}

TEST_F(ControlMouse, TheCaptureLastsUntilEveryButtonIsUp)
{
    const RCPtr<TestControl> button = MakeControl(mRoot.Get(), u"button", 20, 20, 40, 40);
    mWindow->Move(PointI(30, 30));
    Listen(button.Get());
    mWindow->Press(1, PointI(30, 30));
    // Button 4 is pressed while button 1 already holds the capture.
    mWindow->Press(4, PointI(30, 30));
    mWindow->Release(1, PointI(30, 30));
    // Releasing one of the two held buttons leaves the capture with the button control.
    EXPECT_TRUE(button->HasCapture());
    EXPECT_EQ(mWindow->mCapture.Get(), button.Get());
    mWindow->Release(4, PointI(30, 30));
    EXPECT_FALSE(button->HasCapture());
    EXPECT_FALSE(mWindow->mCapture);
    // The second press found the capture taken, so it was never a press of its own: no right click.
    EXPECT_EQ(mRecorder->Names(),
              (std::vector<std::string>{"NID_MOUSE_DOWN", "NID_MOUSE_DOWN", "NID_MOUSE_UP", "NID_LEFT_CLICK",
                                        "NID_MOUSE_UP"}));
}

TEST_F(ControlMouse, ADisabledControlRefusesPressesAndTheRuleOnButtons)
{
    const RCPtr<TestControl> button = MakeControl(mRoot.Get(), u"button", 20, 20, 40, 40);
    button->SetEnabled(false);
    // Through UITarget a disabled control answers 1, refusing both the press and the capture.
    EXPECT_EQ(static_cast<UITarget*>(button.Get())
                  ->OnMouseDown(LMouseButtonParam::Create(1, PointI(1, 1), 0, 0, 1)),
              1);
    EXPECT_EQ(static_cast<UITarget*>(button.Get())->CaptureMouse(0, 0, 0), 1);
    EXPECT_EQ(button->OnMouseDown(nullptr), E_INVALIDARG);
    // Button 3 is rejected as an invalid argument, just as a null parameter is.
    EXPECT_EQ(button->OnMouseDown(LMouseButtonParam::Create(3, PointI(1, 1), 0, 0, 1)), E_INVALIDARG);
    EXPECT_EQ(button->OnMouseWheel(nullptr), -1);
    button->SetEnabled(true);
    EXPECT_EQ(button->CaptureMouse(1, 0, 0), 1) << "the button is not held";
}

TEST_F(ControlMouse, AnUnhandledWheelStepClimbsAndFallsThroughFloatingControls)
{
    const RCPtr<TestControl> panel = MakeControl(mRoot.Get(), u"panel", 0, 0, 200, 200);
    const RCPtr<TestControl> leaf = MakeControl(panel.Get(), u"leaf", 10, 10, 50, 50);
    // An answer of 0 marks the wheel step as handled; the leaf keeps the default and passes the
    // step on.
    panel->mWheelAnswer = 0;
    // The step starts at the leaf under 20,20, is not handled there, and climbs to the panel,
    // which handles it.
    EXPECT_EQ(mWindow->Wheel(PointI(20, 20), 0), 0);
    EXPECT_EQ(leaf->mEvents, (std::vector<std::string>{"wheel"}));
    EXPECT_EQ(panel->mEvents, (std::vector<std::string>{"wheel"}));

    const RCPtr<TestControl> popup = MakeControl(mRoot.Get(), u"popup", 10, 10, 30, 30);
    popup->SetClipToParent(false);
    // The floating popup over 10..40 gets the step first, with 2 as second argument and logged as
    // hwheel; being unhandled, it lets the step fall to the leaf beneath.
    EXPECT_EQ(mWindow->Wheel(PointI(20, 20), 2), 0);
    EXPECT_EQ(popup->mEvents, (std::vector<std::string>{"hwheel"}));
    EXPECT_EQ(leaf->mEvents.back(), "hwheel") << "the step reaches the control under the popup";
}

TEST_F(ControlMouse, ConditionNotificationsFollowHoverPressAndDrag)
{
    const RCPtr<TestControl> button = MakeControl(mRoot.Get(), u"button", 20, 20, 40, 40);
    mRecorder->Listen(button.Get(), {u"NID_CONDITION_CHANGE", u"NID_HOVER_CONDITION_CHANGE",
                                     u"NID_CAPTURE_CONDITION_CHANGE", u"NID_LEFT_DRAG_CONDITION_CHANGE",
                                     u"NID_HAS_FOCUS_CONDITION_CHANGE"});
    // Entering the button sends the general change and then the hover change, and the bits of mask
    // 0x1004 go from all clear to all set.
    mWindow->Move(PointI(30, 30));
    ASSERT_EQ(mRecorder->Names(),
              (std::vector<std::string>{"NID_CONDITION_CHANGE", "NID_HOVER_CONDITION_CHANGE"}));
    EXPECT_EQ(mRecorder->mEntries[1].previous & 0x1004u, 0u);
    EXPECT_EQ(mRecorder->mEntries[1].current & 0x1004u, 0x1004u);

    mRecorder->Clear();
    // Set before the press, so the press sends no focus change.
    button->SetFocusable(true);
    mWindow->Press(1, PointI(30, 30));
    EXPECT_EQ(mRecorder->Names(),
              (std::vector<std::string>{"NID_CONDITION_CHANGE", "NID_CAPTURE_CONDITION_CHANGE",
                                        "NID_LEFT_DRAG_CONDITION_CHANGE"}));
    EXPECT_EQ(mRecorder->mEntries[0].current & 0x0018u, 0x0018u);
    mRecorder->Clear();
    mWindow->Move(PointI(32, 30));
    EXPECT_EQ(mRecorder->Names(),
              (std::vector<std::string>{"NID_CONDITION_CHANGE", "NID_LEFT_DRAG_CONDITION_CHANGE"}));
    // The 2-pixel move starts the drag: of mask 0x0090 only 0x0080 is set now, while 0x0010, set
    // by the press, is clear.
    EXPECT_EQ(mRecorder->mEntries[1].current & 0x0090u, 0x0080u);
    mWindow->Release(1, PointI(32, 30));

    mRecorder->Clear();
    mWindow->Move(PointI(300, 250));
    const RCPtr<TestControl> other = MakeControl(mRoot.Get(), u"other", 250, 250, 10, 10);
    // The pointer is at 300,250, off the button, yet forced hover sends a hover change and sets
    // 0x1000 but not 0x0004.
    button->SetForcedHover(true);
    EXPECT_EQ(mRecorder->Names().back(), "NID_HOVER_CONDITION_CHANGE");
    EXPECT_EQ(button->ComputeConditions() & 0x1004u, 0x1000u);
}

TEST_F(ControlMouse, HidingTheHoveredControlMovesTheHoverAtOnce)
{
    const RCPtr<TestControl> top = MakeControl(mRoot.Get(), u"top", 20, 20, 40, 40);
    mWindow->Move(PointI(30, 30));
    EXPECT_EQ(mWindow->mHover.Get(), top.Get());
    top->SetVisible(false);
    // The hover passes to the root at once, with no pointer move needed.
    EXPECT_EQ(mWindow->mHover.Get(), mRoot.Get());
    EXPECT_FALSE(top->IsHovered());
}

TEST_F(ControlMouse, AControlCursorShowsWhileHoveredAndTheOldOneComesBack)
{
    const RCPtr<TestControl> link = MakeControl(mRoot.Get(), u"link", 20, 20, 40, 40);
    const CursorHandle hand = mApp.GetCursor(u"UI_CURSOR_HAND");
    link->SetCursor(hand);
    // Whatever cursor the window had before the hover is put back when the pointer leaves.
    mWindow->mCursor = 77;
    mWindow->Move(PointI(30, 30));
    EXPECT_EQ(mWindow->mCursor, hand);
    mWindow->Move(PointI(100, 100));
    EXPECT_EQ(mWindow->mCursor, 77u);
}

TEST_F(ControlMouse, AHoveredControlWhoseCursorIsTakenAwayShowsTheDefaultCursor)
{
    const RCPtr<TestControl> link = MakeControl(mRoot.Get(), u"link", 20, 20, 40, 40);
    link->SetCursor(mApp.GetCursor(u"UI_CURSOR_HAND"));
    mWindow->Move(PointI(30, 30));
    ASSERT_EQ(mApp.CursorName(mWindow->mCursor), "UI_CURSOR_HAND");
    // Clearing the cursor while the control is hovered switches the window to the default arrow
    // without a move.
    link->SetCursor(0);
    EXPECT_EQ(mApp.CursorName(mWindow->mCursor), "UI_CURSOR_ARROW (default)");
}

} // namespace
