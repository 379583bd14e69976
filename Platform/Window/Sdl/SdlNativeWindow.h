// A native window over an SDL window.
#pragma once

#include "Platform/Window/NativeWindow.h"

#include <memory>
#include <string>

struct SDL_Window;
struct _XDisplay;

namespace Platform
{

class SdlWindowPresenter;

class SdlNativeWindow : public NativeWindow
{
public:
    struct Options
    {
        std::string title;
        WindowRect clientRect{100, 100, 640, 480}; // screen coordinates
        bool resizable = true;
        bool borderless = false;
        bool openGl = false;
    };

    // Nothing when SDL cannot make the window (SdlVideo::GetError tells why).
    static std::unique_ptr<SdlNativeWindow> Create(const Options& options);
    ~SdlNativeWindow() override;

    uint32_t GetId() const override { return mId; }
    WindowRect GetClientRect() const override;
    WindowRect GetFrameRect() const override;
    void SetClientRect(const WindowRect& rect) override;
    WindowRect GetWorkArea() const override;
    bool IsVisible() const override;
    void Show(ShowCommand command) override;
    void SetTitle(const std::string& utf8Title) override;
    void SetIcon(std::span<const uint8_t> png) override;
    void Raise() override;
    void SetTopMost(bool topMost) override;
    void Activate() override;
    bool IsForeground() const override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool IsPointerOverWindow(WindowPoint screenPoint) const override;
    WindowPoint GetPointerPosition() const override;
    uint32_t GetMouseButtonsDown() const override;
    uint32_t GetModifierKeysDown() const override;
    void SetCursor(CursorHandle cursor) override;
    void ShowAgain() override;
    WindowPlacement GetPlacement() const override;
    void SetPlacement(const WindowPlacement& placement) override;
    void Destroy() override;
    bool IsDestroyed() const override { return mWindow == nullptr; }
    void* GetHandle() const override { return mWindow; }

private:
    explicit SdlNativeWindow(SDL_Window* window);
    // On X11, the first time a window shows, its whole area is filled black without waiting for the
    // server: the server lays out the window's pixels on their first drawing, a cost it then pays
    // while the program draws its first frame, not in the first frame's own copy to the screen.
    void PrimeX11Storage();

    SDL_Window* mWindow;
    uint32_t mId;
    // SDL's connection to the display and the X window under it (none on other video drivers).
    _XDisplay* mX11Display = nullptr;
    unsigned long mX11Window = 0;
    bool mStoragePrimed = false;
    std::shared_ptr<SdlWindowPresenter> mPresenter;
};

} // namespace Platform
