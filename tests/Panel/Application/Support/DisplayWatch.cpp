// Xlib's headers first: the watch's own header takes back macros of theirs that collide with the test
// framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "Panel/Application/Support/DisplayWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace EditorTest
{

// A window of the editor may be gone before the test asks about it: such a failed request of the
// test's own is no fault (Xlib's own handler would end the test).
DisplayWatch::DisplayWatch() : mDisplay(XOpenDisplay(nullptr)), mFormerHandler(XSetErrorHandler(Ignore)) {}

// The error handler is process-wide, so the former one comes back before the connection closes and
// later Xlib errors reach it again.
DisplayWatch::~DisplayWatch()
{
    XSetErrorHandler(mFormerHandler);
    if (mDisplay != nullptr)
        XCloseDisplay(mDisplay);
    // The pidfd from WatchProcess; it stays -1 when no process was watched or pidfd_open failed.
    if (mProcess >= 0)
        close(mProcess);
}

bool DisplayWatch::HasXTest() const
{
    // The out values are not used; only whether the extension exists matters.
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(mDisplay, &event, &error, &major, &minor) != 0;
}

void DisplayWatch::WatchTopLevelWindows()
{
    // SubstructureNotifyMask on the root brings map, unmap, configure and destroy events of its
    // children, the top-level windows. XSync makes the selection take effect before returning, so
    // a window mapped right after is not missed.
    XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
    XSync(mDisplay, 0);
}

void DisplayWatch::WatchProcess(pid_t pid)
{
    mPid = pid;
    // The pidfd becomes readable once the process ends; on failure it is -1, which poll leaves
    // out, so ProcessEnded then stays false.
    mProcess = int(syscall(SYS_pidfd_open, pid, 0));
}

X11Window DisplayWatch::WaitForMapped(const std::function<bool(X11Window)>& wanted, const char* what)
{
    // Stays 0 when Wait gives up.
    X11Window found = 0;
    Wait(
        [&]
        {
            found = FindMapped(wanted);
            return found != 0;
        },
        what);
    return found;
}

X11Window DisplayWatch::FindMapped(const std::function<bool(X11Window)>& wanted) const
{
    // mMapped is an ordered set, so the first match is the lowest window id, not the window mapped
    // first.
    for (X11Window window : mMapped)
        if (wanted(window))
            return window;
    return 0;
}

bool DisplayWatch::WaitForDestroyed(X11Window window, const char* what)
{
    // mDestroyed keeps every destroyed id for the watch's life, so a destruction taken in during
    // an earlier wait still counts.
    return Wait([&] { return mDestroyed.count(window) > 0; }, what);
}

bool DisplayWatch::WaitForFocus(X11Window window, const char* what)
{
    // FocusIn events for this window arrive only after this selection, so the current focus is
    // also queried: focus given before it would bring no event.
    XSelectInput(mDisplay, window, FocusChangeMask);
    X11Window focus = 0;
    int revert = 0;
    XGetInputFocus(mDisplay, &focus, &revert);
    if (focus == window)
        mFocused = window;
    return Wait([&] { return mFocused == window; }, what);
}

bool DisplayWatch::WaitForProcessEnd(const char* what)
{
    // Here the process ending is the success, so it must not count as a failure.
    return Wait([&] { return ProcessEnded(); }, what, false);
}

bool DisplayWatch::ProcessEnded() const
{
    // A timeout of 0 only looks: the result is 1 once the pidfd is readable.
    pollfd entry{mProcess, POLLIN, 0};
    return poll(&entry, 1, 0) == 1;
}

bool DisplayWatch::IsEditors(X11Window window)
{
    // Needs WatchProcess first; OwnerPid's -1 for a window without the property never equals a
    // real pid.
    return mPid > 0 && OwnerPid(window) == mPid;
}

X11Window DisplayWatch::TransientFor(X11Window window)
{
    X11Window owner = 0;
    return XGetTransientForHint(mDisplay, window, &owner) != 0 ? owner : 0;
}

void DisplayWatch::Origin(X11Window window, int& x, int& y)
{
    X11Window child = 0;
    // Translates the window's (0,0) into root coordinates; the child out value is not used.
    XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child);
}

void DisplayWatch::Size(X11Window window, int& width, int& height)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(mDisplay, window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

bool DisplayWatch::Move(X11Window window, int x, int y, const char* what)
{
    // XFlush sends the request at once; the wait then ends on a ConfigureNotify that Take recorded
    // in mPositions. For Move(w, 100, 50), it ends once w was reported at (100, 50).
    XMoveWindow(mDisplay, window, x, y);
    XFlush(mDisplay);
    return Wait(
        [&]
        {
            const auto position = mPositions.find(window);
            return position != mPositions.end() && position->second == std::make_pair(x, y);
        },
        what);
}

bool DisplayWatch::Focus(X11Window window, const char* what)
{
    XSetInputFocus(mDisplay, window, RevertToParent, CurrentTime);
    XFlush(mDisplay);
    return WaitForFocus(window, what);
}

void DisplayWatch::Raise(X11Window window)
{
    XRaiseWindow(mDisplay, window);
    XFlush(mDisplay);
}

void DisplayWatch::Click(int x, int y)
{
    // Screen -1 means the current screen; button 1 is pressed (1) and then released (0) at that
    // point.
    XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(mDisplay, 1, 1, CurrentTime);
    XTestFakeButtonEvent(mDisplay, 1, 0, CurrentTime);
    XFlush(mDisplay);
}

void DisplayWatch::MovePointer(int x, int y)
{
    XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
    XFlush(mDisplay);
}

void DisplayWatch::PressEscape()
{
    const KeyCode escape = XKeysymToKeycode(mDisplay, XK_Escape);
    XTestFakeKeyEvent(mDisplay, escape, 1, CurrentTime);
    XTestFakeKeyEvent(mDisplay, escape, 0, CurrentTime);
    XFlush(mDisplay);
}

void DisplayWatch::PressControlAnd(unsigned long letterKeySym)
{
    const KeyCode control = XKeysymToKeycode(mDisplay, XK_Control_L);
    const KeyCode letter = XKeysymToKeycode(mDisplay, letterKeySym);
    // Ctrl goes down before and up after the letter, so the letter arrives with the Control
    // modifier held.
    XTestFakeKeyEvent(mDisplay, control, 1, CurrentTime);
    XTestFakeKeyEvent(mDisplay, letter, 1, CurrentTime);
    XTestFakeKeyEvent(mDisplay, letter, 0, CurrentTime);
    XTestFakeKeyEvent(mDisplay, control, 0, CurrentTime);
    XFlush(mDisplay);
}

bool DisplayWatch::Wait(const std::function<bool()>& done, const char* what, bool failWhenTheEditorEnds)
{
    // One deadline for the whole wait: after 12000 of the 30000 ms, the next poll waits at most
    // 18000 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    for (;;)
    {
        // Events already queued in Xlib are taken in first, because poll on the connection would
        // not wake for them.
        while (XPending(mDisplay) > 0)
            Take();
        if (done())
            return true;
        // Checked after done, so a condition met just as the editor ended still counts as met.
        if (failWhenTheEditorEnds && ProcessEnded())
        {
            ADD_FAILURE() << "the editor ended while waiting for " << what;
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            ADD_FAILURE() << "no " << what << " within " << kWaitMilliseconds << " ms";
            return false;
        }
        // A descriptor of -1 is left out by poll.
        pollfd entries[3] = {
            {ConnectionNumber(mDisplay), POLLIN, 0}, {mProcess, POLLIN, 0}, {mExtra, POLLIN, 0}};
        // The result is not needed: any wake leads back to taking in events and checking every
        // condition again.
        poll(entries, 3, int(left.count()));
    }
}

void DisplayWatch::Take()
{
    XEvent event;
    XNextEvent(mDisplay, &event);
    if (event.type == MapNotify)
        mMapped.insert(event.xmap.window);
    else if (event.type == UnmapNotify)
        mMapped.erase(event.xunmap.window);
    else if (event.type == ConfigureNotify)
        mPositions[event.xconfigure.window] = {event.xconfigure.x, event.xconfigure.y};
    else if (event.type == FocusIn && event.xfocus.detail != NotifyInferior)
        mFocused = event.xfocus.window;
    else if (event.type == DestroyNotify)
    {
        // Destroyed windows also leave mMapped, so FindMapped never returns a window that no
        // longer exists.
        mMapped.erase(event.xdestroywindow.window);
        mDestroyed.insert(event.xdestroywindow.window);
    }
}

// The process a window belongs to, as its _NET_WM_PID says (other tests may show windows on the same
// display); -1 when it does not say.
pid_t DisplayWatch::OwnerPid(X11Window window)
{
    // Passing 0 for only-if-exists makes the server create the atom when it is not there yet.
    const Atom property = XInternAtom(mDisplay, "_NET_WM_PID", 0);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    // Asks for one 32-bit unit of type CARDINAL; Xlib hands format-32 data back as longs, hence
    // the unsigned long read.
    if (XGetWindowProperty(mDisplay, window, property, 0, 1, 0, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 32 && count == 1)
        pid = pid_t(*reinterpret_cast<unsigned long*>(data));
    // Freed whenever data came back, even when its shape did not match.
    if (data != nullptr)
        XFree(data);
    return pid;
}

} // namespace EditorTest
