// SDL's start on a machine without a session bus (the display the tests run with; skipped without
// one). Starting its events opens SDL's session-bus connection, which may fork a child to launch a
// bus; the video started after that forks nothing. The program reads its resources on threads of
// its own while the video starts, and a fork meanwhile could catch one of them halfway through an
// allocation, leaving the child stuck before it runs anything.
#include "Platform/Window/Sdl/SdlEvents.h"
#include "Platform/Window/Sdl/SdlVideo.h"

#include "Platform/Window/Support/XDisplayProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

namespace
{

std::atomic<int> gForks{0};

void CountFork()
{
    ++gForks;
}

// In a child process without a session bus: exit code 0 when the video's start forked nothing,
// 10 + its forks otherwise (11 when the video starts alone, without the events before it).
[[noreturn]] void StartEventsThenVideoWithoutABus()
{
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    char runtime[] = "/tmp/sdl-events-XXXXXX";
    if (::mkdtemp(runtime) == nullptr)
        std::_Exit(4);
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    pthread_atfork(CountFork, nullptr, nullptr);
    Platform::SdlEvents events;
    if (!events.IsReady())
        std::_Exit(3);
    const int before = gForks;
    Platform::SdlVideo video;
    if (!video.IsReady())
        std::_Exit(3);
    const int forks = gForks - before;
    ::rmdir(runtime);
    std::_Exit(forks == 0 ? 0 : 10 + forks);
}

TEST(SdlEventsStart, TheVideoStartedOnceTheEventsRunForksNoChild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!PlatformTest::HasXDisplay())
        GTEST_SKIP() << "no X display here";
    EXPECT_EXIT(StartEventsThenVideoWithoutABus(), ::testing::ExitedWithCode(0), "");
}

} // namespace
