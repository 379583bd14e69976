// The splash screen's window: where it opens on the work area, the image on the window's background,
// the progress bar drawn into the picture once a progress is shown, and a window that cannot be made.
#include "OrbFramework/System/Splash/Support/FakeSplashWindow.h"

#include "OrbFramework/System/Splash/LSplashWindow.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using Platform::WindowRect;

constexpr uint32_t kImageColor = 0xFF336699;

RCPtr<LBitmap> Image(int32_t width, int32_t height, float alpha = 1.0f)
{
    return LBitmap::CreateFilledBitmap(PointT<int32_t>(width, height), RGBAColor(0.2f, 0.4f, 0.6f, alpha));
}

struct Splash
{
    Splash()
    {
        auto owned = std::make_unique<FakeSplashWindow>();
        platform = owned.get();
        window = std::make_unique<LSplashWindow>(std::move(owned));
    }
    FakeSplashWindow* platform;
    std::unique_ptr<LSplashWindow> window;
};

TEST(SplashWindow, OpensCentredOnTheWorkArea)
{
    const struct
    {
        WindowRect workArea;
        int32_t width, height;
        WindowRect expected;
    } cases[] = {
        {{0, 0, 1280, 1024}, 400, 300, {440, 362, 400, 300}},
        // A work area below a panel on the left and top; odd sums round down.
        {{100, 50, 1000, 700}, 301, 201, {449, 299, 301, 201}},
        // An image larger than the work area hangs over both sides evenly (not far off the screen).
        {{0, 0, 800, 600}, 1000, 700, {-100, -50, 1000, 700}},
        // A work area on a screen left of and above the main one.
        {{-1920, -200, 1920, 1080}, 500, 400, {-1210, 140, 500, 400}},
    };
    for (const auto& c : cases)
    {
        Splash splash;
        splash.platform->workArea = c.workArea;
        ASSERT_TRUE(splash.window->Open(*Image(c.width, c.height)));
        EXPECT_EQ(splash.platform->openedAt, c.expected) << c.width << "x" << c.height;
    }
}

TEST(SplashWindow, ShowsTheImageThenTheProgressBarAlongItsBottom)
{
    Splash splash;
    ASSERT_TRUE(splash.window->Open(*Image(100, 60)));
    ASSERT_EQ(splash.platform->ShownCount(), 1u);
    // No bar until a progress is shown: the image alone, where the bar will be too.
    const Platform::ArgbImage first = splash.platform->Last();
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 59}, {50, 48}})
        EXPECT_EQ(first.GetPixel(x, y), kImageColor) << x << "," << y;

    // The bar: x 4..95, y 40..55, a frame around a track 90 pixels wide, filled from the left.
    const struct
    {
        int32_t position;
        int32_t lastFilled; // column of the last filled track pixel, 4 for none
    } cases[] = {{0, 4}, {50, 49}, {100, 94}, {150, 94}, {-5, 4}, {1, 4}, {2, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        splash.window->ShowProgress(c.position);
        const Platform::ArgbImage shown = splash.platform->Last();
        EXPECT_EQ(shown.GetPixel(4, 40), LSplashWindow::kBarFrame);
        EXPECT_EQ(shown.GetPixel(95, 55), LSplashWindow::kBarFrame);
        EXPECT_EQ(shown.GetPixel(3, 47), kImageColor);
        EXPECT_EQ(shown.GetPixel(96, 47), kImageColor);
        EXPECT_EQ(shown.GetPixel(50, 39), kImageColor);
        EXPECT_EQ(shown.GetPixel(50, 56), kImageColor);
        if (c.lastFilled > 4)
        {
            EXPECT_EQ(shown.GetPixel(c.lastFilled, 47), LSplashWindow::kBarFill);
        }
        if (c.lastFilled < 94)
        {
            EXPECT_EQ(shown.GetPixel(c.lastFilled + 1, 47), LSplashWindow::kBarTrack);
        }
    }
    EXPECT_EQ(splash.platform->ShownCount(), 1u + std::size(cases));
}

TEST(SplashWindow, ATransparentImageShowsTheWindowBackground)
{
    Splash splash;
    ASSERT_TRUE(splash.window->Open(*Image(20, 10, 0.0f)));
    EXPECT_EQ(splash.platform->Last().GetPixel(10, 5), LSplashWindow::kBackground);
}

TEST(SplashWindow, AWindowThatCannotBeMadeShowsNothing)
{
    Splash splash;
    splash.platform->opens = false;
    EXPECT_FALSE(splash.window->Open(*Image(40, 30)));
    splash.window->ShowProgress(50);
    splash.window->Close();
    EXPECT_EQ(splash.platform->ShownCount(), 0u);
    // What the attempt opened (the display connection) is let go at once, on the thread that tried.
    EXPECT_EQ(splash.platform->closedOn, std::this_thread::get_id());
}

} // namespace
} // namespace OrbTest
