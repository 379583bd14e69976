#include "Platform/Window/Sdl/SdlVideo.h"
#include "Platform/Window/SdlWindowPresenter.h"
#include "Platform/Window/SplashWindow.h"

#include <SDL.h>

#include <string>

namespace Platform
{
namespace
{

// Sets a hint for the lifetime of the scope and puts the previous value back.
class ScopedHint
{
public:
    ScopedHint(const char* name, const char* value) : mName(name)
    {
        const char* previous = SDL_GetHint(name);
        mHadPrevious = previous != nullptr;
        if (mHadPrevious)
            mPrevious = previous;
        SDL_SetHint(name, value);
    }
    ~ScopedHint() { SDL_SetHint(mName, mHadPrevious ? mPrevious.c_str() : nullptr); }
    ScopedHint(const ScopedHint&) = delete;
    ScopedHint& operator=(const ScopedHint&) = delete;

private:
    const char* mName;
    std::string mPrevious;
    bool mHadPrevious = false;
};

class SdlSplashWindow : public SplashWindow
{
public:
    ~SdlSplashWindow() override { Close(); }

    WindowRect GetWorkArea() const override
    {
        SDL_Rect usable{0, 0, 0, 0};
        if (!mVideo.IsReady() || SDL_GetDisplayUsableBounds(0, &usable) != 0)
            return {0, 0, 1024, 768};
        return {usable.x, usable.y, usable.w, usable.h};
    }

    bool Open(const WindowRect& rect) override
    {
        if (!mVideo.IsReady() || mWindow != nullptr || rect.IsEmpty())
            return false;
        {
            // The window manager places a splash window where it is asked, without a frame, and the
            // window does not take the focus from the program's other windows. The hints are read
            // while the window is made; the thread that starts the splash waits meanwhile.
            ScopedHint type(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_SPLASH");
            ScopedHint noActivation(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
            mWindow = SDL_CreateWindow("", rect.x, rect.y, rect.width, rect.height,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
            if (mWindow == nullptr)
                return false;
            SDL_ShowWindow(mWindow);
        }
        mPresenter = std::make_unique<SdlWindowPresenter>(mWindow);
        return true;
    }

    void Show(const std::shared_ptr<const ImageSurface>& picture) override
    {
        if (!mPresenter || !picture)
            return;
        const PixelRect whole = picture->GetBounds();
        mPresenter->Present(picture, std::span<const PixelRect>(&whole, 1));
    }

    void Close() override
    {
        mPresenter.reset();
        if (mWindow != nullptr)
            SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }

    void* GetHandle() const override { return mWindow; }

private:
    SdlVideo mVideo;
    SDL_Window* mWindow = nullptr;
    std::unique_ptr<SdlWindowPresenter> mPresenter;
};

} // namespace

std::unique_ptr<SplashWindow> CreateSdlSplashWindow()
{
    return std::make_unique<SdlSplashWindow>();
}

} // namespace Platform
