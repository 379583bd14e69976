#include "Platform/Window/SdlWindowPresenter.h"

#include "Platform/Kernel/MemoryPrefault.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Platform
{
namespace
{

// Source over from a premultiplied pixel onto an opaque framebuffer pixel.
inline uint32_t BlendOver(uint32_t source, uint32_t target)
{
    const uint32_t alpha = source >> 24;
    if (alpha == 255)
        return source;
    if (alpha == 0)
        return target;
    const uint32_t inverse = 255 - alpha;
    auto channel = [&](int shift)
    {
        const uint32_t value =
            ((source >> shift) & 0xFF) + (((target >> shift) & 0xFF) * inverse + 127) / 255;
        return std::min<uint32_t>(value, 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Whether the eight pixels from here on are all opaque: one test for the lot (a window's picture is
// opaque nearly everywhere), which the compiler makes a few vector instructions.
inline bool EightOpaque(const uint32_t* pixels)
{
    uint32_t all = 0xFFFFFFFFu;
    for (int k = 0; k < 8; ++k)
        all &= pixels[k];
    return (all >> 24) == 255;
}

// Source over for one row: runs of opaque pixels are copied whole, transparent ones leave the
// framebuffer as it is, and only the pixels in between are blended.
void CompositeRow(const uint32_t* source, uint32_t* target, int32_t width)
{
    int32_t x = 0;
    while (x < width)
    {
        if ((source[x] >> 24) == 255)
        {
            int32_t end = x + 1;
            while (end + 8 <= width && EightOpaque(source + end))
                end += 8;
            while (end < width && (source[end] >> 24) == 255)
                ++end;
            std::memcpy(target + x, source + x, size_t(end - x) * sizeof(uint32_t));
            x = end;
            continue;
        }
        target[x] = BlendOver(source[x], target[x]);
        ++x;
    }
}

} // namespace

SdlWindowPresenter::SdlWindowPresenter(SDL_Window* window) : mWindow(window) {}

void SdlWindowPresenter::PrepareFramebufferHint()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void SdlWindowPresenter::OnExposed()
{
    if (!mPicture)
        return;
    const PixelRect whole = mPicture->GetBounds();
    Present(mPicture, std::span<const PixelRect>(&whole, 1));
}

void SdlWindowPresenter::Present(const std::shared_ptr<const ImageSurface>& picture,
                                 std::span<const PixelRect> rects)
{
    mPicture = picture;
    // Fetched every time: a resize frees the framebuffer SDL handed out before.
    SDL_Surface* framebuffer = mWindow != nullptr ? SDL_GetWindowSurface(mWindow) : nullptr;
    if (!picture || framebuffer == nullptr || rects.empty())
        return;
    // Framebuffers are 32-bit XRGB on every driver this runs on; another format is not drawn into.
    if (framebuffer->format->BytesPerPixel != 4 || framebuffer->format->Rmask != 0x00FF0000u)
        return;
    const PixelRect window{0, 0, framebuffer->w, framebuffer->h};
    std::vector<SDL_Rect> shown;
    shown.reserve(rects.size());
    if (SDL_MUSTLOCK(framebuffer))
        SDL_LockSurface(framebuffer);
    if (framebuffer->pixels != mKnownFramebuffer)
    {
        mKnownFramebuffer = framebuffer->pixels;
        PrefaultForWriting(framebuffer->pixels, size_t(framebuffer->pitch) * size_t(framebuffer->h));
    }
    picture->BeginDirectAccess();
    for (const PixelRect& rect : rects)
    {
        const PixelRect area = rect.Intersect(window).Intersect(picture->GetBounds());
        if (area.IsEmpty())
            continue;
        for (int32_t y = area.y; y < area.y + area.height; ++y)
        {
            const uint32_t* source = picture->GetPremultipliedRow(y) + area.x;
            auto* target = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(framebuffer->pixels) +
                                                       int64_t(y) * framebuffer->pitch) +
                           area.x;
            CompositeRow(source, target, area.width);
        }
        shown.push_back({area.x, area.y, area.width, area.height});
    }
    if (SDL_MUSTLOCK(framebuffer))
        SDL_UnlockSurface(framebuffer);
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(mWindow, shown.data(), int(shown.size()));
}

} // namespace Platform
