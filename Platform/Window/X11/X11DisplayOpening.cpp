/*
 * OpenX11Display passes XOpenDisplay to RetryWhileRefusedForNow, which decides through errno
 * whether another attempt is worthwhile. Between attempts it sleeps for the growing waits.
 * X11DisplayRefusesForNow tries one connection without retrying.
 */
#include "Platform/Window/X11/X11DisplayOpening.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace Platform
{

namespace
{
void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace

uint32_t DisplayRetryWaitMilliseconds(int attempt)
{
    // The shift is capped at 8 so it stays small (25 << 8 = 6400) before the 500 ms ceiling
    // applies.
    return std::min<uint32_t>(25u << std::min(attempt, 8), 500u);
}

bool RetryWhileRefusedForNow(const std::function<bool()>& attempt, const std::function<bool()>& refusedForNow,
                             const std::function<void(uint32_t)>& wait)
{
    for (int i = 0; i < kDisplayAttempts; ++i)
    {
        if (attempt())
            return true;
        // After the last attempt the loop returns at once, so it never sleeps without trying
        // again.
        if (i + 1 == kDisplayAttempts || !refusedForNow())
            return false;
        wait(DisplayRetryWaitMilliseconds(i));
    }
    return false;
}

bool IsRefusalForNow(int error)
{
    return error == EAGAIN || error == ECONNRESET || error == EINTR;
}

Display* OpenX11Display(const char* name)
{
    Display* display = nullptr;
    RetryWhileRefusedForNow(
        [&]
        {
            // Cleared before each attempt so that the refusal check sees only this attempt's
            // error.
            errno = 0;
            display = XOpenDisplay(name);
            return display != nullptr;
        },
        [] { return IsRefusalForNow(errno); }, Sleep);
    return display;
}

bool X11DisplayRefusesForNow()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return false;
    errno = 0;
    // A connection that succeeds is closed at once; being accepted now counts as true.
    if (Display* display = XOpenDisplay(nullptr))
    {
        XCloseDisplay(display);
        return true;
    }
    return IsRefusalForNow(errno);
}

} // namespace Platform
