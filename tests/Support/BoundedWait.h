// Bounded waits for threaded tests: a step that does not come within a few seconds fails the test,
// naming the step, instead of hanging the test run until its time-out.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace OrbTest
{

// How long a threaded test waits for any one step.
constexpr uint32_t kStepWaitMilliseconds = 10000;

// Waits for an event of the framework or the platform layer (Wait(milliseconds) answering 0 when
// signalled).
template <class Event>::testing::AssertionResult WaitedFor(Event& event, const char* step)
{
    if (event.Wait(kStepWaitMilliseconds) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no " << step << " within " << kStepWaitMilliseconds << " ms";
}

// Waits, yielding, until the condition holds.
template <class Condition>::testing::AssertionResult WaitedUntil(Condition condition, const char* step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepWaitMilliseconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure()
                   << "no " << step << " within " << kStepWaitMilliseconds << " ms";
        std::this_thread::yield();
    }
    return ::testing::AssertionSuccess();
}

} // namespace OrbTest
