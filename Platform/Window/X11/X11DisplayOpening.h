// Opening a connection to the X server when the server refuses it only for the moment: a server busy with
// many programs starting at once drops a new connection, or has no room in its queue to take it, and
// takes the same connection a little later. Such a refusal is asked again a few times, with growing
// waits, before a start gives up; a server that is not there is not asked again.
#pragma once

#include <cstdint>
#include <functional>

struct _XDisplay;

namespace Platform
{

// The waits between the attempts, in milliseconds: 25, 50, 100, 200, 400, 500, 500 (under 2 s in all).
constexpr int kDisplayAttempts = 8;
uint32_t DisplayRetryWaitMilliseconds(int attempt);

// Runs `attempt` until it succeeds, or until it failed and `refusedForNow` says the failure is not a
// momentary refusal, or the attempts are spent; `wait` sleeps between two attempts. True once one
// succeeded.
bool RetryWhileRefusedForNow(const std::function<bool()>& attempt, const std::function<bool()>& refusedForNow,
                             const std::function<void(uint32_t)>& wait);

// Whether a failed connection's error (errno) is a momentary refusal: the connection dropped (reset),
// the server's queue full, or a signal.
bool IsRefusalForNow(int error);

// XOpenDisplay, asked again while the server refuses only for the moment; null as XOpenDisplay.
_XDisplay* OpenX11Display(const char* name);

// Whether the X server of the DISPLAY variable refuses connections only for the moment (it takes one
// now, or refused it as IsRefusalForNow says); false without DISPLAY.
bool X11DisplayRefusesForNow();

} // namespace Platform
