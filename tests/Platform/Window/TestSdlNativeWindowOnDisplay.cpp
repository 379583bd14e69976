// A native window on the real X server (the display the tests run with; skipped without one), in a
// child process: SDL's video runs on X11 there, which no other test of this program may meet.
#include "Platform/Window/Sdl/SdlNativeWindow.h"
#include "Platform/Window/Sdl/SdlVideo.h"

#include "Platform/Window/Support/XDisplayProbe.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace
{

// What the screen shows at a point, as Xlib reads it; ~0 when it cannot be read.
unsigned long ScreenPixel(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// Exit code 0 when the window, shown over a white one, is black before anything is drawn in it; 10
// when it shows what lies under it; 3 and 4 when the set-up failed.
[[noreturn]] void ShowAWindowOverAWhiteOne()
{
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    Platform::SdlVideo video;
    Display* own = XOpenDisplay(nullptr);
    if (!video.IsReady() || own == nullptr)
        std::_Exit(3);
    const int screen = DefaultScreen(own);
    const Window under = XCreateSimpleWindow(own, DefaultRootWindow(own), 40, 40, 240, 140, 0,
                                             BlackPixel(own, screen), WhitePixel(own, screen));
    XSetWindowAttributes unmanaged{};
    unmanaged.override_redirect = True;
    XChangeWindowAttributes(own, under, CWOverrideRedirect, &unmanaged);
    XMapRaised(own, under);
    XSync(own, False);
    if (ScreenPixel(own, 90, 80) != WhitePixel(own, screen))
        std::_Exit(4);

    auto window = Platform::SdlNativeWindow::Create({"shown", {60, 60, 100, 50}});
    if (!window)
        std::_Exit(4);
    window->Show(Platform::ShowCommand::Show);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->GetHandle()), &info) != SDL_TRUE)
        std::_Exit(4);
    XSync(info.info.x11.display, False);
    XSync(own, False);
    const unsigned long shown = ScreenPixel(own, 90, 80);
    std::_Exit(shown == BlackPixel(own, screen) ? 0 : 10);
}

// The first show of a window fills it black (the server lays out the window's pixels then, while the
// program draws, rather than in the first copy of a frame to the screen); until then it showed what
// lay under it.
TEST(SdlNativeWindowOnDisplay, AWindowShownForTheFirstTimeIsBlackBeforeAnythingIsDrawn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!PlatformTest::HasXDisplay())
        GTEST_SKIP() << "no X display here";
    EXPECT_EXIT(ShowAWindowOverAWhiteOne(), ::testing::ExitedWithCode(0), "");
}

} // namespace
