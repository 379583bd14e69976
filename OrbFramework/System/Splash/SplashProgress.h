// The progress a splash screen shows: a position 0..100, set at once or animated in steps of a
// quarter second. Kept apart from the splash thread so that its arithmetic is plain to check.
#pragma once

#include <cstdint>

namespace Orb
{

class SplashProgress
{
public:
    static constexpr uint32_t kTickMilliseconds = 250;
    static constexpr uint32_t kTicksPerSecond = 1000 / kTickMilliseconds;

    // Stops an animation and sets the position (clamped to 0..100).
    void Set(int32_t position);
    // From from to to over seconds: the position starts at from and moves by (to - from) / ticks at
    // each of the ticks. A duration below 1 second counts as 1 second.
    void Animate(int32_t from, int32_t to, int32_t seconds);
    // One tick of the animation: true when the position moved.
    bool Tick();

    int32_t GetPosition() const { return mPosition; }
    bool IsAnimating() const { return mRemainingTicks > 0; }
    int32_t GetStep() const { return mStep; }
    int64_t GetRemainingTicks() const { return mRemainingTicks; }

private:
    int32_t mPosition = 0;
    int32_t mStep = 0;
    int64_t mRemainingTicks = 0;
};

} // namespace Orb
