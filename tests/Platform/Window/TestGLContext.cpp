#include "Platform/Window/GLContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// A context kept for the whole run keeps the GL driver loaded until the process ends, so the leak
// checker sees the driver's memory as reachable rather than lost in an unloaded library.
// Each test makes it first: CTest runs every test in a process of its own.
void KeepTheDriverLoaded()
{
    static Platform::GLContext* driverKeeper = nullptr;
    std::string error;
    if (driverKeeper == nullptr)
        driverKeeper = Platform::GLContext::Create(error).release();
}

// Two contexts on one thread: each is current only after its own MakeCurrent, and releasing leaves
// neither current. Headless under SDL's offscreen driver; skipped where no GL context can be had.
TEST(GLContext, CurrentOnlyWhenMadeSoAndReleased)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepTheDriverLoaded();
    std::string error;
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

// A binding makes its context current for a scope and then puts back what was current before: another
// context, or none. The current context is known as an object when it is held by shared pointers.
TEST(GLContext, BindingPutsBackWhatWasCurrent)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepTheDriverLoaded();
    std::string error;
    std::shared_ptr<Platform::GLContext> bound = Platform::GLContext::Create(error);
    if (!bound)
        GTEST_SKIP() << "no GL context: " << error;
    std::unique_ptr<Platform::GLContext> other = Platform::GLContext::Create(error);
    ASSERT_TRUE(other) << error;
    for (Platform::GLContext* before : {static_cast<Platform::GLContext*>(nullptr), other.get(), bound.get()})
    {
        SCOPED_TRACE(before == nullptr       ? "none current"
                     : before == other.get() ? "another current"
                                             : "itself");
        if (before != nullptr)
            ASSERT_TRUE(before->MakeCurrent(nullptr, error)) << error;
        {
            Platform::GLContext::Binding binding(*bound);
            EXPECT_TRUE(binding.IsBound());
            EXPECT_TRUE(bound->IsCurrent());
            EXPECT_EQ(Platform::GLContext::GetCurrent(), bound);
        }
        EXPECT_EQ(other->IsCurrent(), before == other.get());
        EXPECT_EQ(bound->IsCurrent(), before == bound.get());
        EXPECT_EQ(Platform::GLContext::GetCurrent(), before == bound.get() ? bound : nullptr)
            << "a context not held by shared pointers is not handed out";
        Platform::GLContext::ReleaseCurrent();
    }
}
