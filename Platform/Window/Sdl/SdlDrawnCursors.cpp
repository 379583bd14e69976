#include "Platform/Window/Sdl/SdlDrawnCursors.h"

#include <SDL2/SDL.h>

#include <vector>

namespace Platform
{

namespace
{

// A vertical arrow, its hot spot at the tip.
constexpr std::string_view kUpArrow[] = {
    "     .     ", //
    "    .X.    ", //
    "   .XXX.   ", //
    "  .XXXXX.  ", //
    " .XXXXXXX. ", //
    ".XXXXXXXXX.", //
    "....XXX....", //
    "   .XXX.   ", //
    "   .XXX.   ", //
    "   .XXX.   ", //
    "   .XXX.   ", //
    "   .XXX.   ", //
    "   .XXX.   ", //
    "   .XXX.   ", //
    "   .XXX.   ", //
    "   .XXX.   ", //
    "   .....   ", //
};

// The plain arrow with a question mark beside it, its hot spot at the arrow's tip.
constexpr std::string_view kHelp[] = {
    "X                   ", //
    "XX           .....  ", //
    "X.X         .XXXXX. ", //
    "X..X       .XX...XX.", //
    "X...X      .XX. .XX.", //
    "X....X      .. .XX. ", //
    "X.....X       .XX.  ", //
    "X......X      .XX.  ", //
    "X.......X     .XX.  ", //
    "X........X     ..   ", //
    "X.....XXXXX   .XX.  ", //
    "X..X..X       .XX.  ", //
    "X.X X..X       ..   ", //
    "XX  X..X            ", //
    "X    X..X           ", //
    "     X..X           ", //
    "      XX            ", //
};

} // namespace

CursorPicture GetDrawnCursorPicture(SystemCursor kind)
{
    switch (kind)
    {
    case SystemCursor::UpArrow:
        return {kUpArrow, 5, 0};
    case SystemCursor::Help:
        return {kHelp, 0, 0};
    default:
        return {};
    }
}

CursorHandle CreateDrawnCursor(SystemCursor kind)
{
    const CursorPicture picture = GetDrawnCursorPicture(kind);
    if (picture.rows.empty())
        return 0;
    // SDL's black-and-white cursors: one bit per pixel in rows of whole bytes, data 1 for black and
    // mask 1 for every pixel that shows.
    const int32_t width = static_cast<int32_t>(picture.rows[0].size() + 7) / 8 * 8;
    const int32_t height = static_cast<int32_t>(picture.rows.size());
    const size_t rowBytes = static_cast<size_t>(width / 8);
    std::vector<uint8_t> data(rowBytes * static_cast<size_t>(height), 0);
    std::vector<uint8_t> mask(data.size(), 0);
    for (size_t y = 0; y < picture.rows.size(); ++y)
        for (size_t x = 0; x < picture.rows[y].size(); ++x)
        {
            const char pixel = picture.rows[y][x];
            const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
            if (pixel == 'X')
                data[y * rowBytes + x / 8] |= bit;
            if (pixel == 'X' || pixel == '.')
                mask[y * rowBytes + x / 8] |= bit;
        }
    return reinterpret_cast<CursorHandle>(
        SDL_CreateCursor(data.data(), mask.data(), width, height, picture.hotX, picture.hotY));
}

} // namespace Platform
