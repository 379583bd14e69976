// A window that is an image in memory: presented rectangles are composited onto it as onto a real
// window's framebuffer, and each presentation is recorded, so tests see what a window would show.
#pragma once

#include "Platform/Graphics/SurfacePresenter.h"

#include <vector>

namespace Platform
{

class MemoryPresenter : public SurfacePresenter
{
public:
    // The window starts opaque black, as a new window's framebuffer does.
    MemoryPresenter(int32_t width, int32_t height);

    void Present(const std::shared_ptr<const ImageSurface>& picture,
                 std::span<const PixelRect> rects) override;

    // Shows the kept picture again over the whole window, as an expose does.
    void Expose();
    // A new window size: the framebuffer is made again, black.
    void Resize(int32_t width, int32_t height);

    const ImageSurface& GetWindowImage() const { return *mWindow; }
    // Every rectangle presented, in the order composited.
    const std::vector<PixelRect>& GetPresentedRects() const { return mPresented; }
    int32_t GetPresentCount() const { return mPresentCount; }
    void ForgetPresentations();

private:
    std::unique_ptr<ImageSurface> mWindow;
    std::shared_ptr<const ImageSurface> mPicture;
    std::vector<PixelRect> mPresented;
    int32_t mPresentCount = 0;
};

} // namespace Platform
