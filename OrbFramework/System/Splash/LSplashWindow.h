// The splash screen's window as the program shows it: a borderless window of the image's size, centred
// on the work area, showing the image and, once a progress is first shown, a progress bar along its
// bottom edge (4 pixels in from the sides, 16 high, its bottom 4 pixels above the window's). Every
// call comes from the splash thread; the picture is made here and handed to the platform's window, which
// keeps it and shows it again wherever the window is uncovered.
#pragma once

#include "OrbFramework/System/Splash/LSplashScreen.h"
#include "Platform/Graphics/ImageSurface.h"
#include "Platform/Window/SplashWindow.h"

#include <cstdint>
#include <memory>

namespace Orb
{

class LSplashWindow : public ISplashWindow
{
public:
    // The colours of the picture: the window's background under the image, and the bar's.
    static constexpr uint32_t kBackground = 0xFFFFFFFF;
    static constexpr uint32_t kBarFrame = 0xFFBCBCBC;
    static constexpr uint32_t kBarTrack = 0xFFE6E6E6;
    static constexpr uint32_t kBarFill = 0xFF06B025;

    // Without a window given, the X11 one.
    explicit LSplashWindow(std::unique_ptr<Platform::SplashWindow> window = nullptr);
    ~LSplashWindow() override;

    bool Open(const LBitmap& image) override;
    void ShowProgress(int32_t position) override;
    void Close() override;
    int GetEventDescriptor() const override { return mWindow->GetEventDescriptor(); }
    void ServeEvents() override { mWindow->ServeEvents(); }
    // The platform window's handle (the X window's id); null when not open.
    void* GetHandle() const { return mWindow->GetHandle(); }

    // Where a window of the size goes on the work area: centred, hanging over both sides evenly when it
    // is larger.
    static Platform::WindowRect CentreOn(const Platform::WindowRect& workArea, int32_t width, int32_t height);
    // The bar's rectangle in a window of the size (clipped to the window when drawn).
    static Platform::PixelRect GetBarRect(int32_t width, int32_t height);

    // What the window shows now; null before Open.
    std::shared_ptr<const Platform::ImageSurface> GetPicture() const { return mPicture; }

private:
    void DrawBar(int32_t position);

    std::unique_ptr<Platform::SplashWindow> mWindow;
    std::shared_ptr<Platform::ImageSurface> mPicture;
    bool mOpen = false;
};

} // namespace Orb
