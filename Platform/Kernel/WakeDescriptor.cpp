/*
 * Wraps a non-blocking eventfd counter. Wake adds one to make the descriptor readable, Take reads
 * the counter back to zero, and Wait polls it together with a second descriptor. While creation
 * has failed, the descriptor stays -1 and Wake and Take do nothing.
 */
#include "Platform/Kernel/WakeDescriptor.h"

#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Platform
{

WakeDescriptor::WakeDescriptor() : mDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeDescriptor::~WakeDescriptor()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
}

void WakeDescriptor::Wake()
{
    if (mDescriptor < 0)
        return;
    const uint64_t one = 1;
    // A full counter (never reached here) still leaves the descriptor readable.
    while (::write(mDescriptor, &one, sizeof one) < 0 && errno == EINTR)
    {
    }
}

void WakeDescriptor::Take()
{
    if (mDescriptor < 0)
        return;
    uint64_t count = 0;
    // One read returns the whole counter and resets it to zero, so several Wakes are taken at
    // once. With nothing given, the read fails with EAGAIN and the loop ends.
    while (::read(mDescriptor, &count, sizeof count) < 0 && errno == EINTR)
    {
    }
}

bool WakeDescriptor::Wait(int otherDescriptor, int32_t timeoutMilliseconds) const
{
    pollfd watched[2] = {{mDescriptor, POLLIN, 0}, {otherDescriptor, POLLIN, 0}};
    const int timeout = timeoutMilliseconds < 0 ? -1 : int(timeoutMilliseconds);
    while (true)
    {
        // A negative descriptor is left out by poll itself.
        const int ready = ::poll(watched, 2, timeout);
        // A hang-up or error on the other descriptor also counts as ready, so it ends the wait
        // with true.
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return false;
    }
}

} // namespace Platform
