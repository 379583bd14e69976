// The program's splash window on a real X server (a private Xvfb of the test's own, so that no other
// test's window covers the splash; skipped without Xvfb): made, painted and served on the splash thread
// over a display connection of its own, drawn again wherever it is uncovered, and safe while the UI
// thread starts SDL video and makes, shows and presents its main window at the same time, round after
// round.
#include "Support/BoundedWait.h"
#include "Support/PrivateXServer.h"

#include "OrbFramework/System/Splash/LSplashScreen.h"
#include "OrbFramework/System/Splash/LSplashWindow.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "Platform/Graphics/ImageSurface.h"
#include "Platform/Window/Sdl/SdlNativeWindow.h"
#include "Platform/Window/Sdl/SdlVideo.h"
#include "Platform/Window/SdlWindowPresenter.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// Xlib's macros that collide with the test framework's names.
#undef Bool
#undef None

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OrbTest
{
namespace
{

using namespace Orb;

constexpr int32_t kImageWidth = 200;
constexpr int32_t kImageHeight = 120;
constexpr uint32_t kImageColor = 0x336699;
constexpr uint32_t kCoverColor = 0x000000;
constexpr int kRounds = 12;

// The test's own view of the screen, over a connection of its own.
class Screen
{
public:
    Screen() : mDisplay(XOpenDisplay(nullptr)) {}
    ~Screen()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    bool IsOpen() const { return mDisplay != nullptr; }

    // The colour the screen shows at the point (what a person sees there), 0xRRGGBB.
    uint32_t PixelAt(int x, int y)
    {
        XImage* image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0xFFFFFFFF;
        const uint32_t pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // Where the window's top-left corner is on the screen.
    void Origin(unsigned long window, int& x, int& y)
    {
        ::Window child = 0;
        XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child);
    }
    // A plain window of one colour over the rectangle, placed without the window manager.
    unsigned long Cover(int x, int y, int width, int height)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = kCoverColor;
        const ::Window window = XCreateWindow(mDisplay, DefaultRootWindow(mDisplay), x, y, unsigned(width),
                                              unsigned(height), 0, CopyFromParent, InputOutput,
                                              CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(mDisplay, window);
        XSync(mDisplay, False);
        return window;
    }
    // The work areas a window manager gives, one per desktop, and the current desktop; nothing given:
    // both properties removed.
    void SetWorkAreas(const std::vector<long>& areas, long currentDesktop)
    {
        const ::Window root = DefaultRootWindow(mDisplay);
        const Atom workArea = XInternAtom(mDisplay, "_NET_WORKAREA", False);
        const Atom desktop = XInternAtom(mDisplay, "_NET_CURRENT_DESKTOP", False);
        if (areas.empty())
        {
            XDeleteProperty(mDisplay, root, workArea);
            XDeleteProperty(mDisplay, root, desktop);
        }
        else
        {
            XChangeProperty(mDisplay, root, workArea, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(areas.data()), int(areas.size()));
            XChangeProperty(mDisplay, root, desktop, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&currentDesktop), 1);
        }
        XSync(mDisplay, False);
    }
    void Uncover(unsigned long window)
    {
        XDestroyWindow(mDisplay, window);
        XSync(mDisplay, False);
    }

private:
    Display* mDisplay;
};

class SplashOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Keep("DISPLAY");
        Keep("SDL_VIDEODRIVER");
        Keep("WAYLAND_DISPLAY");
        const std::string display = mServer.Start();
        if (display.empty())
            GTEST_SKIP() << "no Xvfb here";
        // The program's windows on the private X server, as on a desktop.
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        screen = std::make_unique<Screen>();
        ASSERT_TRUE(screen->IsOpen()) << "no connection to the private X server " << display;
    }
    void TearDown() override
    {
        screen.reset();
        for (const auto& [name, value] : mKept)
        {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // A splash screen over the program's own window, started with the test image; the window's
    // top-left corner on the screen.
    struct Started
    {
        std::unique_ptr<LSplashScreen> splash;
        LSplashWindow* window = nullptr;
        int x = 0;
        int y = 0;
    };
    Started StartSplash()
    {
        Started started;
        auto window = std::make_unique<LSplashWindow>();
        started.window = window.get();
        started.splash = std::make_unique<LSplashScreen>(std::move(window));
        started.splash->SetImage(LBitmap::CreateFilledBitmap(PointT<int32_t>(kImageWidth, kImageHeight),
                                                             RGBAColor(0.2f, 0.4f, 0.6f, 1)));
        if (!started.splash->Start())
            return started;
        // Start has waited for the window: its handle is the thread's to give from then on.
        screen->Origin(reinterpret_cast<uintptr_t>(started.window->GetHandle()), started.x, started.y);
        return started;
    }
    // Waits until the screen shows the colour at the point of the splash window.
    ::testing::AssertionResult Shows(const Started& started, int x, int y, uint32_t color, const char* step)
    {
        return WaitedUntil([&] { return screen->PixelAt(started.x + x, started.y + y) == color; }, step);
    }

    std::unique_ptr<Screen> screen;

private:
    void Keep(const char* name)
    {
        const char* value = std::getenv(name);
        mKept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    PrivateXServer mServer;
    std::vector<std::pair<std::string, std::optional<std::string>>> mKept;
};

// The splash is centred on the work area of the current desktop that the window manager gives, else on
// the whole screen.
TEST_F(SplashOnDisplay, OpensCentredOnTheWindowManagersWorkArea)
{
    const struct
    {
        const char* what;
        std::vector<long> areas;
        long currentDesktop;
        int x, y;
    } cases[] = {
        {"no work area given", {}, 0, (1280 - kImageWidth) / 2, (1024 - kImageHeight) / 2},
        {"a panel on the left and one on top", {100, 50, 1000, 700}, 0, 500, 340},
        {"the second of two desktops", {0, 0, 1280, 1024, 0, 30, 1280, 994}, 1, 540, 467},
        {"a current desktop without its area", {100, 50, 1000, 700}, 3, 540, 452},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        screen->SetWorkAreas(c.areas, c.currentDesktop);
        Started started = StartSplash();
        ASSERT_TRUE(started.splash->IsRunning());
        EXPECT_EQ(started.x, c.x);
        EXPECT_EQ(started.y, c.y);
        started.splash->Stop();
    }
}

TEST_F(SplashOnDisplay, TheSplashIsDrawnAgainWhereverItIsUncovered)
{
    Started started = StartSplash();
    ASSERT_TRUE(started.splash->IsRunning());
    ASSERT_NE(started.window->GetHandle(), nullptr);
    // Centred on the work area of the 1280 x 1024 screen (no window manager: the whole screen).
    EXPECT_EQ(started.x, (1280 - kImageWidth) / 2);
    EXPECT_EQ(started.y, (1024 - kImageHeight) / 2);
    const int middleX = kImageWidth / 2, middleY = kImageHeight / 2;
    ASSERT_TRUE(Shows(started, middleX, middleY, kImageColor, "image on the splash window"));

    // The progress settles (the animation is over), then the splash is covered and uncovered twice:
    // whole, then its left half.
    started.splash->SetProgress(100);
    const int barX = kImageWidth - 6, barY = kImageHeight - 12;
    ASSERT_TRUE(Shows(started, barX, barY, LSplashWindow::kBarFill & 0xFFFFFF, "full bar on the splash"));
    for (const int coverWidth : {kImageWidth, kImageWidth / 2 + 10})
    {
        SCOPED_TRACE(coverWidth);
        const unsigned long cover = screen->Cover(started.x, started.y, coverWidth, kImageHeight);
        ASSERT_TRUE(Shows(started, middleX, middleY, kCoverColor, "cover over the splash"));
        screen->Uncover(cover);
        EXPECT_TRUE(Shows(started, middleX, middleY, kImageColor, "image again where the cover was"));
        EXPECT_TRUE(Shows(started, 2, 2, kImageColor, "image again at the splash's corner"));
        if (coverWidth == kImageWidth)
        {
            EXPECT_TRUE(Shows(started, barX, barY, LSplashWindow::kBarFill & 0xFFFFFF, "full bar again"));
        }
    }
    started.splash->Stop();
}

// The splash thread makes, paints and serves its window while the UI thread starts SDL video, makes,
// shows and presents a main window over the splash and ends it all again, round after round; each
// round the splash, uncovered, shows its picture and its bar once more.
TEST_F(SplashOnDisplay, TheSplashAndTheMainWindowRunAtOnceRoundAfterRound)
{
    for (int round = 1; round <= kRounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        Started started = StartSplash();
        ASSERT_TRUE(started.splash->IsRunning());
        started.splash->AnimateProgress(0, 100, 1);
        {
            Platform::SdlVideo video;
            ASSERT_TRUE(video.IsReady()) << Platform::SdlVideo::GetError();
            Platform::SdlNativeWindow::Options options;
            options.title = "main";
            options.clientRect = {0, 0, 1200, 750};
            auto main = Platform::SdlNativeWindow::Create(options);
            ASSERT_NE(main, nullptr) << Platform::SdlVideo::GetError();
            main->Show(Platform::ShowCommand::Show);
            Platform::SdlWindowPresenter presenter(static_cast<SDL_Window*>(main->GetHandle()));
            auto frame = std::make_shared<Platform::ImageSurface>(1200, 750);
            frame->FillPixels(frame->GetBounds(), 0xFF808080);
            // Frames and progress at once: both threads talk to the X server throughout.
            for (int32_t position = 0; position <= 100; position += 5)
            {
                started.splash->SetProgress(position);
                frame->FillPixels({0, 0, 12 * position, 20}, 0xFF20A020);
                const Platform::PixelRect whole = frame->GetBounds();
                presenter.Present(frame, std::span<const Platform::PixelRect>(&whole, 1));
                SDL_PumpEvents();
            }
            main->Destroy();
        }
        EXPECT_TRUE(Shows(started, kImageWidth / 2, kImageHeight / 2, kImageColor,
                          "splash image once the main window is gone"));
        EXPECT_TRUE(Shows(started, kImageWidth - 6, kImageHeight - 12, LSplashWindow::kBarFill & 0xFFFFFF,
                          "full bar once the main window is gone"));
        started.splash->Stop();
        if (HasFatalFailure() || HasNonfatalFailure())
            break;
    }
}

} // namespace
} // namespace OrbTest
