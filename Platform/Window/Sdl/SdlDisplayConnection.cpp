/*
 * Holds one display pointer for the whole process in an atomic, so any thread can read it: release
 * stores pair with acquire loads.
 */
#include "Platform/Window/Sdl/SdlDisplayConnection.h"

#include <atomic>

namespace Platform
{

namespace
{
std::atomic<Display*> gDisplay{nullptr};
} // namespace

void SdlDisplayConnection::Note(Display* display)
{
    gDisplay.store(display, std::memory_order_release);
}

void SdlDisplayConnection::Forget()
{
    gDisplay.store(nullptr, std::memory_order_release);
}

Display* SdlDisplayConnection::Get()
{
    return gDisplay.load(std::memory_order_acquire);
}

} // namespace Platform
