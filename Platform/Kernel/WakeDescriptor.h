// A wake-up that any thread can give to a thread that also waits on another descriptor (a display
// connection): given, it makes its descriptor readable until it is taken, so one wait covers both.
#pragma once

#include <cstdint>

namespace Platform
{

class WakeDescriptor
{
public:
    WakeDescriptor();
    ~WakeDescriptor();
    WakeDescriptor(const WakeDescriptor&) = delete;
    WakeDescriptor& operator=(const WakeDescriptor&) = delete;

    // False when the system had no descriptor to give (then Wait only times out).
    bool IsValid() const { return mDescriptor >= 0; }
    // Readable while a wake-up is given and not yet taken.
    int GetDescriptor() const { return mDescriptor; }
    // Any thread; wake-ups given before the waiter takes them count as one.
    void Wake();
    // Takes a wake-up given so far; the descriptor is no longer readable for it.
    void Take();

    // Waits until the wake-up is given, the other descriptor (-1: none) is readable or has hung up, or
    // the time-out passes (in milliseconds; a negative one waits without end). True when the wake-up or
    // the other descriptor ended the wait. The wake-up stays given until Take.
    bool Wait(int otherDescriptor, int32_t timeoutMilliseconds) const;

private:
    int mDescriptor = -1;
};

} // namespace Platform
