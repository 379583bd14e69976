#include "OrbFramework/System/Splash/SplashProgress.h"

#include <algorithm>

namespace Orb
{

void SplashProgress::Set(int32_t position)
{
    mRemainingTicks = 0;
    mPosition = std::clamp(position, 0, 100);
}

void SplashProgress::Animate(int32_t from, int32_t to, int32_t seconds)
{
    // A duration of 0 (or less) would leave no step to divide by; the tick count of a long one does not
    // fit 32 bits.
    const int64_t ticks = int64_t(std::max(seconds, 1)) * int64_t(kTicksPerSecond);
    mPosition = std::clamp(from, 0, 100);
    mStep = int32_t((std::clamp(to, 0, 100) - mPosition) / ticks);
    mRemainingTicks = ticks;
}

bool SplashProgress::Tick()
{
    if (mRemainingTicks <= 0)
        return false;
    --mRemainingTicks;
    const int32_t before = mPosition;
    mPosition = std::clamp(mPosition + mStep, 0, 100);
    return mPosition != before;
}

} // namespace Orb
