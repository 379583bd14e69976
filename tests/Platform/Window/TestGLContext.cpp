#include "Platform/Window/GLContext.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

namespace
{

using Step = Platform::GLContext::Step;

// The system refuses what the faults say while the scope lasts.
struct ScopedFaults
{
    explicit ScopedFaults(std::vector<Step> failing, bool singleBuffered = false)
    {
        Platform::GLContext::Faults faults;
        faults.failing = std::move(failing);
        faults.code = 6;
        faults.reason = "refused for the test";
        faults.singleBuffered = singleBuffered;
        Platform::GLContext::SetFaults(faults);
    }
    ~ScopedFaults() { Platform::GLContext::SetFaults({}); }
};

} // namespace

// Each step of making a context that the system refuses is reported as that step, with its reason, and
// nothing is left behind: a context can be made once the system agrees again.
TEST(GLContext, CreationReportsTheStepTheSystemRefused)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepTheDriverLoaded();
    std::string error;
    if (!Platform::GLContext::Create(error))
        GTEST_SKIP() << "no GL context: " << error;
    for (Step step : {Step::ChooseFormat, Step::CreateWindow, Step::SetFormat, Step::CreateContext})
    {
        SCOPED_TRACE(int(step));
        Platform::GLContext::Failure failure;
        {
            ScopedFaults faults({step});
            EXPECT_FALSE(Platform::GLContext::Create(failure));
        }
        EXPECT_EQ(failure.step, step);
        EXPECT_EQ(failure.code, 6);
        EXPECT_EQ(failure.reason, "refused for the test");
        EXPECT_TRUE(Platform::GLContext::Create(failure)) << failure.reason;
    }
}

// A window takes the context's format only when it was made for GL; the extension list is the window
// system's; making current, giving a window the format and reading the list can each be refused. (Whether
// a format has a back buffer is the system's answer: the offscreen driver's have none.)
TEST(GLContext, WindowFormatsAndTheExtensionListAreAskedOfTheSystem)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepTheDriverLoaded();
    std::string error;
    std::unique_ptr<Platform::GLContext> context = Platform::GLContext::Create(error);
    if (!context)
        GTEST_SKIP() << "no GL context: " << error;
    SDL_Window* glWindow = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Window* plainWindow = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(glWindow, nullptr) << SDL_GetError();
    ASSERT_NE(plainWindow, nullptr) << SDL_GetError();

    Platform::GLContext::Failure failure;
    bool doubleBuffered = false;
    EXPECT_TRUE(context->SetWindowFormat(glWindow, doubleBuffered, failure)) << failure.reason;
    EXPECT_EQ(doubleBuffered, context->IsDoubleBuffered()) << "a window of the same format";
    EXPECT_FALSE(context->IsCurrent()) << "what was current before is current again";
    EXPECT_FALSE(context->SetWindowFormat(plainWindow, doubleBuffered, failure));
    EXPECT_EQ(failure.step, Step::SetWindowFormat);

    ASSERT_TRUE(context->MakeCurrent(nullptr, error)) << error;
    std::string list;
    ASSERT_TRUE(context->QueryExtensions(list, failure)) << failure.reason;
    const std::string family =
        std::string(Platform::GLContext::GetFormatByAttributesExtension()).substr(0, 4);
    EXPECT_EQ(list.rfind(family, 0), 0u) << list;

    {
        ScopedFaults faults({Step::MakeCurrent, Step::SetWindowFormat, Step::QueryExtensions});
        EXPECT_FALSE(context->MakeCurrent(nullptr, error));
        EXPECT_EQ(error, "refused for the test");
        EXPECT_FALSE(context->SetWindowFormat(glWindow, doubleBuffered, failure));
        EXPECT_EQ(failure.step, Step::SetWindowFormat);
        failure = {};
        EXPECT_FALSE(context->QueryExtensions(list, failure));
        EXPECT_EQ(failure.step, Step::QueryExtensions);
        EXPECT_EQ(failure.code, 6);
    }
    {
        ScopedFaults faults({}, true);
        std::unique_ptr<Platform::GLContext> single = Platform::GLContext::Create(error);
        ASSERT_TRUE(single) << error;
        EXPECT_FALSE(single->IsDoubleBuffered());
    }
    Platform::GLContext::ReleaseCurrent();
    SDL_DestroyWindow(plainWindow);
    SDL_DestroyWindow(glWindow);
}
