#include "Platform/Window/Sdl/SdlImageCursor.h"

#include "Platform/Graphics/ArgbImage.h"
#include "Platform/Graphics/PngDecoder.h"

#include <SDL.h>

namespace Platform
{

CursorHandle CreateImageCursor(std::span<const uint8_t> png, int32_t hotX, int32_t hotY)
{
    ArgbImage image;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !DecodePng(png, image).ok || image.IsEmpty())
        return 0;
    // Straight ARGB in native 32-bit words, as SDL's ARGB8888 reads them; SDL copies the pixels.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.GetPixels(), image.GetWidth(), image.GetHeight(), 32,
                                           image.GetStride(), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return 0;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return reinterpret_cast<CursorHandle>(cursor);
}

} // namespace Platform
