/*
 * Shows a splash image in a platform splash window and draws a progress bar into the picture it
 * shows. Open copies the bitmap pixel by pixel into an ArgbImage, draws it over the background
 * colour on a surface of the same size, opens the window centred on the work area and hands it
 * that surface. ShowProgress redraws the bar into the same surface and hands it over again. mOpen
 * gates ShowProgress and Close, so a second Close does nothing and the destructor can always call
 * it.
 */
#include "OrbFramework/System/Splash/LSplashWindow.h"

#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "Platform/Graphics/ArgbImage.h"
#include "Platform/Graphics/Canvas.h"

#include <algorithm>
#include <utility>

namespace Orb
{

LSplashWindow::LSplashWindow(std::unique_ptr<Platform::SplashWindow> window) : mWindow(std::move(window))
{
    // With no window passed in, the X11 one is created here, so mWindow is never null afterwards.
    if (!mWindow)
        mWindow = Platform::CreateX11SplashWindow();
}

LSplashWindow::~LSplashWindow()
{
    Close();
}

Platform::WindowRect LSplashWindow::CentreOn(const Platform::WindowRect& workArea, int32_t width,
                                             int32_t height)
{
    // Halved as signed 64-bit values: an image larger than the work area is centred over it too, and
    // no sum overflows.
    auto centre = [](int64_t start, int64_t length, int64_t size)
    { return int32_t(std::clamp<int64_t>((2 * start + length - size) / 2, INT32_MIN, INT32_MAX)); };
    // For a work area at x 0 and 1920 wide, a 400-wide image gives (0 + 1920 - 400) / 2 = 760; a
    // 2000-wide one gives -40, hanging 40 pixels over each side.
    return {centre(workArea.x, workArea.width, width), centre(workArea.y, workArea.height, height), width,
            height};
}

Platform::PixelRect LSplashWindow::GetBarRect(int32_t width, int32_t height)
{
    // For a 300 by 200 window this gives {4, 180, 292, 16}, whose bottom edge at 196 is 4 pixels
    // above the window's.
    return {4, height - 20, width - 8, 16};
}

bool LSplashWindow::Open(const LBitmap& image)
{
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // Opening again while open fails, and so does an image with no pixels.
    if (mOpen || width <= 0 || height <= 0)
        return false;
    Platform::ArgbImage pixels(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels.SetPixel(x, y, image.GetPixelARGB(x, y));
    const std::shared_ptr<Platform::ImageSurface> source =
        Platform::ImageSurface::FromStraightPixels(pixels.GetPixels(), width, height, width);
    mPicture = std::make_shared<Platform::ImageSurface>(width, height);
    {
        Platform::Canvas canvas(*mPicture);
        // The background is laid down first, so it shows wherever the image is drawn over it.
        canvas.Clear(kBackground);
        canvas.DrawImage(*source, source->GetBounds(), 0, 0);
    }
    if (!mWindow->Open(CentreOn(mWindow->GetWorkArea(), width, height)))
    {
        // Whatever the attempt opened (a display connection) is let go on this thread, too.
        mWindow->Close();
        // After a failed Open, GetPicture returns null again.
        mPicture = nullptr;
        return false;
    }
    mOpen = true;
    mWindow->Show(mPicture);
    return true;
}

void LSplashWindow::DrawBar(int32_t position)
{
    const Platform::PixelRect bar = GetBarRect(mPicture->GetWidth(), mPicture->GetHeight());
    if (bar.IsEmpty())
        return;
    mPicture->FillPixels(bar, kBarFrame);
    const Platform::PixelRect track{bar.x + 1, bar.y + 1, bar.width - 2, bar.height - 2};
    mPicture->FillPixels(track, kBarTrack);
    // With a track 290 wide, position 50 fills 290 * 50 / 100 = 145 pixels, and 150 is clamped to
    // 100 and fills all 290; a negative track width fills nothing.
    const int32_t filled = int32_t(int64_t(std::max(track.width, 0)) * std::clamp(position, 0, 100) / 100);
    mPicture->FillPixels({track.x, track.y, filled, track.height}, kBarFill);
}

void LSplashWindow::ShowProgress(int32_t position)
{
    if (!mOpen)
        return;
    DrawBar(position);
    mWindow->Show(mPicture);
}

void LSplashWindow::Close()
{
    if (!mOpen)
        return;
    // The flag is cleared before the platform close, so a repeated call returns at once.
    mOpen = false;
    mWindow->Close();
}

} // namespace Orb
