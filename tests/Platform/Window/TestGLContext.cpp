#include "Platform/Window/GLContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// A context kept for the whole run keeps the GL driver loaded until the process ends, so the leak
// checker sees the driver's memory as reachable rather than lost in an unloaded library.
Platform::GLContext* gDriverKeeper = nullptr;

// Two contexts on one thread: each is current only after its own MakeCurrent, and releasing leaves
// neither current. Headless under SDL's offscreen driver; skipped where no GL context can be had.
TEST(GLContext, CurrentOnlyWhenMadeSoAndReleased)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (gDriverKeeper == nullptr)
        gDriverKeeper = Platform::GLContext::Create(error).release();
    std::unique_ptr<Platform::GLContext> first = Platform::GLContext::Create(error);
    if (!first)
        GTEST_SKIP() << "no GL context: " << error;
    std::unique_ptr<Platform::GLContext> second = Platform::GLContext::Create(error);
    ASSERT_TRUE(second) << error;
    EXPECT_FALSE(first->IsCurrent()); // creation leaves none current
    EXPECT_FALSE(second->IsCurrent());
    ASSERT_TRUE(first->MakeCurrent(nullptr, error)) << error;
    EXPECT_TRUE(first->IsCurrent());
    ASSERT_TRUE(second->MakeCurrent(nullptr, error)) << error;
    EXPECT_FALSE(first->IsCurrent());
    EXPECT_TRUE(second->IsCurrent());
    Platform::GLContext::ReleaseCurrent();
    EXPECT_FALSE(second->IsCurrent());
    // A context that goes while current leaves none current behind it.
    ASSERT_TRUE(first->MakeCurrent(nullptr, error)) << error;
    first.reset();
    EXPECT_FALSE(second->IsCurrent());
    ASSERT_TRUE(second->MakeCurrent(nullptr, error)) << error;
    EXPECT_TRUE(second->IsCurrent());
}
