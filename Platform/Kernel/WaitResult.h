// Results and time-outs of the kernel waits. The framework's callers compare against these numbers
// directly, so they keep the values that the thread and event wrappers have always answered.
#pragma once

#include <cstdint>

namespace Platform
{

// Time-out that means "wait without limit".
inline constexpr uint32_t WaitForever = 0xFFFFFFFFu;

// The awaited object was signalled (for a wait on several objects: index 0; index i is WaitSignalled + i).
inline constexpr uint32_t WaitSignalled = 0u;

// The time-out passed before the object was signalled.
inline constexpr uint32_t WaitTimedOut = 258u;

// The wait could not be made (invalid object, bad arguments).
inline constexpr uint32_t WaitFailed = 0xFFFFFFFFu;

// Most objects a single wait on several objects accepts.
inline constexpr uint32_t MaximumWaitObjects = 64u;

} // namespace Platform
