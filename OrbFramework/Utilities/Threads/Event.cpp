/*
 * Wraps one platform event whose reset mode is fixed at construction. Set, Reset and Wait forward
 * to it, and Set and Reset always return true.
 */
#include "OrbFramework/Utilities/Threads/Event.h"

namespace Orb
{

Event::Event(bool autoReset)
    : mEvent(autoReset ? Platform::EventReset::Automatic : Platform::EventReset::Manual)
{
}

Event::~Event() = default;

bool Event::Set()
{
    mEvent.Set();
    return true;
}

bool Event::Reset()
{
    mEvent.Reset();
    return true;
}

uint32_t Event::Wait(uint32_t timeoutMilliseconds)
{
    return mEvent.Wait(timeoutMilliseconds);
}

// The zero wait also consumes the signal of an auto-reset event.
bool Event::IsSet()
{
    return mEvent.Wait(0) != WaitTimedOut;
}

} // namespace Orb
