#include "OrbFramework/Renderer/RendererClock.h"

#include "Platform/Kernel/Clock.h"

namespace Orb
{

namespace
{

// A plain pointer, set and read on the UI thread, like the application it points to.
IRendererClock* gClock = nullptr;

} // namespace

void SetRendererClock(IRendererClock* clock)
{
    gClock = clock;
}

IRendererClock* GetRendererClock()
{
    return gClock;
}

uint32_t ReadRendererClock()
{
    return gClock != nullptr ? gClock->GetRendererMilliseconds() : Platform::GetTickCount();
}

} // namespace Orb
