/*
 * Decodes the PNG into an ArgbImage, wraps its pixels in an SDL surface that only borrows them,
 * gives that surface to the window as its icon and frees the surface before the image goes out of
 * scope.
 */
#include "Platform/Window/Sdl/SdlWindowIcon.h"

#include "Platform/Graphics/ArgbImage.h"
#include "Platform/Graphics/PngDecoder.h"

#include <SDL.h>

namespace Platform
{

bool SetSdlWindowIcon(void* sdlWindow, std::span<const uint8_t> png)
{
    ArgbImage image;
    // The null window is tested first, so it returns false before any decoding; an image that
    // decodes to nothing is refused as well.
    if (sdlWindow == nullptr || !DecodePng(png, image).ok || image.IsEmpty())
        return false;
    // Straight ARGB in native 32-bit words, as SDL's ARGB8888 reads them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.GetPixels(), image.GetWidth(), image.GetHeight(), 32,
                                           image.GetStride(), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return false;
    SDL_SetWindowIcon(static_cast<SDL_Window*>(sdlWindow), surface);
    // Freed here, while image still owns the pixels the surface points at.
    SDL_FreeSurface(surface);
    return true;
}

} // namespace Platform
