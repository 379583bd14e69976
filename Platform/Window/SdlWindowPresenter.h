// Presents a renderer's picture in an SDL window through the window's own framebuffer (no GPU), so
// that only the dirty rectangles are copied and shown. The framebuffer is fetched for every
// presentation (SDL makes it again after a resize), and the last picture is kept, so an expose shows
// it again without repainting.
#pragma once

#include "Platform/Graphics/SurfacePresenter.h"

struct SDL_Window;
struct SDL_Surface;

namespace Platform
{

class SdlWindowPresenter : public SurfacePresenter
{
public:
    explicit SdlWindowPresenter(SDL_Window* window);

    // Turns SDL's accelerated framebuffer off; must run before the first window surface is made.
    static void PrepareFramebufferHint();

    void Present(const std::shared_ptr<const ImageSurface>& picture,
                 std::span<const PixelRect> rects) override;

    // Shows the kept picture again over the whole window.
    void OnExposed();

private:
    SDL_Window* mWindow;
    std::shared_ptr<const ImageSurface> mPicture;
    // The pixels of the framebuffer last drawn into: a new one (the first, or one made after a resize)
    // is about to be written whole, so its memory is brought in at once.
    const void* mKnownFramebuffer = nullptr;
};

} // namespace Platform
