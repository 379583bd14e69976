/*
 * Tests for the window host, driven through HostFixture: each test adds a window whose fake client
 * logs every call it gets as a string and whose fake state stands for the system, sends it host
 * messages and then checks that log, the state's counters and the host's own answers. The cases
 * cover wheel remainders, key modifiers, pointer capture, focus order, disabled windows, sizing
 * limits, moves, command-line hand-over, the close box, saved placement, the cursor and painting.
 * A message's effect shows either at once in the log or, for a close, only after the fixture's
 * loop has run.
 */
#include "Platform/Window/Support/HostFixture.h"

#include "Platform/Window/Profile.h"
#include "Platform/Window/VirtualKeys.h"

#include <gmock/gmock.h>

using namespace Platform;
using namespace Platform::Testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{

// Adds nothing to HostFixture; it only names the suite.
class WindowHostTest : public HostFixture
{
};

struct WheelCase
{
    const char* name;
    // One wheel message each: its signed delta and whether it turns the horizontal axis.
    std::vector<std::pair<int32_t, bool>> deltas; // delta, horizontal
    std::vector<std::string> calls;
    // The remainders the host should keep on each axis once all deltas are sent.
    int32_t verticalLeft;
    int32_t horizontalLeft;
};

// The cases make a notch 120: 60 + 60 is one step with nothing left, and -130 is one step towards
// the user with -10 kept. In the log, vertical steps are 1 away from the user and 0 towards,
// horizontal ones 3 to the right and 2 to the left. The mixed case keeps 100 vertical, while 100 +
// 40 horizontal gives one step and leaves 20.
TEST_F(WindowHostTest, WheelTurnsEveryWholeNotchIntoOneStepAndKeepsTheRest)
{
    const WheelCase cases[] = {
        {"two half notches make one step", {{60, false}, {60, false}}, {"Wheel 1 mods=0x0 at 10,20"}, 0, 0},
        {"three notches in one message are three steps",
         {{360, false}},
         {"Wheel 1 mods=0x0 at 10,20", "Wheel 1 mods=0x0 at 10,20", "Wheel 1 mods=0x0 at 10,20"},
         0,
         0},
        {"towards the user with a remainder", {{-130, false}}, {"Wheel 0 mods=0x0 at 10,20"}, -10, 0},
        {"the two axes keep their own remainders",
         {{100, true}, {100, false}, {40, true}},
         {"Wheel 3 mods=0x0 at 10,20"},
         100,
         20},
        {"horizontal to the left",
         {{-240, true}},
         {"Wheel 2 mods=0x0 at 10,20", "Wheel 2 mods=0x0 at 10,20"},
         0,
         0},
    };
    for (const WheelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no remainder or logged call carries over from the case
        // before.
        Window& w = AddWindow();
        // The wheel reports screen points; the client origin of the fake is (100, 100).
        for (auto [delta, horizontal] : c.deltas)
            Send(w, MakeWheelMessage(0, delta, horizontal, {110, 120}));
        EXPECT_THAT(w.client.calls, ElementsAreArray(c.calls));
        EXPECT_EQ(w.host->GetWheelRemainder(false), c.verticalLeft);
        EXPECT_EQ(w.host->GetWheelRemainder(true), c.horizontalLeft);
    }
}

TEST_F(WindowHostTest, KeysCarryTheAlreadyDownByteAndTheModifiersOfTheirMoment)
{
    struct Case
    {
        const char* name;
        HostMessage message;
        const char* call;
    };
    using namespace ModifierKeyDown;
    // altHeld is set apart from the down mask, and alt counts only when it is set: left alt in the
    // mask alone adds nothing.
    auto key = [](HostMessageKind kind, uint32_t vk, bool repeat, uint32_t down, bool alt = false)
    {
        HostMessage m = MakeKeyMessage(kind, 0, vk, repeat, down);
        m.altHeld = alt;
        return m;
    };
    // In the expected masks a key has a bit shared by both sides plus one for its side (left
    // control 0x3 and right control 0x5 share 0x1), and a held alt adds 0x40 and its side. A
    // character keeps only the shared bits, so shift with right control is 0x9, and it never has
    // alt. down=1 marks a repeat or a release.
    const Case cases[] = {
        {"first press", key(HostMessageKind::KeyDown, 'A', false, 0), "Key 0x41 press down=0 mods=0x0"},
        {"auto-repeated press", key(HostMessageKind::KeyDown, 'A', true, 0),
         "Key 0x41 press down=1 mods=0x0"},
        {"release", key(HostMessageKind::KeyUp, 'A', false, 0), "Key 0x41 release down=1 mods=0x0"},
        {"left shift", key(HostMessageKind::KeyDown, 'A', false, LeftShift),
         "Key 0x41 press down=0 mods=0x18"},
        {"right control", key(HostMessageKind::KeyDown, 'A', false, RightControl),
         "Key 0x41 press down=0 mods=0x5"},
        {"left win", key(HostMessageKind::KeyDown, 'A', false, LeftWin), "Key 0x41 press down=0 mods=0x600"},
        {"right win", key(HostMessageKind::KeyDown, 'A', false, RightWin),
         "Key 0x41 press down=0 mods=0xA00"},
        {"alt down but the key did not come with it", key(HostMessageKind::KeyDown, 'A', false, LeftAlt),
         "Key 0x41 press down=0 mods=0x0"},
        {"alt held", key(HostMessageKind::SystemKeyDown, 'A', false, RightAlt, true),
         "Key 0x41 press down=0 mods=0x140"},
        {"no virtual key with control and alt is character 0",
         key(HostMessageKind::KeyDown, 0, false, LeftControl | LeftAlt, true),
         "Char 0x0 press down=0 mods=0xC3"},
        {"system key without virtual key gives its modifiers",
         key(HostMessageKind::SystemKeyUp, 0, false, LeftShift | LeftAlt, true),
         "Modifiers 0x0 release down=1 mods=0xD8"},
        {"character with shift and control", MakeCharacterMessage(0, u'a', LeftShift | RightControl),
         "Char 0x61 press down=0 mods=0x9"},
        {"character never carries alt", MakeCharacterMessage(0, u'b', LeftAlt),
         "Char 0x62 press down=0 mods=0x0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Window& w = AddWindow();
        Send(w, c.message);
        EXPECT_THAT(w.client.calls, ElementsAre(c.call));
    }
}

// None of these three reaches the client: a character typed with Win, a key press with no virtual
// key and no modifier, and control pressed on its own.
TEST_F(WindowHostTest, DroppedKeyInput)
{
    Window& w = AddWindow();
    Send(w, MakeCharacterMessage(0, u'x', ModifierKeyDown::LeftWin));  // typed with Win held
    Send(w, MakeKeyMessage(HostMessageKind::KeyDown, 0, 0, false, 0)); // no key at all
    Send(w,
         MakeKeyMessage(HostMessageKind::KeyDown, 0, 0, false, ModifierKeyDown::LeftControl)); // Ctrl alone
    EXPECT_THAT(w.client.calls, IsEmpty());
}

TEST_F(WindowHostTest, PointerCaptureFollowsHoverAndButtons)
{
    Window& w = AddWindow();
    // Hovering takes the pointer once.
    Send(w, MakeMoveMessage(0, {5, 5}));
    EXPECT_EQ(w.state.captures, 1);
    EXPECT_TRUE(w.host->IsCaptureHeld());
    // A press while hovering does not take it again; a release inside keeps it.
    Send(w,
         MakeButtonMessage(HostMessageKind::ButtonDown, 0, MouseButton::Left, {6, 6}, MouseKeyFlag::Control));
    Send(w, MakeButtonMessage(HostMessageKind::ButtonUp, 0, MouseButton::Left, {7, 7}));
    EXPECT_EQ(w.state.captures, 1);
    EXPECT_EQ(w.state.captureReleases, 0);
    EXPECT_TRUE(w.host->IsCaptureHeld());
    // Leaving with no button held gives it back, and the window hears it lost the pointer.
    w.state.pointerOver = false;
    Send(w, MakeMoveMessage(0, {-1, -1}));
    EXPECT_EQ(w.state.captureReleases, 1);
    EXPECT_FALSE(w.host->IsCaptureHeld());
    EXPECT_THAT(w.client.calls,
                ElementsAre("Move mods=0x0 at 5,5", "Press 1 mods=0x1 at 6,6", "Release 1 mods=0x0 at 7,7",
                            "CaptureLost", "Move mods=0x0 at -1,-1"));
}

TEST_F(WindowHostTest, ReleaseOutsideTheWindowWithNoButtonLeftEndsTheCaptureAfterTheRelease)
{
    Window& w = AddWindow();
    w.state.foreground = false; // no hover capture: the press takes it
    Send(w, MakeButtonMessage(HostMessageKind::ButtonDown, 0, MouseButton::Right, {1, 1}));
    EXPECT_EQ(w.state.captures, 1);
    w.state.pointerOver = false;
    Send(w, MakeButtonMessage(HostMessageKind::ButtonUp, 0, MouseButton::Right, {900, 900}));
    EXPECT_EQ(w.state.captureReleases, 1);
    // CaptureLost comes after the release, so the client hears the release while it still holds
    // the pointer.
    EXPECT_THAT(w.client.calls,
                ElementsAre("Press 4 mods=0x0 at 1,1", "Release 4 mods=0x0 at 900,900", "CaptureLost"));
}

TEST_F(WindowHostTest, PressOnAnInactiveWindowActivatesItFirstAndOnlyOnce)
{
    Window& w = AddWindow();
    Send(w, MakeWindowMessage(HostMessageKind::FocusLost, 0));
    // Drops what the focus loss logged, so only the calls caused by the press remain.
    w.client.calls.clear();
    Send(w, MakeButtonMessage(HostMessageKind::ButtonDown, 0, MouseButton::Left, {3, 4}));
    // The system's activation arrives after the press; it must not move the focus again.
    Send(w, MakeWindowMessage(HostMessageKind::FocusGained, 0));
    EXPECT_TRUE(w.host->IsActive());
    EXPECT_THAT(w.client.calls, ElementsAre("SetFocus", "Press 1 mods=0x0 at 3,4"));
}

TEST_F(WindowHostTest, FocusLossGivesThePointerBackBeforeTheFocus)
{
    Window& w = AddWindow();
    Send(w, MakeMoveMessage(0, {5, 5}));
    w.client.calls.clear();
    Send(w, MakeWindowMessage(HostMessageKind::FocusLost, 0));
    EXPECT_FALSE(w.host->IsCaptureHeld());
    // CaptureLost must come before KillFocus.
    EXPECT_THAT(w.client.calls, ElementsAre("CaptureLost", "KillFocus"));
}

// The press, the key and the close box are dropped, while the size message still gives its three
// calls.
TEST_F(WindowHostTest, DisabledWindowTakesNoInputButStillPaintsAndSizes)
{
    Window& w = AddWindow();
    w.host->SetEnabled(false);
    Send(w, MakeButtonMessage(HostMessageKind::ButtonDown, 0, MouseButton::Left, {1, 1}));
    Send(w, MakeKeyMessage(HostMessageKind::KeyDown, 0, 'A', false));
    Send(w, MakeWindowMessage(HostMessageKind::CloseBox, 0));
    HostMessage size = MakeWindowMessage(HostMessageKind::Size, 0);
    size.width = 300;
    size.height = 200;
    Send(w, size);
    EXPECT_THAT(w.client.calls, ElementsAre("Size 300,200", "RepaintAll", "Viewport 300,200"));
}

// A minimized size gives only Viewport; a maximized one also gives Size and RepaintAll, just as a
// normal size does.
TEST_F(WindowHostTest, SizeKindsDecideWhatTheFrameworkHears)
{
    Window& w = AddWindow();
    HostMessage size = MakeWindowMessage(HostMessageKind::Size, 0);
    size.width = 10;
    size.height = 20;
    size.sizeType = SizeType::Minimized;
    Send(w, size);
    size.sizeType = SizeType::Maximized;
    Send(w, size);
    EXPECT_THAT(w.client.calls, ElementsAre("Viewport 10,20", "Size 10,20", "RepaintAll", "Viewport 10,20"));
}

// Traced for Right: the proposed client is 1000 - 8 = 992 wide, cut to 600, so the frame is 608
// wide; it is 200 - 28 = 172 high, raised to 300, so the frame is 328 high. A left or top edge
// moves while the opposite edge stays: for Left, x = 1100 - 608 = 492, and for Top, y = 276 - 328
// = -52.
TEST_F(WindowHostTest, SizingMovesTheDraggedEdge)
{
    struct Case
    {
        SizingEdge edge;
        WindowRect expected; // frame
    };
    // The frame proposed is 1000 wide and 200 high from (100, 76); client limits are 400..600 wide and at
    // least 300 high; the fake's frame adds 8 to the width and 28 to the height.
    const Case cases[] = {
        {SizingEdge::Right, {100, 76, 608, 328}},
        {SizingEdge::Left, {100 + 1000 - 608, 76, 608, 328}},
        {SizingEdge::TopLeft, {100 + 1000 - 608, 76 + 200 - 328, 608, 328}},
        {SizingEdge::BottomRight, {100, 76, 608, 328}},
        {SizingEdge::Top, {100, 76 + 200 - 328, 608, 328}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.edge));
        Window& w = AddWindow();
        w.client.minWidth = 400;
        w.client.maxWidth = 600;
        w.client.minHeight = 300;
        WindowRect frame{100, 76, 1000, 200};
        EXPECT_TRUE(w.host->ConstrainSizingRect(frame, c.edge));
        EXPECT_EQ(frame, c.expected);
    }
}

// The client's right edge stays at -100 + 840 = 740, so with the width cut to 700 the left edge
// becomes 740 - 700 = 40.
TEST_F(WindowHostTest, UserResizeFromTheLeftPastTheLimitKeepsTheRightEdge)
{
    Window& w = AddWindow();
    w.client.maxWidth = 700;
    // The user dragged the left edge from x 100 to x -100: the client would be 840 wide.
    HostMessage sizing = MakeWindowMessage(HostMessageKind::Sizing, 0);
    sizing.rect = {-100, 100, 840, 480};
    Send(w, sizing);
    ASSERT_EQ(w.state.clientRectsSet.size(), 1u);
    EXPECT_EQ(w.state.clientRectsSet[0], (WindowRect{40, 100, 700, 480}));
}

// A move that ends outside the work area gives no call. The move back in gives one RepaintAll, and
// the next move inside gives none.
TEST_F(WindowHostTest, MovingBackIntoTheWorkAreaRepaintsEverything)
{
    Window& w = AddWindow();
    w.state.client = {1800, 100, 640, 480}; // beyond the right side of the work area
    Send(w, MakeWindowMessage(HostMessageKind::Move, 0));
    EXPECT_THAT(w.client.calls, IsEmpty());
    w.state.client = {100, 100, 640, 480};
    Send(w, MakeWindowMessage(HostMessageKind::Move, 0));
    Send(w, MakeWindowMessage(HostMessageKind::Move, 0));
    EXPECT_THAT(w.client.calls, ElementsAre("RepaintAll"));
}

// The text runs up to the first zero byte or to the end of the data. Nothing is handed over when
// the window is disabled or when the identifier is not 1125.
TEST_F(WindowHostTest, CommandLineHandOverIsBoundedByItsDataAndNeedsAnEnabledWindow)
{
    struct Case
    {
        const char* name;
        uint32_t id;
        std::vector<uint8_t> data;
        bool enabled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"terminated", 1125, {'-', 'a', 0, 'x'}, true, {"CommandLine -a"}},
        {"no terminator ends at the data's end", 1125, {'-', 'b', 'c'}, true, {"CommandLine -bc"}},
        {"empty data", 1125, {}, true, {"CommandLine "}},
        {"disabled window", 1125, {'-', 'a', 0}, false, {}},
        {"another identifier", 7, {'-', 'a', 0}, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Window& w = AddWindow();
        w.host->SetEnabled(c.enabled);
        HostMessage m = MakeWindowMessage(HostMessageKind::CommandLine, 0);
        m.dataId = c.id;
        m.data = c.data;
        Send(w, m);
        EXPECT_THAT(w.client.calls, ElementsAreArray(c.calls));
    }
}

// The window with a client only passes the close box on and stays. The bare window goes away only
// once the loop has run, here bounded to 100 ms from now.
TEST_F(WindowHostTest, CloseBoxGoesToTheFrameworkAndAWindowWithoutOneCloses)
{
    Window& withClient = AddWindow();
    Send(withClient, MakeWindowMessage(HostMessageKind::CloseBox, 0));
    EXPECT_THAT(withClient.client.calls, ElementsAre("CloseBox"));
    EXPECT_FALSE(withClient.state.destroyed);

    Window& bare = AddWindow(false);
    Send(bare, MakeWindowMessage(HostMessageKind::CloseBox, 0));
    source.EndAt(clock.NowMilliseconds() + 100);
    loop.Run();
    EXPECT_TRUE(bare.state.destroyed);
    EXPECT_EQ(loop.FindWindow(bare.id), nullptr);
    EXPECT_NE(loop.FindWindow(withClient.id), nullptr);
}

// Both windows are given a store, but destroying the other window writes nothing. Only the main
// window's placement is written under "WP" of its class, and it reads back equal to the state's.
TEST_F(WindowHostTest, MainWindowPlacementIsSavedWhenItIsDestroyed)
{
    Profile profile("");
    Window& main = AddWindow();
    main.client.isMainWindow = true;
    main.state.placement.normalLeft = 10;
    main.state.placement.normalRight = 1210;
    main.host->SetPlacementStore(&profile, "MainClass");
    Window& other = AddWindow();
    other.host->SetPlacementStore(&profile, "OtherClass");

    other.host->DestroyWindow();
    EXPECT_FALSE(profile.ReadBinary("OtherClass", "WP").has_value());
    main.host->DestroyWindow();
    const auto saved = profile.ReadBinary("MainClass", "WP");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(WindowPlacement::Decode(*saved), main.state.placement);
    EXPECT_TRUE(main.state.destroyed);
}

// SetCursor returns the previous cursor. Once the host has recorded 0x200, setting it again skips
// the system call, so the state's cursor stays at the 0 put in by hand. The cursor from the start
// is then restored.
TEST_F(WindowHostTest, CursorIsSetOnlyWhenItChangesAndThePreviousOneIsReturned)
{
    Window& w = AddWindow();
    const CursorHandle start = w.host->SetCursor(0x100);
    EXPECT_EQ(w.host->SetCursor(0x200), 0x100u);
    w.state.cursor = 0;
    EXPECT_EQ(w.host->SetCursor(0x200), 0x200u);
    EXPECT_EQ(w.state.cursor, 0u); // unchanged: not set again
    w.host->SetCursor(start);
}

// Before the press the answers come from the system: (150, 130) less the client origin (100, 100)
// gives (50, 30). Once the press has taken the pointer, the host answers with the press point and
// Middle | Left, even though the fake now reports no pointer position and no buttons.
TEST_F(WindowHostTest, PointerAndButtonsComeFromTheSystemUnlessTheWindowHoldsThePointer)
{
    Window& w = AddWindow();
    w.state.pointer = {150, 130};
    w.state.buttonsDown = MouseButton::Middle;
    EXPECT_EQ(w.host->GetCursorPos(), (WindowPoint{50, 30}));
    EXPECT_EQ(w.host->GetMouseButtons(), MouseButton::Middle);
    Send(w, MakeButtonMessage(HostMessageKind::ButtonDown, 0, MouseButton::Left, {7, 8}));
    w.state.pointer = {0, 0};
    w.state.buttonsDown = 0;
    EXPECT_EQ(w.host->GetCursorPos(), (WindowPoint{7, 8}));
    EXPECT_EQ(w.host->GetMouseButtons(), MouseButton::Middle | MouseButton::Left);
}

// Once a picture is painted, an expose shows it again (shownAgain rises to 1) without asking for a
// paint. After the resize the picture no longer fits, so the next expose does not show it again,
// and a paint of the whole 320 x 200 area follows.
TEST_F(WindowHostTest, AnUncoveredPartIsShownAgainFromThePictureNotPaintedAgain)
{
    Window& w = AddWindow();
    // Nothing painted yet: the window is drawn.
    Send(w, MakeWindowMessage(HostMessageKind::Exposed, 0));
    EXPECT_TRUE(w.host->NeedsPaint());
    w.host->Paint();
    w.client.calls.clear();
    Send(w, MakeWindowMessage(HostMessageKind::Exposed, 0));
    EXPECT_FALSE(w.host->NeedsPaint());
    EXPECT_EQ(w.state.shownAgain, 1);
    // After a new size the old picture does not fit: drawn anew, also when uncovered before that.
    HostMessage size = MakeWindowMessage(HostMessageKind::Size, 0);
    size.width = 320;
    size.height = 200;
    w.state.client = {100, 100, 320, 200};
    Send(w, size);
    EXPECT_TRUE(w.host->NeedsPaint());
    Send(w, MakeWindowMessage(HostMessageKind::Exposed, 0));
    EXPECT_EQ(w.state.shownAgain, 1);
    w.host->Paint();
    EXPECT_THAT(w.client.calls,
                ElementsAre("Size 320,200", "RepaintAll", "Viewport 320,200", "Paint 0,0 320x200"));
}

// Clipping makes the first rectangle 0,0 10x10 and drops the one at x 700, which lies outside the
// client. The union with 20,30 10x10 then spans 0,0 to 30,40, so one paint of 30x40 follows.
TEST_F(WindowHostTest, InvalidationCollectsTheClippedUnionUntilThePaint)
{
    Window& w = AddWindow();
    w.host->InvalidateRect({-10, -10, 20, 20});
    w.host->InvalidateRect({700, 0, 5, 5}); // outside the 640 x 480 client area
    w.host->InvalidateRect({20, 30, 10, 10});
    EXPECT_TRUE(w.host->NeedsPaint());
    w.host->Paint();
    EXPECT_FALSE(w.host->NeedsPaint());
    EXPECT_THAT(w.client.calls, ElementsAre("Paint 0,0 30x40"));
}

} // namespace
