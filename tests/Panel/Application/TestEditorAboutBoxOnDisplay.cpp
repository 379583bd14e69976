// The editor executable on the real X server (the display the tests run with; skipped without one),
// driven as a person would through the XTest extension: the about box opened from the Help menu, closed
// with Escape, then a click on the main window, over and over; the editor runs on and writes no failed
// X request. (SDL's wake-up reaching the closed box also needs an event pushed from another thread at
// that moment, which nothing here makes: that race is tried in tests/Platform/Window/TestSdlX11Errors.)
#include "Panel/Application/Support/EditorProcess.h"
#include "Panel/Application/Support/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's macros that collide with the test framework's names.
#undef Bool
#undef None

#include <chrono>
#include <fstream>
#include <functional>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

using X11Window = Window;

namespace
{

// Generous for a loaded machine: only a hang runs into them.
constexpr int kStartMilliseconds = 60000;
constexpr int kWindowMilliseconds = 30000;
constexpr int kRounds = 15;

// Where the about box is asked for, from the skin: the menu bar is the top 24 pixels of the main
// window, its entries start at x 4 and take their text's width plus 10 pixels on either side ("File",
// then "Help"); the Help menu drops below its entry in rows of 24 pixels, "About" the second one.
constexpr int kMenuBarMiddle = 12;
constexpr int kHelpEntryX = 66;
constexpr int kAboutRowY = 24 + 24 + 12;
constexpr int kAboutRowX = kHelpEntryX + 60;
// A place on the main window where a click starts nothing: the controller's body below the title.
constexpr int kBodyX = 700, kBodyY = 24 + 56;

// An X client of the test's own: the editor's top-level windows as they are mapped and destroyed, and
// the editor process ending, whichever comes first.
class DisplayWatch
{
public:
    // A window of the editor may be gone before the test asks about it: such a failed request of the
    // test's own is no fault (Xlib's own handler would end the test).
    DisplayWatch() : mDisplay(XOpenDisplay(nullptr)), mFormerHandler(XSetErrorHandler(Ignore)) {}
    ~DisplayWatch()
    {
        XSetErrorHandler(mFormerHandler);
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
        if (mProcess >= 0)
            close(mProcess);
    }
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    bool HasXTest() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return XTestQueryExtension(mDisplay, &event, &error, &major, &minor) != 0;
    }
    // From before the editor starts, so that no window of it goes unseen.
    void WatchTopLevelWindows()
    {
        XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
        XSync(mDisplay, 0);
    }
    void WatchProcess(pid_t pid)
    {
        mPid = pid;
        mProcess = int(syscall(SYS_pidfd_open, pid, 0));
    }

    // Waits until the editor has a mapped top-level window the predicate takes; the window, or 0 when
    // the editor ended or the time ran out (the failure names what was waited for).
    X11Window WaitForMapped(const std::function<bool(X11Window)>& wanted, const char* what)
    {
        X11Window found = 0;
        Wait(
            [&]
            {
                for (X11Window window : mMapped)
                    if (wanted(window))
                        found = window;
                return found != 0;
            },
            what);
        return found;
    }
    // Waits until the window is destroyed; false when the editor ended or the time ran out.
    bool WaitForDestroyed(X11Window window, const char* what)
    {
        return Wait([&] { return mDestroyed.count(window) > 0; }, what);
    }
    // Waits until the window has the keyboard focus (the editor gives it to a window it opens): keys
    // pressed before would go to the window that had it.
    bool WaitForFocus(X11Window window, const char* what)
    {
        XSelectInput(mDisplay, window, FocusChangeMask);
        X11Window focus = 0;
        int revert = 0;
        XGetInputFocus(mDisplay, &focus, &revert);
        if (focus == window)
            mFocused = window;
        return Wait([&] { return mFocused == window; }, what);
    }
    bool ProcessEnded() const
    {
        pollfd entry{mProcess, POLLIN, 0};
        return poll(&entry, 1, 0) == 1;
    }

    // The window's top-left corner on the screen.
    void Origin(X11Window window, int& x, int& y)
    {
        X11Window child = 0;
        XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child);
    }
    void Size(X11Window window, int& width, int& height)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(mDisplay, window, &attributes);
        width = attributes.width;
        height = attributes.height;
    }
    // Above the windows other tests may have open on the same display.
    void Raise(X11Window window)
    {
        XRaiseWindow(mDisplay, window);
        XFlush(mDisplay);
    }
    void Click(int x, int y)
    {
        XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(mDisplay, 1, 1, CurrentTime);
        XTestFakeButtonEvent(mDisplay, 1, 0, CurrentTime);
        XFlush(mDisplay);
    }
    void MovePointer(int x, int y)
    {
        XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
        XFlush(mDisplay);
    }
    void PressEscape()
    {
        const KeyCode escape = XKeysymToKeycode(mDisplay, XK_Escape);
        XTestFakeKeyEvent(mDisplay, escape, 1, CurrentTime);
        XTestFakeKeyEvent(mDisplay, escape, 0, CurrentTime);
        XFlush(mDisplay);
    }

private:
    // Takes in the events until the condition holds, the editor ends or the time runs out.
    bool Wait(const std::function<bool()>& done, const char* what)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowMilliseconds);
        for (;;)
        {
            while (XPending(mDisplay) > 0)
                Take();
            if (done())
                return true;
            if (ProcessEnded())
            {
                ADD_FAILURE() << "the editor ended while waiting for " << what;
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
            {
                ADD_FAILURE() << "no " << what << " within " << kWindowMilliseconds << " ms";
                return false;
            }
            pollfd entries[2] = {{ConnectionNumber(mDisplay), POLLIN, 0}, {mProcess, POLLIN, 0}};
            poll(entries, 2, int(left.count()));
        }
    }
    void Take()
    {
        XEvent event;
        XNextEvent(mDisplay, &event);
        if (event.type == MapNotify && OwnerPid(event.xmap.window) == mPid)
            mMapped.insert(event.xmap.window);
        else if (event.type == UnmapNotify)
            mMapped.erase(event.xunmap.window);
        else if (event.type == FocusIn && event.xfocus.detail != NotifyInferior)
            mFocused = event.xfocus.window;
        else if (event.type == DestroyNotify)
        {
            mMapped.erase(event.xdestroywindow.window);
            mDestroyed.insert(event.xdestroywindow.window);
        }
    }
    // The process a window belongs to, as its _NET_WM_PID says (other tests may show windows on the
    // same display); -1 when it does not say.
    pid_t OwnerPid(X11Window window)
    {
        const Atom property = XInternAtom(mDisplay, "_NET_WM_PID", 0);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        pid_t pid = -1;
        if (XGetWindowProperty(mDisplay, window, property, 0, 1, 0, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr && format == 32 && count == 1)
            pid = pid_t(*reinterpret_cast<unsigned long*>(data));
        if (data != nullptr)
            XFree(data);
        return pid;
    }

    static int Ignore(Display*, XErrorEvent*) { return 0; }

    Display* mDisplay;
    XErrorHandler mFormerHandler;
    pid_t mPid = -1;
    int mProcess = -1;
    std::set<X11Window> mMapped;
    std::set<X11Window> mDestroyed;
    X11Window mFocused = 0;
};

} // namespace

TEST(EditorProcessOnDisplay, AboutBoxClosedWithEscapeThenAClickOnTheMainWindowLeavesTheEditorRunning)
{
    DisplayWatch watch;
    if (!watch.IsOpen())
        GTEST_SKIP() << "no X display here";
    if (!watch.HasXTest())
        GTEST_SKIP() << "the X server has no XTest extension";
    watch.WatchTopLevelWindows();

    EditorTest::PrivateHome home;
    EditorTest::EditorProcess editor;
    // The display's own video driver (X11), not the offscreen one.
    editor.videoDriver = "";
    editor.environmentChanges = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"};
    editor.errorFile = (home.Root() / "errors.txt").string();
    ASSERT_TRUE(editor.Start({}));
    watch.WatchProcess(editor.GetPid());
    ASSERT_TRUE(editor.WaitForFirstFrame(kStartMilliseconds)) << "the main window showed no frame";
    const X11Window main = watch.WaitForMapped([](X11Window) { return true; }, "the main window");
    ASSERT_NE(main, 0u);

    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        int mainX = 0, mainY = 0;
        watch.Origin(main, mainX, mainY);
        watch.Raise(main);
        watch.Click(mainX + kHelpEntryX, mainY + kMenuBarMiddle);
        watch.Click(mainX + kAboutRowX, mainY + kAboutRowY);
        const X11Window about =
            watch.WaitForMapped([main](X11Window window) { return window != main; }, "the about box");
        ASSERT_NE(about, 0u);

        int aboutX = 0, aboutY = 0, width = 0, height = 0;
        watch.Origin(about, aboutX, aboutY);
        watch.Size(about, width, height);
        watch.MovePointer(aboutX + width / 2, aboutY + height / 2);
        ASSERT_TRUE(watch.WaitForFocus(about, "the about box to take the keyboard focus"));
        watch.PressEscape();
        ASSERT_TRUE(watch.WaitForDestroyed(about, "the about box to close"));

        watch.Click(mainX + kBodyX, mainY + kBodyY);
    }

    // Still running, it ends normally when the session asks it to, with no failed X request written.
    EXPECT_FALSE(watch.ProcessEnded()) << "the editor ended after the last click";
    EXPECT_EQ(editor.Terminate(), 1);
    std::stringstream errors;
    errors << std::ifstream(editor.errorFile).rdbuf();
    EXPECT_EQ(errors.str().find("X Error of failed request"), std::string::npos) << errors.str();
}
