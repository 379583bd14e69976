// A native window on the real X server (the display the tests run with; skipped without one), in a
// child process: SDL's video runs on X11 there, which no other test of this program may meet.
#include "Platform/Graphics/ArgbImage.h"
#include "Platform/Graphics/PngDecoder.h"
#include "Platform/Window/Sdl/SdlNativeWindow.h"
#include "Platform/Window/Sdl/SdlVideo.h"

#include "Platform/Window/Support/XDisplayProbe.h"
#include "Platform/Window/X11/X11DisplayOpening.h"
#include "Support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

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
int ShowAWindowOverAWhiteOne()
{
    Platform::SdlVideo video;
    Display* own = Platform::OpenX11Display(nullptr);
    if (!video.IsReady() || own == nullptr)
        return 3;
    const int screen = DefaultScreen(own);
    const Window under = XCreateSimpleWindow(own, DefaultRootWindow(own), 40, 40, 240, 140, 0,
                                             BlackPixel(own, screen), WhitePixel(own, screen));
    XSetWindowAttributes unmanaged{};
    unmanaged.override_redirect = True;
    XChangeWindowAttributes(own, under, CWOverrideRedirect, &unmanaged);
    XMapRaised(own, under);
    XSync(own, False);
    int result = 4;
    if (ScreenPixel(own, 90, 80) == WhitePixel(own, screen))
        if (auto window = Platform::SdlNativeWindow::Create({"shown", {60, 60, 100, 50}}))
        {
            window->Show(Platform::ShowCommand::Show);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->GetHandle()), &info) == SDL_TRUE)
            {
                XSync(info.info.x11.display, False);
                XSync(own, False);
                result = ScreenPixel(own, 90, 80) == BlackPixel(own, screen) ? 0 : 10;
            }
        }
    XCloseDisplay(own);
    return result;
}

// The same on an X server of its own, which the child ends before it does: what the screen shows there
// is this window's alone. Exit code 5 when no server could be started.
[[noreturn]] void ShowAWindowOverAWhiteOneOnAServerOfItsOwn()
{
    OrbTest::PrivateXServer server;
    const std::string display = server.Start();
    if (display.empty())
        std::_Exit(5);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    const int result = ShowAWindowOverAWhiteOne();
    server.Stop();
    std::_Exit(result);
}

// Exit code 0 when the window's icon property (_NET_WM_ICON, which the desktop shows in the title bar
// and the task switcher) holds the PNG's size and pixels; 10 when the window has no icon, 11 and 12 for
// another size or other pixels; 3 and 4 when the set-up failed.
[[noreturn]] void GiveAWindowAnIcon()
{
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    std::ifstream file(ORB_TEST_DATA_DIR "/Platform/Graphics/data/sheet.png", std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Platform::ArgbImage image;
    Platform::SdlVideo video;
    Display* own = Platform::OpenX11Display(nullptr);
    if (!Platform::DecodePng(png, image).ok || !video.IsReady() || own == nullptr)
        std::_Exit(3);
    auto window = Platform::SdlNativeWindow::Create({"icon", {60, 60, 100, 50}});
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->GetHandle()), &info) != SDL_TRUE)
        std::_Exit(4);
    window->SetIcon(png);
    XSync(info.info.x11.display, False);

    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(own, info.info.x11.window, XInternAtom(own, "_NET_WM_ICON", False), 0, LONG_MAX, False,
                       XA_CARDINAL, &type, &format, &count, &after, &data);
    // A property of format 32 comes as longs, one value each.
    const std::vector<unsigned long> values(reinterpret_cast<unsigned long*>(data),
                                            reinterpret_cast<unsigned long*>(data) +
                                                (format == 32 ? count : 0));
    if (data != nullptr)
        XFree(data);
    if (values.size() < 2)
        std::_Exit(10);
    if (values[0] != unsigned(image.GetWidth()) || values[1] != unsigned(image.GetHeight()) ||
        values.size() != 2 + size_t(image.GetWidth()) * size_t(image.GetHeight()))
        std::_Exit(11);
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            if (uint32_t(values[2 + size_t(y) * size_t(image.GetWidth()) + size_t(x)]) !=
                image.GetPixel(x, y))
                std::_Exit(12);
    std::_Exit(0);
}

// The first show of a window fills it black (the server lays out the window's pixels then, while the
// program draws, rather than in the first copy of a frame to the screen); until then it showed what
// lay under it. It reads the screen, so it runs on a server of its own.
TEST(SdlNativeWindowOnDisplay, AWindowShownForTheFirstTimeIsBlackBeforeAnythingIsDrawn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!PlatformTest::HasXDisplay())
        GTEST_SKIP() << "no X display here";
    EXPECT_EXIT(ShowAWindowOverAWhiteOneOnAServerOfItsOwn(), ::testing::ExitedWithCode(0), "");
}

// The icon a window is given is the one the desktop reads from the window, at its size and with its
// pixels.
TEST(SdlNativeWindowOnDisplay, AWindowGivenAnIconShowsItsPixels)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!PlatformTest::HasXDisplay())
        GTEST_SKIP() << "no X display here";
    EXPECT_EXIT(GiveAWindowAnIcon(), ::testing::ExitedWithCode(0), "");
}

} // namespace
