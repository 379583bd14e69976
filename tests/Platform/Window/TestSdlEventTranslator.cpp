/*
 * Checks how SDL events become host messages. A translator whose input state is set by the test
 * turns hand-built SDL events into messages, and these are compared as Describe() text; SDL key
 * codes are also mapped to virtual keys. Under SDL's dummy video driver, a real window and the
 * real event source carry pushed SDL events and posted messages through Poll, Wait and HasPending.
 * An EventLoop runs on that source with a timer until a posted quit, and a window's rectangle,
 * title, visibility and destruction are read back.
 */
#include "Platform/Window/EventLoop.h"
#include "Platform/Window/Sdl/SdlEventSource.h"
#include "Platform/Window/Sdl/SdlEventTranslator.h"
#include "Platform/Window/Sdl/SdlNativeWindow.h"
#include "Platform/Window/Sdl/SdlVideo.h"
#include "Platform/Window/Sdl/SdlVirtualKeys.h"
#include "Platform/Window/VirtualKeys.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

using namespace Platform;

namespace
{

// A translator whose keyboard and mouse state is the test's, not the machine's.
class FixedStateTranslator : public SdlEventTranslator
{
public:
    // The state every Translate call sees; the table test sets keysDown and clientOrigin once and
    // resets buttonsDown before each case.
    InputState state;

protected:
    // Ignores its argument and returns the test's state, so the modifier flags and the client
    // origin in the expected messages do not depend on the machine's keyboard or pointer.
    InputState GetInputState(uint32_t) const override { return state; }
};

// Builds a mouse-button event of window 5, the id every expected message in the table carries;
// clicks is SDL's click count, which decides between press and double click.
SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.windowID = 5;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A wheel event with precise amounts and the pointer at 3, 4 in the window; with the test's client
// origin 200, 100 the wheel messages expect the point 203, 104.
SDL_Event Wheel(float y, float x, uint32_t direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = 5;
    e.wheel.preciseY = y;
    e.wheel.preciseX = x;
    e.wheel.direction = direction;
    e.wheel.mouseX = 3;
    e.wheel.mouseY = 4;
    return e;
}

// A key event of window 5; mod is the modifier state that the key messages take their keysDown
// from, and a nonzero repeat marks an auto-repeated press.
SDL_Event Key(uint32_t type, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, uint8_t repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.windowID = 5;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = 5;
    // Copies at most one byte less than the buffer holds; the event was zeroed, so the last byte
    // stays a terminator even for long input.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event WindowEvent(uint8_t event, int data1 = 0, int data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = 5;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// One row of the table: the SDL event and the messages it must yield, in order; an empty list
// means the event yields none.
struct TranslationCase
{
    const char* name;
    SDL_Event event;
    std::vector<std::string> messages; // Describe() of each message
};

// Turns a message into its Describe() text, so a mismatch shows both sides readably in the
// failure.
std::string D(HostMessage m)
{
    m.windowId = m.windowId ? m.windowId : 0;
    return Describe(m);
}

// Sets the keyboard fields that the plain Make helpers leave at their defaults, for the
// expectations that carry the test's held left shift.
HostMessage WithKeys(HostMessage m, uint32_t keysDown, bool alt = false)
{
    m.keysDown = keysDown;
    m.altHeld = alt;
    return m;
}

TEST(SdlEventTranslatorTest, EventsBecomeTheHostMessagesTheyMean)
{
    using HK = HostMessageKind;
    using namespace ModifierKeyDown;
    // A user resize is a Sizing message whose rect puts the client origin 200, 100 before the new
    // size 300 x 250.
    HostMessage resized = MakeWindowMessage(HK::Sizing, 5);
    resized.rect = {200, 100, 300, 250};
    // A size change is a Size message that carries only the width and height.
    HostMessage restoredSize = MakeWindowMessage(HK::Size, 5);
    restoredSize.width = 300;
    restoredSize.height = 250;
    // A move takes the held left button from the motion's own button mask and shift from the
    // state's keys.
    HostMessage heldMove = MakeMoveMessage(5, {7, 8}, MouseKeyFlag::LeftButton | MouseKeyFlag::Shift);
    heldMove.keysDown = LeftShift;
    // Motion at 7, 8 in the window with only the left button in its state mask.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = 5;
    motion.motion.x = 7;
    motion.motion.y = 8;
    motion.motion.state = SDL_BUTTON_LMASK;
    // SDL_QUIT names no window, so its QuitRequest is expected with window id 0.
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    // Worked numbers: a wheel notch of 1.0 becomes 120, a flipped 2.0 becomes -240, and a
    // horizontal -0.5 becomes -60 with the horizontal flag set. Click counts of 1 and 3 are
    // presses and 2 is a double click. Key messages take their keys from the event's mod, so
    // KMOD_NONE gives 0 even though the state holds left shift. Button, wheel and text messages
    // take left shift from the state. A release lists no button flag. Control with C adds
    // character 3, Return adds 13, and a pointer leaving moves to -1, -1.
    const TranslationCase cases[] = {
        {"a press",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 11),
         {D(WithKeys(MakeButtonMessage(HK::ButtonDown, 5, MouseButton::Left, {10, 11},
                                       MouseKeyFlag::LeftButton | MouseKeyFlag::Shift),
                     LeftShift))}},
        {"the second click is a double click",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 1, 2),
         {D(WithKeys(MakeButtonMessage(HK::ButtonDoubleClick, 5, MouseButton::Right, {1, 2},
                                       MouseKeyFlag::RightButton | MouseKeyFlag::Shift),
                     LeftShift))}},
        {"the third click is a press again",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 1, 2),
         {D(WithKeys(MakeButtonMessage(HK::ButtonDown, 5, MouseButton::Middle, {1, 2},
                                       MouseKeyFlag::MiddleButton | MouseKeyFlag::Shift),
                     LeftShift))}},
        {"a release",
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 4, 5),
         {D(WithKeys(MakeButtonMessage(HK::ButtonUp, 5, MouseButton::Left, {4, 5}, MouseKeyFlag::Shift),
                     LeftShift))}},
        {"side buttons are not used", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 4, 5), {}},
        {"a move with a button held", motion, {D(heldMove)}},
        {"one notch away",
         Wheel(1.0f, 0),
         {D(WithKeys(MakeWheelMessage(5, 120, false, {203, 104}, MouseKeyFlag::Shift), LeftShift))}},
        {"a flipped wheel",
         Wheel(2.0f, 0, SDL_MOUSEWHEEL_FLIPPED),
         {D(WithKeys(MakeWheelMessage(5, -240, false, {203, 104}, MouseKeyFlag::Shift), LeftShift))}},
        {"half a notch to the left",
         Wheel(0, -0.5f),
         {D(WithKeys(MakeWheelMessage(5, -60, true, {203, 104}, MouseKeyFlag::Shift), LeftShift))}},
        {"a letter",
         Key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_NONE),
         {D(MakeKeyMessage(HK::KeyDown, 5, 'Q', false, 0))}},
        {"a repeated arrow",
         Key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RCTRL, 1),
         {D(MakeKeyMessage(HK::KeyDown, 5, VirtualKey::Left, true, RightControl))}},
        {"return also types carriage return",
         Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE),
         {D(MakeKeyMessage(HK::KeyDown, 5, VirtualKey::Return, false, 0)),
          D(MakeCharacterMessage(5, 13, 0))}},
        {"control and a letter types its control character",
         Key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL),
         {D(MakeKeyMessage(HK::KeyDown, 5, 'C', false, LeftControl)),
          D(MakeCharacterMessage(5, 3, LeftControl))}},
        {"alt and a letter is a system key",
         Key(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_LALT),
         {D(WithKeys(MakeKeyMessage(HK::SystemKeyDown, 5, 'F', false), LeftAlt, true))}},
        {"F10 is a system key",
         Key(SDL_KEYUP, SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE),
         {D(MakeKeyMessage(HK::SystemKeyUp, 5, VirtualKey::F1 + 9, false, 0))}},
        {"right shift is the shift key",
         Key(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT),
         {D(MakeKeyMessage(HK::KeyDown, 5, VirtualKey::Shift, false, RightShift))}},
        {"text in one unit", Text("é"), {D(MakeCharacterMessage(5, u'é', LeftShift))}},
        {"text beyond the first plane in two units",
         Text("\xF0\x9F\x8E\xB9"),
         {D(MakeCharacterMessage(5, 0xD83C, LeftShift)), D(MakeCharacterMessage(5, 0xDFB9, LeftShift))}},
        {"malformed text", Text("\xC3"), {D(MakeCharacterMessage(5, 0xFFFD, LeftShift))}},
        {"the close box", WindowEvent(SDL_WINDOWEVENT_CLOSE), {D(MakeWindowMessage(HK::CloseBox, 5))}},
        {"the session ends", quit, {D(MakeWindowMessage(HK::QuitRequest, 0))}},
        {"focus", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {D(MakeWindowMessage(HK::FocusGained, 5))}},
        {"the pointer leaves", WindowEvent(SDL_WINDOWEVENT_LEAVE), {D(MakeMoveMessage(5, {-1, -1}))}},
        {"resized by the user", WindowEvent(SDL_WINDOWEVENT_RESIZED, 300, 250), {D(resized)}},
        {"size changed", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 250), {D(restoredSize)}},
        {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), {D(MakeWindowMessage(HK::Exposed, 5))}},
    };
    // The whole table runs against one translator; its held left shift and its client origin 200,
    // 100 are what the expected modifier flags and screen points are built from.
    FixedStateTranslator translator;
    translator.state.keysDown = LeftShift;
    translator.state.clientOrigin = {200, 100};
    for (const TranslationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<HostMessage> out;
        // Each case starts with no buttons in the state, so a button flag on a press comes from
        // the event itself, as in the left press that expects LeftButton.
        translator.state.buttonsDown = 0;
        // Translate appends to out; a fresh vector per case keeps the messages of one event apart
        // from the next.
        translator.Translate(c.event, out);
        std::vector<std::string> described;
        for (const HostMessage& m : out)
            described.push_back(Describe(m));
        // Comparing whole vectors checks the count and the order too, such as the key message
        // coming before the character for Return.
        EXPECT_EQ(described, c.messages);
    }
}

TEST(SdlVirtualKeysTest, KeysMapToTheirVirtualKeys)
{
    struct Case
    {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        uint32_t virtualKey;
    };
    // Letters and digits map to their capital letters and digit characters. Function and keypad
    // keys count up from F1 and Numpad0, so F24 is F1 + 23 and keypad 7 is Numpad0 + 7. An unknown
    // key maps to 0.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        // A layout that puts a non-Latin letter on the key of A.
        {0x0444, SDL_SCANCODE_A, 'A'},
        {SDLK_F1, SDL_SCANCODE_F1, VirtualKey::F1},
        {SDLK_F24, SDL_SCANCODE_F24, VirtualKey::F1 + 23},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, VirtualKey::Numpad0 + 7},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VirtualKey::Numpad0},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VirtualKey::Escape},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VirtualKey::Back},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VirtualKey::Delete},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VirtualKey::Next},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VirtualKey::Control},
        {SDLK_RALT, SDL_SCANCODE_RALT, VirtualKey::Menu},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, VirtualKey::LeftWin},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VirtualKey::OemMinus},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases)
    {
        // Names the expected key in a failure, since the cases carry no names.
        SCOPED_TRACE(c.virtualKey);
        EXPECT_EQ(VirtualKeyFromSdl(c.sym, c.scancode), c.virtualKey);
    }
}

// With SDL's dummy video driver: a real SDL window, real SDL events through the real source.
class SdlDummyVideoTest : public ::testing::Test
{
protected:
    // Runs before any test of the suite constructs the fixture, so the SdlVideo member starts on
    // the dummy driver.
    static void SetUpTestSuite() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }
    SdlVideo video;
};

TEST_F(SdlDummyVideoTest, PushedEventsArriveAsHostMessagesOfTheWindow)
{
    ASSERT_TRUE(video.IsReady()) << SdlVideo::GetError();
    auto window = SdlNativeWindow::Create({"smoke", {10, 20, 320, 200}});
    ASSERT_NE(window, nullptr) << SdlVideo::GetError();
    SdlEventSource source;
    // Drops what creating the window queued, so only the events pushed below are read.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event press = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 30, 40);
    press.button.windowID = window->GetId();
    SDL_PushEvent(&press);
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    close.window.windowID = window->GetId();
    SDL_PushEvent(&close);
    HostMessage posted = MakeWindowMessage(HostMessageKind::Close, window->GetId());
    source.Post(posted);

    std::vector<HostMessage> got;
    HostMessage m;
    while (source.Poll(m))
        got.push_back(m);
    // Two pushed SDL events and one posted message make exactly three messages.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, HostMessageKind::Close); // posted by the program: already in the queue
    EXPECT_EQ(got[1].kind, HostMessageKind::ButtonDoubleClick);
    EXPECT_EQ(got[1].windowId, window->GetId());
    // The double click's point is the event's 30, 40 unchanged: button points stay in window
    // coordinates, while wheel points add the client origin.
    EXPECT_EQ(got[1].point, (WindowPoint{30, 40}));
    EXPECT_EQ(got[2].kind, HostMessageKind::CloseBox);
    EXPECT_FALSE(source.HasPending());
}

// The source reads the display's connection at most once a millisecond, however often the loop asks;
// what another thread pushed into SDL's queue meanwhile is seen at once all the same.
TEST_F(SdlDummyVideoTest, EventsPushedRightAfterAReadAreSeenAtOnce)
{
    ASSERT_TRUE(video.IsReady()) << SdlVideo::GetError();
    auto window = SdlNativeWindow::Create({"pushed", {0, 0, 100, 100}});
    ASSERT_NE(window, nullptr) << SdlVideo::GetError();
    SdlEventSource source;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Three rounds, each draining the source first, so every push lands right after a read.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        HostMessage m;
        while (source.Poll(m))
        {
        }
        ASSERT_FALSE(source.HasPending());
        std::thread pusher(
            [&]
            {
                SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
                close.window.windowID = window->GetId();
                SDL_PushEvent(&close);
            });
        // Joining before asking means the push has finished, so HasPending must see it without
        // waiting for another read of the display.
        pusher.join();
        EXPECT_TRUE(source.HasPending());
        source.Wait(5000); // returns at once: something waits
        ASSERT_TRUE(source.Poll(m));
        // The pushed close event comes out of Poll as a CloseBox.
        EXPECT_EQ(m.kind, HostMessageKind::CloseBox);
    }
}

TEST_F(SdlDummyVideoTest, TheLoopWakesOnItsTimerAndEndsOnAPostedQuit)
{
    ASSERT_TRUE(video.IsReady()) << SdlVideo::GetError();
    SdlEventSource source;
    SystemEventClock clock;
    EventLoop loop(source, clock);
    // Counts the idle calls whose argument is true and posts quit with code 9 on the third. Run
    // must return that code, and periods must still be 3 afterwards.
    int periods = 0;
    loop.SetIdleHandler(
        [&](bool first)
        {
            if (first && ++periods == 3)
                loop.PostQuit(9);
            return false;
        });
    loop.StartTimer(77, 1, 5);
    EXPECT_EQ(loop.Run(), 9);
    EXPECT_EQ(periods, 3);
}

TEST_F(SdlDummyVideoTest, WindowGeometryAndTitle)
{
    ASSERT_TRUE(video.IsReady()) << SdlVideo::GetError();
    auto window = SdlNativeWindow::Create({"first", {10, 20, 320, 200}});
    ASSERT_NE(window, nullptr);
    // A window is created with exactly the client rectangle it asked for, and SetClientRect moves
    // and sizes it to the new one.
    EXPECT_EQ(window->GetClientRect(), (WindowRect{10, 20, 320, 200}));
    window->SetClientRect({30, 40, 100, 90});
    EXPECT_EQ(window->GetClientRect(), (WindowRect{30, 40, 100, 90}));
    window->SetTitle("second");
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(window->GetHandle())), "second");
    // A new window stays hidden until Show.
    EXPECT_FALSE(window->IsVisible());
    window->Show(ShowCommand::Show);
    EXPECT_TRUE(window->IsVisible());
    window->Destroy();
    EXPECT_TRUE(window->IsDestroyed());
    // Once destroyed, the window reports an empty rectangle.
    EXPECT_EQ(window->GetClientRect(), WindowRect{});
}

} // namespace
