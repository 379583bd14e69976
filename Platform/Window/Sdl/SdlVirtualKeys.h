// The virtual-key code of an SDL key: letters and digits by the key the layout puts there, every
// other key by its position. Both sides of Shift, Control and Alt report the general key, as the
// framework expects of key events.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace Platform
{

// 0 for a key that has no virtual-key code.
uint32_t VirtualKeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode);

// The MouseButton set of an SDL button mask.
uint32_t MouseButtonsFromSdl(uint32_t sdlButtonMask);

// The ModifierKeyDown set of an SDL modifier state.
uint32_t ModifierKeysFromSdl(uint16_t sdlModifiers);

} // namespace Platform
