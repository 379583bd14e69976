// The steps of a renderer's cache purge on the clock it is given: what was not drawn since the previous
// purge goes at the next one, which comes only when the clock is more than five minutes past the one
// before (or past the renderer's making).
#pragma once

#include <cstdint>

namespace OrbTest
{

constexpr uint32_t kFiveMinutesOfMilliseconds = 5 * 60 * 1000;

struct PurgeStep
{
    const char* what;
    uint32_t advance;  // milliseconds the clock moves on before the next pass
    bool droppedHeld;  // whether the picture left out of every later pass is still cached after it
};

inline constexpr PurgeStep kPurgeSteps[] = {
    {"the first purge keeps what was used before it", kFiveMinutesOfMilliseconds + 1, true},
    {"five minutes after the first purge: none yet", kFiveMinutesOfMilliseconds, true},
    {"more than five minutes after it: the second purge", 1, false},
};

} // namespace OrbTest
