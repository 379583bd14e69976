// X errors on a real X server (the display the tests run with; skipped without one). Each case runs in
// a child process, as an error handled the wrong way ends the process (Xlib's own way: exit code 1,
// the code of a normal end).
#include "Platform/Window/Sdl/SdlNativeWindow.h"
#include "Platform/Window/Sdl/SdlVideo.h"
#include "Platform/Window/Sdl/SdlX11Errors.h"

#include "Platform/Graphics/Support/FontLibraryLeaks.h"
#include "Platform/Window/Support/XDisplayProbe.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
// Xlib's macros that collide with the test framework's names.
#undef Bool
#undef None

#include <functional>
#include <memory>

using X11Window = Window;

#include <cstdlib>
#include <unistd.h>

namespace
{

class SdlX11ErrorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!PlatformTest::HasXDisplay())
            GTEST_SKIP() << "no X display here";
    }

    // SDL on X11 with two windows, the second one closed; its X window and SDL's display connection.
    struct Closed
    {
        Display* display;
        X11Window window;
    };
    static Closed OpenTwoWindowsAndCloseOne(std::unique_ptr<Platform::SdlNativeWindow>& main)
    {
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        static Platform::SdlVideo video;
        if (!video.IsReady())
            std::_Exit(3);
        main = Platform::SdlNativeWindow::Create({"main", {0, 0, 200, 100}});
        auto about = Platform::SdlNativeWindow::Create({"about", {20, 20, 100, 50}});
        main->Show(Platform::ShowCommand::Show);
        about->Show(Platform::ShowCommand::Show);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(about->GetHandle()), &info) != SDL_TRUE)
            std::_Exit(4);
        const Closed closed{info.info.x11.display, info.info.x11.window};
        about->Destroy();
        return closed;
    }
};

X11Window XWindowOf(const Platform::SdlNativeWindow& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.GetHandle()), &info) != SDL_TRUE)
        std::_Exit(4);
    return info.info.x11.window;
}

// Each case: a main window stays open, a second one (the about box) was closed; what then fails.
TEST_F(SdlX11ErrorsTest, AFailedRequestEndsTheProgramOnlyWhenItsDisplayOrAnOpenWindowIsGone)
{
    const struct
    {
        const char* what;
        std::function<void(Display*, X11Window closed, Platform::SdlNativeWindow& main)> fail;
        int exitCode;
        const char* reported;
    } cases[] = {
        {"an event sent to the closed window, as SDL's wake-up is",
         [](Display* display, X11Window closed, Platform::SdlNativeWindow& main)
         {
             XEvent event{};
             event.xclient.type = ClientMessage;
             event.xclient.window = closed;
             event.xclient.format = 8;
             XSendEvent(display, closed, False, NoEventMask, &event);
             XSync(display, False);
             // The open window still works.
             main.SetTitle("still here");
             SDL_PumpEvents();
         },
         0, "X error \\(the program goes on\\): BadWindow"},
        {"the open window destroyed behind the program's back",
         [](Display* display, X11Window, Platform::SdlNativeWindow& main)
         {
             XDestroyWindow(display, XWindowOf(main));
             XSync(display, False);
             main.SetTitle("gone");
         },
         Platform::ExitCodeDisplayLost, "X error \\(a window of the program is gone; the program ends\\)"},
        {"the connection to the display lost",
         [](Display* display, X11Window, Platform::SdlNativeWindow&) { ::close(ConnectionNumber(display)); },
         Platform::ExitCodeDisplayLost, "The connection to the display .* was lost"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                std::unique_ptr<Platform::SdlNativeWindow> main;
                const Closed closed = OpenTwoWindowsAndCloseOne(main);
                c.fail(closed.display, closed.window, *main);
                XSync(closed.display, False);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.exitCode), c.reported);
    }
}

// SDL puts back the handler it found when its video ends, then closes its connections, which reads
// the errors still on their way: a wake-up sent to a window closed just before is one. That error is
// the program's own handler's, as any other.
TEST_F(SdlX11ErrorsTest, AnErrorReadWhileTheVideoEndsIsHandledAsAnyOther)
{
    EXPECT_EXIT(
        {
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            auto video = std::make_unique<Platform::SdlVideo>();
            if (!video->IsReady())
                std::_Exit(3);
            auto about = Platform::SdlNativeWindow::Create({"about", {20, 20, 100, 50}});
            about->Show(Platform::ShowCommand::Show);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(about->GetHandle()), &info) != SDL_TRUE)
                std::_Exit(4);
            Display* display = info.info.x11.display;
            const X11Window closed = info.info.x11.window;
            about->Destroy();
            about.reset();
            // Sent, not yet answered: the answer is read when SDL closes the connection.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = closed;
            event.xclient.format = 8;
            XSendEvent(display, closed, False, NoEventMask, &event);
            XFlush(display);
            video.reset();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "X error \\(the program goes on\\): BadWindow");
}

} // namespace
