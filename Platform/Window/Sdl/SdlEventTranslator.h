// Turns SDL events into host messages: buttons with double clicks, the wheel in units of 120 per
// notch, keys as virtual keys with the control characters the keyboard also types, text as UTF-16
// units, focus, sizes, the close box and the session's quit request.
#pragma once

#include "Platform/Window/HostMessage.h"

#include <SDL2/SDL_events.h>

#include <vector>

namespace Platform
{

class SdlEventTranslator
{
public:
    // What SDL events do not carry themselves: the state of the keyboard and mouse when they happen.
    struct InputState
    {
        uint32_t keysDown = 0;    // ModifierKeyDown
        uint32_t buttonsDown = 0; // MouseButton set
        WindowPoint clientOrigin; // of the event's window, on the screen
    };

    virtual ~SdlEventTranslator() = default;

    // Appends the messages the event stands for (none for events the host does not use).
    void Translate(const SDL_Event& event, std::vector<HostMessage>& out) const;

protected:
    // The state the translation uses; the SDL state of the moment by default.
    virtual InputState GetInputState(uint32_t windowId) const;

private:
    void TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<HostMessage>& out) const;
    void TranslateKey(const SDL_KeyboardEvent& event, std::vector<HostMessage>& out) const;
    void TranslateText(const SDL_TextInputEvent& event, const InputState& state,
                       std::vector<HostMessage>& out) const;
};

// The mouse-key flags of the modifier keys and buttons held.
uint32_t MouseKeysFrom(uint32_t keysDown, uint32_t buttonsDown);

} // namespace Platform
