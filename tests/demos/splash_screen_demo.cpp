// Shows the splash screen as a starting program would: the image centred on the screen's work area, the
// progress bar animated from 0 to 100 over 8 seconds by the splash thread while this thread stands for
// the busy start-up, then set to 100 and closed. The image is the PNG named on the command line, else
// one drawn here. Run it under Xvfb and look:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bash -c
//     'splash_screen_demo 4 & sleep 2.5; import -window root shot.png; wait'
// usage: splash_screen_demo [seconds] [image.png]
#include "OrbFramework/System/Splash/LSplashScreen.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/TextFont.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace Orb;

namespace
{

// A 480 x 280 picture: a dark gradient, a title and a subtitle, room for the bar at the bottom.
RCPtr<LBitmap> DrawnImage()
{
    const int32_t width = 480;
    const int32_t height = 280;
    Platform::ImageSurface surface(width, height);
    {
        Platform::Canvas canvas(surface);
        for (int32_t y = 0; y < height; ++y)
        {
            const uint32_t shade = uint32_t(0x30 - 0x20 * y / height);
            canvas.FillRect({0, double(y), double(width), 1},
                            0xFF000000u | shade << 16 | shade << 8 | (shade + 0x18));
        }
        canvas.FillRect({24, 40, 6, 80}, 0xFFE0A040u);
        const Platform::TextFont title(u"Liberation Sans", 30, true, false);
        const Platform::TextFont subtitle(u"Liberation Sans", 16, false, false);
        canvas.DrawText(title, u"Tavik Rededaze", 44, 40, 0xFFFFFFFFu);
        canvas.DrawText(title, u"Program Editor", 44, 78, 0xFFFFFFFFu);
        canvas.DrawText(subtitle, u"Loading skins and string tables\u2026", 44, 140, 0xFFB0BCD0u);
    }
    const RCPtr<LBitmap> image =
        LBitmap::CreateFilledBitmap(PointT<int32_t>(width, height), RGBAColor(0, 0, 0, 1));
    const Platform::ArgbImage pixels = surface.ToArgbImage();
    Platform::ArgbImage* target = image->GetPixelImage();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            target->SetPixel(x, y, pixels.GetPixel(x, y));
    target->MarkChanged();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    RCPtr<LBitmap> image =
        argc > 2 ? RCPtr<LBitmap>(new LBitmap(WString(argv[2]), WString(argv[2]))) : DrawnImage();
    if (!image->HasPixels())
    {
        std::fprintf(stderr, "splash_screen_demo: cannot read the image %s\n", argc > 2 ? argv[2] : "");
        return 1;
    }
    LSplashScreen splash;
    splash.SetImage(image);
    if (!splash.Start())
    {
        std::fprintf(stderr, "splash_screen_demo: the splash window could not be made\n");
        return 1;
    }
    splash.AnimateProgress(0, 100, 8);
    // A demonstration, not a test: this thread waits as a busy start-up would.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    splash.SetProgress(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    splash.Stop();
    return 0;
}
