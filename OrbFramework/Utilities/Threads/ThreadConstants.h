// Time-outs, wait results and thread priority levels of the framework's threads and events. The values
// are those the framework's callers compare against.
#pragma once

#include "Platform/Kernel/Thread.h"
#include "Platform/Kernel/WaitResult.h"

#include <cstdint>

namespace Orb
{

// Time-out of a wait without limit.
inline constexpr uint32_t WaitForever = Platform::WaitForever;
// Results of Wait: signalled, timed out, failed.
inline constexpr uint32_t WaitSignalled = Platform::WaitSignalled;
inline constexpr uint32_t WaitTimedOut = Platform::WaitTimedOut;
inline constexpr uint32_t WaitFailed = Platform::WaitFailed;

// How long stopping a framework thread waits for it to end.
inline constexpr uint32_t ThreadStopTimeoutMilliseconds = 60000;

// Thread priority levels. The system uses normal for its workers and tasks and highest for the MIDI
// pool's queue thread only.
inline constexpr int32_t ThreadPriorityIdle = Platform::ThreadPriorityIdle;
inline constexpr int32_t ThreadPriorityLowest = Platform::ThreadPriorityLowest;
inline constexpr int32_t ThreadPriorityBelowNormal = Platform::ThreadPriorityBelowNormal;
inline constexpr int32_t ThreadPriorityNormal = Platform::ThreadPriorityNormal;
inline constexpr int32_t ThreadPriorityAboveNormal = Platform::ThreadPriorityAboveNormal;
inline constexpr int32_t ThreadPriorityHighest = Platform::ThreadPriorityHighest;
inline constexpr int32_t ThreadPriorityTimeCritical = Platform::ThreadPriorityTimeCritical;

} // namespace Orb
