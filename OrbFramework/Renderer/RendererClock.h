// The millisecond clock the renderers time their cache purges with: the application's. The application
// layer owns that clock, so it implements the interface and installs it; while none is installed the
// renderers run on the platform's tick count.
#pragma once

#include <cstdint>

namespace Orb
{

class IRendererClock
{
public:
    // The application's milliseconds (32 bits, wrapping).
    virtual uint32_t GetRendererMilliseconds() = 0;

protected:
    ~IRendererClock() = default;
};

// The clock stays owned by the caller, which removes it (null) before it goes away.
void SetRendererClock(IRendererClock* clock);
IRendererClock* GetRendererClock();

// The installed clock's milliseconds, else the platform's tick count.
uint32_t ReadRendererClock();

} // namespace Orb
