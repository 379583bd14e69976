/*
 * Tests of a root window, driven through an application fixture whose SetUp starts the main window
 * and puts two routed controls, a and b, under its root control. Both controls write every input
 * event they get into one shared log. Input goes either through the host as platform messages
 * (Press, Move, Send) or straight to the root window's own methods. The tests then compare the log
 * with what the capture, hover, focus and tooltip rules should produce. A painting subclass adds
 * floating controls with a paint log to check paint order, stencil state and the handling of
 * render states left open.
 */
#include "OrbFramework/Application/Support/AppFixture.h"

#include "OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Renderer/RectRegion.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace OrbTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{

class RootWindowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartWithMainWindow();
        // a sits at (10,10) and b at (200,10), both 100x50, so a logged point is relative to its
        // control. For example, a press at (20,30) reaches a as (10,20).
        a = MakeRouted(root.Get(), u"a", 10, 10, 100, 50, &log);
        b = MakeRouted(root.Get(), u"b", 200, 10, 100, 50, &log);
        // A raw pointer into the main window's root window, which the window keeps alive for the
        // whole test.
        rootWindow = main->GetRootWindow().Get();
    }
    RCPtr<RoutedControl> a;
    RCPtr<RoutedControl> b;
    LRootWindow* rootWindow = nullptr;
};

TEST_F(RootWindowTest, PressesGoToTheCaptureHolderRelativeToIt)
{
    Press(main, 20, 30); // on a: a takes the pointer
    log.clear();
    // a still holds the pointer, so the press over b goes to a relative to a's origin: (250,20)
    // minus (10,10) gives (240,10), with button 4.
    Press(main, 250, 20, 4); // over b, but a holds the pointer
    EXPECT_THAT(log, ElementsAre("a down 4 (240,10) dbl=0"));
}

// A container leaving the tree while a control inside it holds the pointer and the focus (which it
// refuses to give up) takes both along: the window goes on taking clicks, and another control the focus.
TEST_F(RootWindowTest, AContainerThatLeavesTakesTheCaptureAndTheFocusHeldInsideItAlong)
{
    // Each pass builds a fresh box and inner, so the two removal paths are checked one after the
    // other in the same window.
    for (const bool deferred : {false, true})
    {
        SCOPED_TRACE(deferred ? "RemoveChildDeferred and a pump" : "Close");
        RCPtr<RoutedControl> box = MakeRouted(root.Get(), u"box", 10, 100, 200, 100, &log);
        // The box must not take the pointer itself, so the press lands on inner and inner becomes
        // the capture holder.
        box->captureOnPress = false;
        RCPtr<RoutedControl> inner = MakeRouted(box.Get(), u"inner", 0, 0, 50, 50, &log);
        inner->SetFocus(true);
        inner->releaseFocusAnswer = 0;
        Press(main, 20, 110); // on inner: it takes the pointer
        ASSERT_EQ(rootWindow->GetCaptureControl().Get(), inner.Get());
        ASSERT_EQ(rootWindow->GetFocusControl().Get(), inner.Get());
        if (deferred)
        {
            ASSERT_EQ(root->RemoveChildDeferred(box.Get()), S_OK);
            // The idle pump is what carries out the deferred removal; before it the box is still
            // in the tree.
            app->OnIdle(true);
        }
        else
        {
            box->Close();
        }
        ASSERT_EQ(box->GetParent(), nullptr);
        EXPECT_FALSE(rootWindow->GetCaptureControl());
        EXPECT_FALSE(rootWindow->GetFocusControl());

        log.clear();
        // Four press and release pairs all reach b as plain single clicks at (50,10), which is
        // (250,20) relative to b's origin (200,10). This shows that no stale capture or
        // double-click state survives the box.
        for (int32_t click = 0; click < 4; ++click)
        {
            Press(main, 250, 20);
            Release(main, 250, 20);
        }
        EXPECT_EQ(std::count(log.begin(), log.end(), "b down 1 (50,10) dbl=0"), 4);
        EXPECT_EQ(std::count(log.begin(), log.end(), "b up 1 (50,10) dbl=0"), 4);
        // Focus can be given again once the holder that refused to release it has left the tree.
        EXPECT_EQ(b->SetFocus(true), S_OK);
        EXPECT_EQ(rootWindow->GetFocusControl().Get(), b.Get());
    }
}

// The default cursor constant, not the first one of the same text.
TEST_F(RootWindowTest, AWindowGivenNoCursorAsksForTheDefaultCursorName)
{
    // Clearing the list means only the name asked for by this SetCursor call is counted.
    app->cursorNamesAsked.clear();
    rootWindow->SetCursor(0);
    ASSERT_EQ(app->cursorNamesAsked.size(), 1u);
    EXPECT_EQ(app->cursorNamesAsked[0], GetUICursorName(UICursorName::Default).GetData());
    EXPECT_NE(app->cursorNamesAsked[0], GetUICursorName(UICursorName::Arrow).GetData());
}

TEST_F(RootWindowTest, ReleaseWithoutCaptureHolderReachesNoControl)
{
    // With no capture taken on the press, nothing is the capture holder, so the release is logged
    // by no control.
    a->captureOnPress = false;
    Press(main, 20, 30);
    log.clear();
    Release(main, 20, 30);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(RootWindowTest, DoubleClickFlagsOfPressesAndReleases)
{
    // Only the press sent as a double click, and the release that follows it, carry dbl=1. The
    // next ordinary press goes back to dbl=0.
    Press(main, 20, 30);
    Release(main, 20, 30);
    Press(main, 20, 30, 1, true);
    Release(main, 20, 30);
    Press(main, 20, 30);
    // Only the down and up entries are kept, so enter and move entries do not disturb the expected
    // sequence.
    std::vector<std::string> presses;
    for (const std::string& entry : log)
        if (entry.find("down") != std::string::npos || entry.find("up") != std::string::npos)
            presses.push_back(entry);
    EXPECT_THAT(presses,
                ElementsAre("a down 1 (10,20) dbl=0", "a up 1 (10,20) dbl=0", "a down 1 (10,20) dbl=1",
                            "a up 1 (10,20) dbl=1", "a down 1 (10,20) dbl=0"));
}

TEST_F(RootWindowTest, WhileAControlHoldsThePointerHoverOnlyEmpties)
{
    // a is hovered first so that leaving it can be logged.
    Move(main, 20, 30);
    Press(main, 20, 30);
    log.clear();
    Move(main, 250, 30); // over b
    // a gets a leave but keeps receiving moves relative to itself, (240,20), while no control
    // counts as hovered.
    EXPECT_THAT(log, ElementsAre("a leave", "a move (240,20)"));
    EXPECT_FALSE(rootWindow->GetHoverControl());
}

TEST_F(RootWindowTest, ToolTipOfTheParentForAControlWithoutItsOwn)
{
    // inner has no tooltip of its own and takes its parent's, so the owner found for the point is
    // a.
    RCPtr<RoutedControl> inner = MakeRouted(a.Get(), u"inner", 0, 0, 20, 20, &log);
    inner->SetUseParentToolTip(true);
    a->SetToolTipText(u"tip of a");
    Move(main, 15, 15); // over inner
    EXPECT_EQ(rootWindow->GetToolTipOwner().Get(), a.Get());
    EXPECT_THAT(log, ::testing::Contains("a tooltip on"));
    // Once a's text is emptied, moving away and back over inner gives no tooltip owner at all.
    a->SetToolTipText(WString());
    Move(main, 250, 30);
    Move(main, 15, 15);
    EXPECT_FALSE(rootWindow->GetToolTipOwner());
}

TEST_F(RootWindowTest, AWheelStepTheControlLeavesGoesToTheFocusHolder)
{
    rootWindow->SetFocusControl(b.Get());
    // With answer 1, a passes the wheel step on and b, the focus holder, also gets it. With answer
    // 0, a keeps it. Only the first pass logs "a enter", because the pointer stays over a.
    for (int32_t answer : {1, 0})
    {
        SCOPED_TRACE(answer);
        log.clear();
        a->wheelAnswer = answer;
        Send(main, Platform::MakeWheelMessage(0, 120, false, {120, 130})); // screen point over a
        if (answer == 1)
            EXPECT_THAT(log, ElementsAre("a enter", "a wheel 1", "b wheel 1"));
        else
            EXPECT_THAT(log, ElementsAre("a wheel 1"));
    }
}

TEST_F(RootWindowTest, KeysGoToTheFocusHolderAsKeyCodes)
{
    rootWindow->SetFocusControl(b.Get());
    Platform::HostMessage key = Platform::MakeKeyMessage(Platform::HostMessageKind::KeyDown, 0, 'A', false,
                                                         Platform::ModifierKeyDown::LeftControl);
    Send(main, key);
    // Virtual key 0x41, Ctrl, pressed; left Ctrl in the side set.
    EXPECT_THAT(log, ElementsAre("b key 0x21410000"));
}

TEST_F(RootWindowTest, MouseInputOfAnInactiveWindowIsDroppedButAPressActivatesIt)
{
    Send(main, Platform::MakeWindowMessage(Platform::HostMessageKind::FocusLost, 0));
    log.clear();
    // This call bypasses the host, so it does not activate the window, and the inactive window
    // drops it.
    rootWindow->OnMouseMove(PointI(20, 30), 0, 0); // straight to the root window: inactive, dropped
    EXPECT_THAT(log, IsEmpty());
    Press(main, 20, 30); // through the host: the press activates first
    EXPECT_THAT(log, ::testing::Contains("a down 1 (10,20) dbl=0"));
}

TEST_F(RootWindowTest, CloseFromAHandlerEndsTheWindowAtTheNextPumpAndDeletesItAfterThePump)
{
    RCPtr<RoutedControl> second;
    OSWindow* window = AddSecondWindow(second);
    const uint32_t id = window->GetId();
    RCPtr<LRootWindow> secondRoot = window->GetRootWindow();
    // Close only marks the window as pending; the OS window is still alive until the next idle
    // pump.
    EXPECT_EQ(secondRoot->Close(5), S_OK);
    EXPECT_FALSE(parts.windows.back().destroyed);
    EXPECT_TRUE(secondRoot->IsClosePending());
    // The idle pump destroys the OS window, but the root window object stays listed in the event
    // loop.
    app->OnIdle(true);
    EXPECT_TRUE(parts.windows.back().destroyed);
    // The object goes once the loop is back at a safe point.
    EXPECT_NE(app->GetEventLoop().FindWindow(id), nullptr);
    // Running the loop until the clock passes one more millisecond reaches the safe point where
    // the object is removed and released.
    parts.source.EndAt(parts.clock.NowMilliseconds() + 1);
    app->GetEventLoop().Run();
    EXPECT_EQ(app->GetEventLoop().FindWindow(id), nullptr);
    EXPECT_EQ(app->IndexOfRootWindow(secondRoot.Get()), -1);
    EXPECT_EQ(secondRoot->GetOSServices(), nullptr); // released: no OS window, no queue
}

TEST_F(RootWindowTest, InvalidationIsClippedToTheClientArea)
{
    RectRegion taken;
    // The pending dirty region is drained and painted away, so only the invalidations below are
    // counted.
    rootWindow->TakeUpdateRegion(taken);
    parts.windows.front().shows.clear();
    main->Paint(); // nothing left
    // The rectangle (-10,-10,20,20) is clipped to the 640x480 client area, leaving (0,0,10,10).
    // The one at (700,500) lies fully outside, so it returns S_FALSE and adds nothing.
    EXPECT_EQ(rootWindow->InvalidateRect(RectI(-10, -10, 20, 20)), S_OK);
    EXPECT_EQ(rootWindow->InvalidateRect(RectI(700, 500, 5, 5)), S_FALSE);
    int32_t left, top, right, bottom;
    ASSERT_TRUE(rootWindow->GetDirtyRegion().GetBounds(left, top, right, bottom));
    EXPECT_EQ(RectI(left, top, right - left, bottom - top), RectI(0, 0, 10, 10));
    EXPECT_TRUE(main->NeedsPaint());
}

TEST_F(RootWindowTest, SizeLimitsOfTheRootControlHoldTheClientSize)
{
    int32_t width = 0, height = 0;
    // A 0x0 client size is raised to 1x1, and the call returns 1.
    EXPECT_EQ(rootWindow->ConstrainClientSize(width, height), 1);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    SizeLimitSpec minimum;
    minimum.abs = 300;
    SizeLimitSpec maximum;
    maximum.abs = 10000;
    // With a 300 minimum on both calls, the width is raised from 120 to 300, while the height of
    // 400 already lies between 300 and 10000 and is kept.
    root->SetMinMaxSize(0, minimum, maximum);
    root->SetMinMaxSize(1, minimum, maximum);
    width = 120;
    height = 400;
    EXPECT_EQ(rootWindow->ConstrainClientSize(width, height), 1);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 400);
}

TEST_F(RootWindowTest, TabAtTheEndOfTheOnlyWindowStaysInIt)
{
    EXPECT_EQ(rootWindow->FocusNextWindow(LKeyParam::Create(0x00090000 | 0x20000000, 0, 0, 1)), S_OK);
    // With one window, Tab wraps within it, so focus stays on the root control or somewhere inside
    // it.
    EXPECT_TRUE(root->ContainsFocus() || root->HasFocus());
}

TEST_F(RootWindowTest, TabMovesToTheNextWindowAndRoundToTheFirst)
{
    RCPtr<RoutedControl> second;
    OSWindow* window = AddSecondWindow(second);
    // Tab from the second window wraps to the first, which is activated exactly once more.
    const int activationsBefore = parts.windows.front().activations;
    window->GetRootWindow()->FocusNextWindow(LKeyParam::Create(0x00090000 | 0x20000000, 0, 0, 1));
    EXPECT_EQ(parts.windows.front().activations, activationsBefore + 1);
}

TEST_F(RootWindowTest, ANewRootControlFillsTheClientAreaAndBringsItsWindowKeys)
{
    // It is made with no parent and a 50x60 rect at (30,40); becoming the root control resizes it
    // to the whole 640x480 client area.
    RCPtr<RoutedControl> replacement = MakeRouted(nullptr, u"replacement", 30, 40, 50, 60, &log);
    RCPtr<LStringTable> table(new LStringTable());
    // The key name registered is the string's name without its "GHK." prefix.
    table->SetString(u"GHK.NID_EDIT_DELETE_REQ", u"VKEY_DELETE");
    replacement->SetStringTable(table);
    RectRegion taken;
    // The dirty region is drained first, so the bounds checked below come from the root control
    // change alone.
    rootWindow->TakeUpdateRegion(taken);
    ASSERT_EQ(rootWindow->SetRootControl(replacement.Get()), S_OK);
    EXPECT_EQ(replacement->GetRect(), RectD(0, 0, 640, 480));
    EXPECT_TRUE(rootWindow->GetHotKeyManager()->HasHotKey(u"NID_EDIT_DELETE_REQ"));
    int32_t left, top, right, bottom;
    ASSERT_TRUE(rootWindow->GetDirtyRegion().GetBounds(left, top, right, bottom));
    EXPECT_EQ(RectI(left, top, right - left, bottom - top), RectI(0, 0, 640, 480));
    // The old tree is detached; the next root control brings its own keys only.
    EXPECT_FALSE(root->GetRootWindow());
    // Reattaching the old root drops the replacement's hot key, since the manager keeps only the
    // current root control's keys.
    ASSERT_EQ(rootWindow->SetRootControl(root.Get()), S_OK);
    EXPECT_FALSE(rootWindow->GetHotKeyManager()->HasHotKey(u"NID_EDIT_DELETE_REQ"));
}

TEST_F(RootWindowTest, ARootControlThatCannotBeMadeIsAFailureAndLeavesTheWindowAsItWas)
{
    // The test skin has no control of that name; an empty name clears the window.
    EXPECT_EQ(rootWindow->CreateRootControl(u"noSuchControl"), E_FAIL);
    // The failed creation keeps the existing root control in place.
    EXPECT_EQ(rootWindow->GetRootControl().Get(), root.Get());
    EXPECT_EQ(rootWindow->CreateRootControl(WString()), S_OK);
    EXPECT_FALSE(rootWindow->GetRootControl());
}

TEST_F(RootWindowTest, LosingTheFocusClearsHoverAndFocusAndRegainingItGivesTheKeysAHolder)
{
    Move(main, 20, 30); // hover a
    b->SetFocus(true);
    ASSERT_EQ(rootWindow->GetFocusControl().Get(), b.Get());
    log.clear();
    // Losing focus clears both the focus and the hover, and the hovered control a gets a leave.
    Send(main, Platform::MakeWindowMessage(Platform::HostMessageKind::FocusLost, 0));
    EXPECT_FALSE(rootWindow->GetFocusControl());
    EXPECT_FALSE(rootWindow->GetHoverControl());
    EXPECT_THAT(log, ::testing::Contains("a leave"));
    Send(main, Platform::MakeWindowMessage(Platform::HostMessageKind::FocusGained, 0));
    // Regaining focus gives the keys a holder again, even though no control was focused by hand.
    EXPECT_TRUE(rootWindow->GetFocusControl());
}

// ---- Painting ----

class RootWindowPaintTest : public RootWindowTest
{
protected:
    // The fixture's renderer is a RecordingRenderer, so the static cast relies on that.
    RecordingRenderer& Renderer() { return static_cast<RecordingRenderer&>(*rootWindow->GetRenderer()); }

    // A control not clipped to its parent, with a paint log.
    RCPtr<TestControl> Floating(LControl* parent, const char16_t* name, double x, int32_t zOrder)
    {
        // Each floating control is 10x10 at (x,0) in its parent.
        RCPtr<TestControl> control = MakeControl(parent, name, x, 0, 10, 10);
        control->SetClipToParent(false);
        control->GetLayout()->SetZOrder(zOrder);
        control->mPaintLog = &paintLog;
        return control;
    }

    // Entries containing '+' are skipped, and the rest are cut at '@', leaving only the control
    // names in paint order.
    std::vector<std::string> Painted() const
    {
        std::vector<std::string> names;
        for (const std::string& entry : paintLog)
            if (entry.find('+') == std::string::npos)
                names.push_back(entry.substr(0, entry.find('@')));
        return names;
    }

    std::vector<std::string> paintLog;
};

TEST_F(RootWindowPaintTest, FloatingControlsPaintAfterTheTreeInZOrder)
{
    // Expected order: low (z 2), then same1 and same2 (both z 3, with same1 first), then high (z
    // 5). inner has z 1 but comes after high, its parent.
    RCPtr<TestControl> high = Floating(a.Get(), u"high", 0, 5);
    RCPtr<TestControl> low = Floating(b.Get(), u"low", 0, 2);
    RCPtr<TestControl> same1 = Floating(a.Get(), u"same1", 20, 3);
    RCPtr<TestControl> same2 = Floating(b.Get(), u"same2", 20, 3);
    RCPtr<TestControl> inner = Floating(high.Get(), u"inner", 0, 1);
    main->RedrawNow();
    EXPECT_THAT(Painted(), ElementsAre("low", "same1", "same2", "high", "inner"));
}

// A floating control starts from a state that counts no stencil as installed, so a stencil of its own
// is installed as it is instead of as a blank copy; the tree painted in place keeps the enclosing one.
TEST_F(RootWindowPaintTest, AFloatingControlPaintsWithoutTheEnclosingStencilFlag)
{
    std::vector<std::string> stencilLog;
    RCPtr<TestControl> inPlace = MakeControl(a.Get(), u"inPlace", 0, 0, 10, 10);
    inPlace->mStencilSetLog = &stencilLog;
    RCPtr<TestControl> floating = Floating(b.Get(), u"floating", 0, 1);
    floating->mStencilSetLog = &stencilLog;
    RCPtr<TestControl> inner = Floating(floating.Get(), u"inner", 0, 1);
    inner->mStencilSetLog = &stencilLog;
    // The paint begins where a stencil counts as installed.
    main->GetRenderContext()->GetState().stencilSet = true;
    main->RedrawNow();
    // The in-place control sees the enclosing stencil flag as set, while each floating control,
    // nested ones included, sees it cleared.
    EXPECT_THAT(stencilLog, ElementsAre("inPlace set", "floating clear", "inner clear"));
}

TEST_F(RootWindowPaintTest, LeftOpenRenderStatesAreResetOnceInsteadOfRepaintingForEver)
{
    RCPtr<TestControl> marker = MakeControl(a.Get(), u"marker", 0, 0, 10, 10);
    marker->mPaintLog = &paintLog;
    const RCPtr<LRenderContextInfo>& context = main->GetRenderContext();
    // A scope some drawing left open on the window's context.
    Renderer().RenderStart(context);
    Renderer().PushState();
    Renderer().RenderFinish(context);

    // With the open state present, the redraw paints nothing and only asks for a later paint.
    main->RedrawNow();
    EXPECT_THAT(Painted(), IsEmpty());
    EXPECT_TRUE(main->NeedsPaint()); // asks for a later paint once
    // The next paint resets the left-open states, paints the marker, and leaves no paint pending.
    main->Paint();
    EXPECT_THAT(Painted(), ElementsAre("marker"));
    EXPECT_TRUE(context->GetSavedStates().empty());
    EXPECT_FALSE(main->NeedsPaint());
}

TEST_F(RootWindowPaintTest, AnIdlePumpWithNothingInvalidatedPaintsNothing)
{
    RCPtr<TestControl> marker = MakeControl(a.Get(), u"marker", 0, 0, 10, 10);
    marker->mPaintLog = &paintLog;
    main->Paint();
    EXPECT_FALSE(main->NeedsPaint());
    EXPECT_TRUE(rootWindow->GetDirtyRegion().IsEmpty());
    paintLog.clear();
    // With nothing dirty after the paint, running the loop for a span of clock time with OnIdle as
    // the idle handler paints nothing.
    parts.source.EndAt(parts.clock.NowMilliseconds() + 33 * 5);
    app->GetEventLoop().SetIdleHandler([this](bool first) { return app->OnIdle(first); });
    app->GetEventLoop().Run();
    EXPECT_THAT(paintLog, IsEmpty());
}

} // namespace
