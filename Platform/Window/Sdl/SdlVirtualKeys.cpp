/*
 * Translates SDL keys, mouse buttons and modifiers into the program's virtual-key codes and its
 * button and modifier bits. VirtualKeyFromSdl first tries letters and digits by keycode, then
 * function and keypad keys by scancode. Next it tries letters and digits by scancode position, for
 * layouts whose keycodes are not Latin, and last the table of remaining scancodes. A key matched
 * early never reaches the later tests. The two mask functions test each SDL bit they know, set the
 * matching bit and ignore the rest.
 */
#include "Platform/Window/Sdl/SdlVirtualKeys.h"

#include "Platform/Window/VirtualKeys.h"

#include <SDL2/SDL_mouse.h>

namespace Platform
{

namespace
{
// One row of the lookup for keys that none of the range tests covers.
struct ScancodeKey
{
    SDL_Scancode scancode;
    uint32_t virtualKey;
};

// Searched in order; the first match wins. Several scancodes share a key: both Ctrl keys give
// Control, both Shift keys Shift, both Alt keys Menu, and keypad Enter gives Return, while the GUI
// keys keep their sides. Backslash and the non-US hash key both give Oem5.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, VirtualKey::Return},
    {SDL_SCANCODE_ESCAPE, VirtualKey::Escape},
    {SDL_SCANCODE_BACKSPACE, VirtualKey::Back},
    {SDL_SCANCODE_TAB, VirtualKey::Tab},
    {SDL_SCANCODE_SPACE, VirtualKey::Space},
    {SDL_SCANCODE_MINUS, VirtualKey::OemMinus},
    {SDL_SCANCODE_EQUALS, VirtualKey::OemPlus},
    {SDL_SCANCODE_LEFTBRACKET, VirtualKey::Oem4},
    {SDL_SCANCODE_RIGHTBRACKET, VirtualKey::Oem6},
    {SDL_SCANCODE_BACKSLASH, VirtualKey::Oem5},
    {SDL_SCANCODE_NONUSHASH, VirtualKey::Oem5},
    {SDL_SCANCODE_SEMICOLON, VirtualKey::Oem1},
    {SDL_SCANCODE_APOSTROPHE, VirtualKey::Oem7},
    {SDL_SCANCODE_GRAVE, VirtualKey::Oem3},
    {SDL_SCANCODE_COMMA, VirtualKey::OemComma},
    {SDL_SCANCODE_PERIOD, VirtualKey::OemPeriod},
    {SDL_SCANCODE_SLASH, VirtualKey::Oem2},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_CAPSLOCK, VirtualKey::Capital},
    {SDL_SCANCODE_PRINTSCREEN, VirtualKey::Snapshot},
    {SDL_SCANCODE_SCROLLLOCK, VirtualKey::Scroll},
    {SDL_SCANCODE_PAUSE, VirtualKey::Pause},
    {SDL_SCANCODE_INSERT, VirtualKey::Insert},
    {SDL_SCANCODE_HOME, VirtualKey::Home},
    {SDL_SCANCODE_PAGEUP, VirtualKey::Prior},
    {SDL_SCANCODE_DELETE, VirtualKey::Delete},
    {SDL_SCANCODE_END, VirtualKey::End},
    {SDL_SCANCODE_PAGEDOWN, VirtualKey::Next},
    {SDL_SCANCODE_RIGHT, VirtualKey::Right},
    {SDL_SCANCODE_LEFT, VirtualKey::Left},
    {SDL_SCANCODE_DOWN, VirtualKey::Down},
    {SDL_SCANCODE_UP, VirtualKey::Up},
    {SDL_SCANCODE_NUMLOCKCLEAR, VirtualKey::NumLock},
    {SDL_SCANCODE_KP_DIVIDE, VirtualKey::Divide},
    {SDL_SCANCODE_KP_MULTIPLY, VirtualKey::Multiply},
    {SDL_SCANCODE_KP_MINUS, VirtualKey::Subtract},
    {SDL_SCANCODE_KP_PLUS, VirtualKey::Add},
    {SDL_SCANCODE_KP_ENTER, VirtualKey::Return},
    {SDL_SCANCODE_KP_0, VirtualKey::Numpad0},
    {SDL_SCANCODE_KP_PERIOD, VirtualKey::Decimal},
    {SDL_SCANCODE_KP_COMMA, VirtualKey::Separator},
    {SDL_SCANCODE_APPLICATION, VirtualKey::Apps},
    {SDL_SCANCODE_HELP, VirtualKey::Help},
    {SDL_SCANCODE_SELECT, VirtualKey::Select},
    {SDL_SCANCODE_EXECUTE, VirtualKey::Execute},
    {SDL_SCANCODE_CLEAR, VirtualKey::Clear},
    {SDL_SCANCODE_SLEEP, VirtualKey::Sleep},
    {SDL_SCANCODE_LCTRL, VirtualKey::Control},
    {SDL_SCANCODE_RCTRL, VirtualKey::Control},
    {SDL_SCANCODE_LSHIFT, VirtualKey::Shift},
    {SDL_SCANCODE_RSHIFT, VirtualKey::Shift},
    {SDL_SCANCODE_LALT, VirtualKey::Menu},
    {SDL_SCANCODE_RALT, VirtualKey::Menu},
    {SDL_SCANCODE_LGUI, VirtualKey::LeftWin},
    {SDL_SCANCODE_RGUI, VirtualKey::RightWin},
    {SDL_SCANCODE_MUTE, VirtualKey::VolumeMute},
    {SDL_SCANCODE_VOLUMEUP, VirtualKey::VolumeUp},
    {SDL_SCANCODE_VOLUMEDOWN, VirtualKey::VolumeDown},
    {SDL_SCANCODE_AUDIONEXT, VirtualKey::MediaNextTrack},
    {SDL_SCANCODE_AUDIOPREV, VirtualKey::MediaPrevTrack},
    {SDL_SCANCODE_AUDIOSTOP, VirtualKey::MediaStop},
    {SDL_SCANCODE_AUDIOPLAY, VirtualKey::MediaPlayPause},
    {SDL_SCANCODE_MAIL, VirtualKey::LaunchMail},
    {SDL_SCANCODE_MEDIASELECT, VirtualKey::LaunchMediaSelect},
    {SDL_SCANCODE_COMPUTER, VirtualKey::LaunchApp1},
    {SDL_SCANCODE_CALCULATOR, VirtualKey::LaunchApp2},
    {SDL_SCANCODE_AC_SEARCH, VirtualKey::BrowserSearch},
    {SDL_SCANCODE_AC_HOME, VirtualKey::BrowserHome},
    {SDL_SCANCODE_AC_BACK, VirtualKey::BrowserBack},
    {SDL_SCANCODE_AC_FORWARD, VirtualKey::BrowserForward},
    {SDL_SCANCODE_AC_STOP, VirtualKey::BrowserStop},
    {SDL_SCANCODE_AC_REFRESH, VirtualKey::BrowserRefresh},
    {SDL_SCANCODE_AC_BOOKMARKS, VirtualKey::BrowserFavorites},
};
} // namespace

uint32_t VirtualKeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode)
{
    // Letters and digits come from the keycode, so the layout decides them; e.g. SDLK_c gives
    // LetterA + 2.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return VirtualKey::LetterA + static_cast<uint32_t>(keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return VirtualKey::Digit0 + static_cast<uint32_t>(keycode - SDLK_0);
    // Function keys come from the scancode in two runs: F13 gives F1 + 12 and F24 gives F1 + 23.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VirtualKey::F1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return VirtualKey::F1 + 12 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F13);
    // SDL numbers KP_1 to KP_9 consecutively with KP_0 after them, so KP_1 gives Numpad0 + 1 and
    // KP_0 is found in the table.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return VirtualKey::Numpad0 + 1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_KP_1);
    // Letters and digits at positions where the layout has none (a layout without Latin letters).
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return VirtualKey::LetterA + static_cast<uint32_t>(scancode - SDL_SCANCODE_A);
    // The top row has the same order, 1 to 9 then 0: scancode 3 gives Digit0 + 3, and 0 is tested
    // on its own.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VirtualKey::Digit0 + 1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return VirtualKey::Digit0;
    for (const ScancodeKey& entry : kScancodeKeys)
        if (entry.scancode == scancode)
            return entry.virtualKey;
    // Keys that neither the ranges nor the table know give 0.
    return 0;
}

uint32_t MouseButtonsFromSdl(uint32_t mask)
{
    // Only left, middle and right are carried over; other SDL buttons are dropped.
    uint32_t buttons = 0;
    if (mask & SDL_BUTTON_LMASK)
        buttons |= MouseButton::Left;
    if (mask & SDL_BUTTON_MMASK)
        buttons |= MouseButton::Middle;
    if (mask & SDL_BUTTON_RMASK)
        buttons |= MouseButton::Right;
    return buttons;
}

uint32_t ModifierKeysFromSdl(uint16_t mod)
{
    // Only the side-specific modifier bits are read; Caps, Num and the other lock bits give
    // nothing.
    uint32_t down = 0;
    if (mod & KMOD_LSHIFT)
        down |= ModifierKeyDown::LeftShift;
    if (mod & KMOD_RSHIFT)
        down |= ModifierKeyDown::RightShift;
    if (mod & KMOD_LCTRL)
        down |= ModifierKeyDown::LeftControl;
    if (mod & KMOD_RCTRL)
        down |= ModifierKeyDown::RightControl;
    if (mod & KMOD_LALT)
        down |= ModifierKeyDown::LeftAlt;
    if (mod & KMOD_RALT)
        down |= ModifierKeyDown::RightAlt;
    if (mod & KMOD_LGUI)
        down |= ModifierKeyDown::LeftWin;
    if (mod & KMOD_RGUI)
        down |= ModifierKeyDown::RightWin;
    return down;
}

} // namespace Platform
