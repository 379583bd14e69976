/*
 * Answers desktop-wide pointer, key and cursor queries through SDL. Each first checks that SDL's
 * video subsystem runs, and otherwise gives a neutral answer: a 1024x768 work area at the origin,
 * a default point, keys up, no cursor, or failure.
 */
#include "Platform/Window/SystemInput.h"

#include "Platform/Window/Sdl/SdlDrawnCursors.h"
#include "Platform/Window/VirtualKeys.h"

#include <SDL2/SDL.h>

#include <iterator>

namespace Platform
{

WindowRect GetDesktopWorkArea()
{
    // Display 0's usable bounds, which leave out the areas the desktop reserves, such as panels.
    SDL_Rect usable{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return {0, 0, 1024, 768};
    return {usable.x, usable.y, usable.w, usable.h};
}

WindowPoint GetDesktopPointer()
{
    WindowPoint p;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

void GetVirtualKeyState(uint32_t virtualKey, bool& down, bool& toggled)
{
    // Both outputs start false. Only Caps Lock and Num Lock set toggled, and for them down stays
    // false; plain Shift, Control and Menu are down when either side is.
    down = false;
    toggled = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const SDL_Keymod mod = SDL_GetModState();
    const uint32_t buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
    switch (virtualKey)
    {
    case VirtualKey::LeftButton:
        down = buttons & SDL_BUTTON_LMASK;
        break;
    case VirtualKey::RightButton:
        down = buttons & SDL_BUTTON_RMASK;
        break;
    case VirtualKey::MiddleButton:
        down = buttons & SDL_BUTTON_MMASK;
        break;
    case VirtualKey::Shift:
        down = mod & KMOD_SHIFT;
        break;
    case VirtualKey::LeftShift:
        down = mod & KMOD_LSHIFT;
        break;
    case VirtualKey::RightShift:
        down = mod & KMOD_RSHIFT;
        break;
    case VirtualKey::Control:
        down = mod & KMOD_CTRL;
        break;
    case VirtualKey::LeftControl:
        down = mod & KMOD_LCTRL;
        break;
    case VirtualKey::RightControl:
        down = mod & KMOD_RCTRL;
        break;
    case VirtualKey::Menu:
        down = mod & KMOD_ALT;
        break;
    case VirtualKey::LeftMenu:
        down = mod & KMOD_LALT;
        break;
    case VirtualKey::RightMenu:
        down = mod & KMOD_RALT;
        break;
    case VirtualKey::LeftWin:
        down = mod & KMOD_LGUI;
        break;
    case VirtualKey::RightWin:
        down = mod & KMOD_RGUI;
        break;
    case VirtualKey::Capital:
        toggled = mod & KMOD_CAPS;
        break;
    case VirtualKey::NumLock:
        toggled = mod & KMOD_NUM;
        break;
    default:
        break;
    }
}

CursorHandle GetSystemCursor(SystemCursor kind)
{
    // Fourteen slots: kinds 0 to 11 map to SDL's system cursors in the order of ids, and 12 and 13
    // are drawn by CreateDrawnCursor. Each cursor is made on first request and kept for the
    // process; a failed creation leaves 0 and is tried again on the next call.
    static CursorHandle cursors[14] = {};
    const auto index = static_cast<size_t>(kind);
    if (index >= std::size(cursors) || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    static const SDL_SystemCursor ids[12] = {
        SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_IBEAM,     SDL_SYSTEM_CURSOR_WAIT,
        SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_SIZENWSE,
        SDL_SYSTEM_CURSOR_SIZENESW,  SDL_SYSTEM_CURSOR_SIZEWE,    SDL_SYSTEM_CURSOR_SIZENS,
        SDL_SYSTEM_CURSOR_SIZEALL,   SDL_SYSTEM_CURSOR_NO,        SDL_SYSTEM_CURSOR_HAND};
    if (cursors[index] == 0)
        cursors[index] = index < std::size(ids)
                             ? reinterpret_cast<CursorHandle>(SDL_CreateSystemCursor(ids[index]))
                             : CreateDrawnCursor(kind);
    return cursors[index];
}

int32_t ShowPointer(bool show)
{
    // Returns 0 when the pointer ends up shown and -1 when it is hidden. Without video, showing
    // counts as done and hiding as not.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return show ? 0 : -1;
    return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) == SDL_ENABLE ? 0 : -1;
}

bool MovePointer(WindowPoint screenPoint)
{
    // True only when video runs and SDL moves the pointer.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_WarpMouseGlobal(screenPoint.x, screenPoint.y) == 0;
}

} // namespace Platform
