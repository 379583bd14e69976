// The event source's sleep on the real X server (the display the tests run with; skipped without one),
// in a child process each: SDL's video runs on X11 there, which no other test of this program may
// meet. Whatever wakes the program must end the sleep at once: a message posted by another thread and
// an event the server sends while it sleeps, and an event that came in before, read along with a reply.
#include "Platform/Window/Sdl/SdlEventSource.h"
#include "Platform/Window/Sdl/SdlNativeWindow.h"
#include "Platform/Window/Sdl/SdlVideo.h"

#include "Platform/Window/Support/XDisplayProbe.h"
#include "Platform/Window/X11/X11DisplayOpening.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{

using Platform::HostMessage;
using Platform::HostMessageKind;

// A wait that lasts this long was not ended by what the test sent.
constexpr uint32_t kLongWaitMilliseconds = 20000;

enum ExitCode
{
    Woken = 0,
    SetUpFailed = 3,
    NeverAsleep = 4,
    SleptThroughIt = 10,
};

enum class Wake
{
    PostFromAnotherThread,
    EventFromTheServer,
    EventAlreadyReadWithAReply,
};

// Asks the window, over a connection of the test's own, to close, as a window manager's close box does.
void SendCloseRequest(Display* own, Window window)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(own, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(XInternAtom(own, "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(own, window, False, NoEventMask, &request);
    // Once the round trip is back, the server has put the event on the program's connection.
    XSync(own, False);
}

// Whether the thread is blocked in the system call that waits on several descriptors (poll, or ppoll
// where the system has no poll), as the kernel shows it.
bool IsAsleepInPoll(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    if (!(file >> number))
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// The gate of the waking thread: the loop's thread has gone to sleep. False when it has not within
// the long wait.
bool AwaitSleep(pid_t thread)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMilliseconds);
    while (!IsAsleepInPoll(thread))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

[[noreturn]] void WaitUntilWoken(Wake wake)
{
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    Platform::SdlVideo video;
    Display* own = Platform::OpenX11Display(nullptr);
    if (!video.IsReady() || own == nullptr)
        std::_Exit(SetUpFailed);
    auto window = Platform::SdlNativeWindow::Create({"waiting", {40, 40, 200, 100}});
    if (!window)
        std::_Exit(SetUpFailed);
    window->Show(Platform::ShowCommand::Show);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->GetHandle()), &info) != SDL_TRUE)
        std::_Exit(SetUpFailed);
    Display* programs = info.info.x11.display;
    XSync(programs, False);

    Platform::SdlEventSource source;
    // What showing the window brought is taken first: the wait starts with nothing waiting.
    HostMessage message;
    while (source.Poll(message))
    {
    }

    // What wakes the loop comes from another thread once the loop's thread sleeps, except the event
    // read along with a reply, which is there before the wait starts.
    const pid_t loopThread = static_cast<pid_t>(syscall(SYS_gettid));
    std::thread waker;
    switch (wake)
    {
    case Wake::PostFromAnotherThread:
        waker = std::thread(
            [&]
            {
                if (!AwaitSleep(loopThread))
                    std::_Exit(NeverAsleep);
                source.Post(Platform::MakeWindowMessage(HostMessageKind::Close, window->GetId()));
            });
        break;
    case Wake::EventFromTheServer:
        waker = std::thread(
            [&]
            {
                if (!AwaitSleep(loopThread))
                    std::_Exit(NeverAsleep);
                SendCloseRequest(own, info.info.x11.window);
            });
        break;
    case Wake::EventAlreadyReadWithAReply:
        SendCloseRequest(own, info.info.x11.window);
        // The program's own round trip reads the event off the connection into Xlib's queue: the
        // connection has nothing more to read.
        XSync(programs, False);
        break;
    }
    // The window may still get events of its own (its first paint, the focus) that end a wait too: the
    // loop waits again, as the program's loop does, until the awaited message is there or the long
    // wait is over.
    const HostMessageKind expected =
        wake == Wake::PostFromAnotherThread ? HostMessageKind::Close : HostMessageKind::CloseBox;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMilliseconds);
    for (bool woken = false; !woken;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            std::_Exit(SleptThroughIt);
        source.Wait(static_cast<uint32_t>(left.count()));
        while (source.Poll(message))
            woken = woken || (message.kind == expected && message.windowId == window->GetId());
    }
    if (waker.joinable())
        waker.join();
    std::_Exit(Woken);
}

class SdlEventSourceOnDisplay : public ::testing::TestWithParam<Wake>
{
};

TEST_P(SdlEventSourceOnDisplay, WhatWakesTheProgramEndsItsWaitAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!PlatformTest::HasXDisplay())
        GTEST_SKIP() << "no X display here";
    EXPECT_EXIT(WaitUntilWoken(GetParam()), ::testing::ExitedWithCode(Woken), "");
}

INSTANTIATE_TEST_SUITE_P(Wakes, SdlEventSourceOnDisplay,
                         ::testing::Values(Wake::PostFromAnotherThread, Wake::EventFromTheServer,
                                           Wake::EventAlreadyReadWithAReply),
                         [](const ::testing::TestParamInfo<Wake>& info)
                         {
                             switch (info.param)
                             {
                             case Wake::PostFromAnotherThread:
                                 return "PostFromAnotherThread";
                             case Wake::EventFromTheServer:
                                 return "EventFromTheServer";
                             case Wake::EventAlreadyReadWithAReply:
                                 return "EventAlreadyReadWithAReply";
                             }
                             return "Unknown";
                         });

} // namespace
