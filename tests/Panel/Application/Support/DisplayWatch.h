// An X client of the test's own on the display the tests run with: the top-level windows as they are
// mapped, moved and destroyed, the editor process ending, whichever comes first, and input made through
// the XTest extension as a person would make it. Every wait is bounded and names what it waited for.
#pragma once

#include <X11/Xlib.h>
// Xlib's macros that collide with the test framework's names.
#undef Bool
#undef None

#include <functional>
#include <map>
#include <set>
#include <sys/types.h>

namespace EditorTest
{

using X11Window = Window;

class DisplayWatch
{
public:
    // Generous for a loaded machine: only a hang runs into it.
    static constexpr int kWaitMilliseconds = 30000;

    DisplayWatch();
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    bool HasXTest() const;
    // From before the editor starts, so that no window of it goes unseen.
    void WatchTopLevelWindows();
    void WatchProcess(pid_t pid);

    // Waits until a mapped top-level window the predicate takes is there; the window, or 0 when the
    // editor ended or the time ran out (the failure names what was waited for).
    X11Window WaitForMapped(const std::function<bool(X11Window)>& wanted, const char* what);
    // Such a window among those mapped so far, without waiting; 0 for none.
    X11Window FindMapped(const std::function<bool(X11Window)>& wanted) const;
    // Waits until the window is destroyed; false when the editor ended or the time ran out.
    bool WaitForDestroyed(X11Window window, const char* what);
    // Waits until the window has the keyboard focus (the editor gives it to a window it opens): keys
    // pressed before would go to the window that had it.
    bool WaitForFocus(X11Window window, const char* what);
    // Waits until the editor process has ended; false when the time ran out.
    bool WaitForProcessEnd(const char* what);
    // Waits until the condition holds; the waits also wake when the given descriptor (a pipe of the
    // test's own) becomes readable.
    bool WaitUntil(const std::function<bool()>& done, const char* what) { return Wait(done, what); }
    void AlsoWakeOn(int descriptor) { mExtra = descriptor; }
    bool ProcessEnded() const;

    // A window of the editor's own process, as its _NET_WM_PID says.
    bool IsEditors(X11Window window);
    // The window a (dialog) window stands for, as its WM_TRANSIENT_FOR says; 0 for none.
    X11Window TransientFor(X11Window window);

    // The window's top-left corner on the screen.
    void Origin(X11Window window, int& x, int& y);
    void Size(X11Window window, int& width, int& height);
    // Moves the window (there is no window manager: it moves at once) and waits until the display
    // reports it there.
    bool Move(X11Window window, int x, int y, const char* what);
    // Gives the window the keyboard focus, as a window manager would, and waits until it has it.
    bool Focus(X11Window window, const char* what);
    // Above the windows other tests may have open on the same display.
    void Raise(X11Window window);
    void Click(int x, int y);
    void MovePointer(int x, int y);
    void PressEscape();
    // A letter key with Ctrl held.
    void PressControlAnd(unsigned long letterKeySym);

private:
    // Takes in the events until the condition holds, the editor ends or the time runs out.
    bool Wait(const std::function<bool()>& done, const char* what, bool failWhenTheEditorEnds = true);
    void Take();
    pid_t OwnerPid(X11Window window);
    static int Ignore(Display*, XErrorEvent*) { return 0; }

    Display* mDisplay;
    XErrorHandler mFormerHandler;
    pid_t mPid = -1;
    int mProcess = -1;
    int mExtra = -1;
    std::set<X11Window> mMapped;
    std::set<X11Window> mDestroyed;
    std::map<X11Window, std::pair<int, int>> mPositions;
    X11Window mFocused = 0;
};

} // namespace EditorTest
