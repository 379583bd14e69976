/*
 * Converts SDL events into the host's messages, appending zero or more per event to the caller's
 * vector. Translate dispatches on the event type. The mouse, text and resize paths ask
 * GetInputState for the modifier keys, the held buttons and the window's origin, as SDL reports
 * them when the event is translated; that method is virtual, so a subclass can supply the state
 * instead. Key events go through TranslateKey, which also emits the control characters the
 * keyboard types. Text goes through a UTF-8 to UTF-16 decoder that yields one character message
 * per unit.
 */
#include "Platform/Window/Sdl/SdlEventTranslator.h"

#include "Platform/Window/Sdl/SdlVirtualKeys.h"
#include "Platform/Window/VirtualKeys.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace Platform
{

// Only three buttons and two modifiers have flags; Alt and any other button add nothing. Example:
// Left held with a Shift key down gives LeftButton | Shift.
uint32_t MouseKeysFrom(uint32_t keysDown, uint32_t buttonsDown)
{
    uint32_t keys = 0;
    if (buttonsDown & MouseButton::Left)
        keys |= MouseKeyFlag::LeftButton;
    if (buttonsDown & MouseButton::Middle)
        keys |= MouseKeyFlag::MiddleButton;
    if (buttonsDown & MouseButton::Right)
        keys |= MouseKeyFlag::RightButton;
    if (keysDown & ModifierKeyDown::AnyShift)
        keys |= MouseKeyFlag::Shift;
    if (keysDown & ModifierKeyDown::AnyControl)
        keys |= MouseKeyFlag::Control;
    return keys;
}

namespace
{
// Any button other than the three gives 0, and Translate drops button events that map to 0.
uint32_t ButtonFromSdl(uint8_t button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    default:
        return 0;
    }
}

// Decodes UTF-8 into UTF-16 units; a malformed sequence gives U+FFFD for each byte it spoils.
void AppendUtf16(const char* text, std::vector<char16_t>& units)
{
    // The loop stops at the terminating zero, which also ends any multi-byte sequence it cuts
    // short.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        // The lead byte sets the sequence length and its payload bits. Example: "é" is C3 A9, so
        // the length is 2 and the code starts at 0x03. Continuation bytes that arrive without a
        // lead byte get length 0 and become U+FFFD.
        uint32_t code = 0xFFFD;
        int length = 1;
        if (*p < 0x80)
            code = *p;
        else if ((*p & 0xE0) == 0xC0)
            length = 2, code = *p & 0x1F;
        else if ((*p & 0xF0) == 0xE0)
            length = 3, code = *p & 0x0F;
        else if ((*p & 0xF8) == 0xF0)
            length = 4, code = *p & 0x07;
        else
            length = 0;
        bool valid = length > 0;
        // Each following byte must have the form 10xxxxxx and adds six bits, so C3 A9 gives (0x03
        // << 6) | 0x29 = 0xE9. A zero terminator fails this test, so decoding never reads past the
        // end of the text.
        for (int i = 1; valid && i < length; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (p[i] & 0x3F);
        }
        // Only one byte is skipped on failure, so the next byte is decoded afresh as a possible
        // lead byte.
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        {
            units.push_back(0xFFFD);
            ++p;
            continue;
        }
        p += length;
        // Code points above the BMP split into a surrogate pair. Example: U+1F600 minus 0x10000 is
        // 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000)
        {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<char16_t>(code));
        }
    }
}
} // namespace

// This is the state at translation time, not the state when the event happened. If no window has
// the id, the origin keeps its default.
SdlEventTranslator::InputState SdlEventTranslator::GetInputState(uint32_t windowId) const
{
    InputState state;
    state.keysDown = ModifierKeysFromSdl(static_cast<uint16_t>(SDL_GetModState()));
    state.buttonsDown = MouseButtonsFromSdl(SDL_GetMouseState(nullptr, nullptr));
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowPosition(window, &state.clientOrigin.x, &state.clientOrigin.y);
    return state;
}

void SdlEventTranslator::Translate(const SDL_Event& event, std::vector<HostMessage>& out) const
{
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const SDL_MouseButtonEvent& e = event.button;
        const uint32_t button = ButtonFromSdl(e.button);
        // Presses that SDL synthesises from touch carry SDL_TOUCH_MOUSEID and are ignored, as are
        // buttons without a mapping.
        if (button == 0 || e.which == SDL_TOUCH_MOUSEID)
            return;
        const InputState state = GetInputState(e.windowID);
        HostMessageKind kind = HostMessageKind::ButtonUp;
        // SDL's click count runs 1, 2, 3, 4 within a quick series, which gives Down, DoubleClick,
        // Down, DoubleClick.
        if (event.type == SDL_MOUSEBUTTONDOWN)
            // The system counts clicks: each second one of a quick series is a double click, so a
            // triple click is a double click and a press.
            kind = (e.clicks >= 2 && e.clicks % 2 == 0) ? HostMessageKind::ButtonDoubleClick
                                                        : HostMessageKind::ButtonDown;
        // The held set is forced to match the state after this event, whatever SDL's polled state
        // shows. Example: pressing Left with nothing held sets LeftButton, and releasing it clears
        // the flag.
        const uint32_t held =
            event.type == SDL_MOUSEBUTTONDOWN ? (state.buttonsDown | button) : (state.buttonsDown & ~button);
        out.push_back(MakeButtonMessage(kind, e.windowID, button, {e.x, e.y},
                                        MouseKeysFrom(state.keysDown, held), state.keysDown));
        return;
    }
    case SDL_MOUSEMOTION:
    {
        const SDL_MouseMotionEvent& e = event.motion;
        if (e.which == SDL_TOUCH_MOUSEID)
            return;
        const InputState state = GetInputState(e.windowID);
        // The buttons come from the event's own state, while the modifiers come from the state at
        // translation time.
        HostMessage m = MakeMoveMessage(e.windowID, {e.x, e.y},
                                        MouseKeysFrom(state.keysDown, MouseButtonsFromSdl(e.state)));
        m.keysDown = state.keysDown;
        out.push_back(m);
        return;
    }
    case SDL_MOUSEWHEEL:
    {
        const SDL_MouseWheelEvent& e = event.wheel;
        if (e.which == SDL_TOUCH_MOUSEID)
            return;
        const InputState state = GetInputState(e.windowID);
        const float sign = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // The wheel position is relative to the window, so the window's origin is added to give
        // screen coordinates. Example: origin (100, 50) and mouse (10, 20) give (110, 70).
        const WindowPoint screen{state.clientOrigin.x + e.mouseX, state.clientOrigin.y + e.mouseY};
        const uint32_t mouseKeys = MouseKeysFrom(state.keysDown, state.buttonsDown);
        // One notch (1.0) becomes 120 and half a notch becomes 60; a flipped direction negates the
        // value. A movement below 1/240 of a notch, such as 0.004 × 120 = 0.48, rounds to 0.
        const auto vertical = static_cast<int32_t>(std::lround(e.preciseY * sign * 120.0f));
        const auto horizontal = static_cast<int32_t>(std::lround(e.preciseX * sign * 120.0f));
        // Each axis with a non-zero amount gets its own message, and the vertical one comes first.
        if (vertical != 0)
        {
            HostMessage m = MakeWheelMessage(e.windowID, vertical, false, screen, mouseKeys);
            m.keysDown = state.keysDown;
            out.push_back(m);
        }
        if (horizontal != 0)
        {
            HostMessage m = MakeWheelMessage(e.windowID, horizontal, true, screen, mouseKeys);
            m.keysDown = state.keysDown;
            out.push_back(m);
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, out);
        return;
    case SDL_TEXTINPUT:
        TranslateText(event.text, GetInputState(event.text.windowID), out);
        return;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window, out);
        return;
    // The session's quit request and clipboard updates belong to no window, so they carry window
    // id 0.
    case SDL_QUIT:
        out.push_back(MakeWindowMessage(HostMessageKind::QuitRequest, 0));
        return;
    case SDL_CLIPBOARDUPDATE:
        out.push_back(MakeWindowMessage(HostMessageKind::ClipboardLost, 0));
        return;
    default:
        return;
    }
}

void SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& e, std::vector<HostMessage>& out) const
{
    const bool pressed = e.type == SDL_KEYDOWN;
    // A key with no virtual key produces no message at all, not even a character.
    const uint32_t virtualKey = VirtualKeyFromSdl(e.keysym.sym, e.keysym.scancode);
    if (virtualKey == 0)
        return;
    const uint32_t keysDown = ModifierKeysFromSdl(e.keysym.mod);
    const bool isAlt = virtualKey == VirtualKey::Menu;
    // The Alt key itself and every key with Alt held are system keys, and so is F10 (the menu key).
    const bool altHeld = isAlt || (keysDown & ModifierKeyDown::AnyAlt) != 0;
    const bool system = altHeld || virtualKey == VirtualKey::F1 + 9;
    HostMessageKind kind = pressed ? HostMessageKind::KeyDown : HostMessageKind::KeyUp;
    if (system)
        kind = pressed ? HostMessageKind::SystemKeyDown : HostMessageKind::SystemKeyUp;
    HostMessage m = MakeKeyMessage(kind, e.windowID, virtualKey, e.repeat != 0, keysDown);
    // The message records altHeld separately from keysDown, because the Alt key's own press counts
    // as held as well.
    m.altHeld = altHeld;
    out.push_back(m);

    // The keyboard types control characters for these keys; text input does not report them.
    if (!pressed || (keysDown & ModifierKeyDown::AnyAlt))
        return;
    // Only presses without Alt reach this point; releases and Alt chords type no character.
    char16_t unit = 0;
    switch (virtualKey)
    {
    case VirtualKey::Back:
        unit = 8;
        break;
    case VirtualKey::Tab:
        unit = 9;
        break;
    case VirtualKey::Return:
        unit = 13;
        break;
    case VirtualKey::Escape:
        unit = 27;
        break;
    default:
        // Ctrl with a letter gives its alphabet position: Ctrl+A is 1 and Ctrl+C is LetterA + 2 -
        // LetterA + 1 = 3.
        if ((keysDown & ModifierKeyDown::AnyControl) && virtualKey >= VirtualKey::LetterA &&
            virtualKey < VirtualKey::LetterA + 26)
            unit = static_cast<char16_t>(virtualKey - VirtualKey::LetterA + 1);
        break;
    }
    if (unit != 0)
        out.push_back(MakeCharacterMessage(e.windowID, unit, keysDown));
}

void SdlEventTranslator::TranslateText(const SDL_TextInputEvent& e, const InputState& state,
                                       std::vector<HostMessage>& out) const
{
    // A character outside the BMP produces two messages, a high surrogate and then a low one.
    // Every unit carries the modifiers read at translation time.
    std::vector<char16_t> units;
    AppendUtf16(e.text, units);
    for (char16_t unit : units)
        out.push_back(MakeCharacterMessage(e.windowID, unit, state.keysDown));
}

void SdlEventTranslator::TranslateWindowEvent(const SDL_WindowEvent& e, std::vector<HostMessage>& out) const
{
    switch (e.event)
    {
    case SDL_WINDOWEVENT_EXPOSED:
        out.push_back(MakeWindowMessage(HostMessageKind::Exposed, e.windowID));
        return;
    case SDL_WINDOWEVENT_MOVED:
        out.push_back(MakeWindowMessage(HostMessageKind::Move, e.windowID));
        return;
    case SDL_WINDOWEVENT_RESIZED:
    {
        // Resized from outside the program (the user or the window manager): the size limits apply.
        HostMessage m = MakeWindowMessage(HostMessageKind::Sizing, e.windowID);
        const InputState state = GetInputState(e.windowID);
        // The rect combines the window's current screen position with the size the event reports.
        m.rect = {state.clientOrigin.x, state.clientOrigin.y, e.data1, e.data2};
        out.push_back(m);
        return;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    {
        HostMessage m = MakeWindowMessage(HostMessageKind::Size, e.windowID);
        SDL_Window* window = SDL_GetWindowFromID(e.windowID);
        // The maximized flag is read from the window as it is now. If the window is gone, the
        // flags are 0 and the size type is Restored.
        const uint32_t flags = window ? SDL_GetWindowFlags(window) : 0;
        m.sizeType = (flags & SDL_WINDOW_MAXIMIZED) ? SizeType::Maximized : SizeType::Restored;
        m.width = e.data1;
        m.height = e.data2;
        out.push_back(m);
        return;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    {
        HostMessage m = MakeWindowMessage(HostMessageKind::Size, e.windowID);
        m.sizeType = e.event == SDL_WINDOWEVENT_MINIMIZED   ? SizeType::Minimized
                     : e.event == SDL_WINDOWEVENT_MAXIMIZED ? SizeType::Maximized
                                                            : SizeType::Restored;
        // The size is read from the window; if the window is gone, the width and height stay as
        // MakeWindowMessage set them.
        if (SDL_Window* window = SDL_GetWindowFromID(e.windowID))
            SDL_GetWindowSize(window, &m.width, &m.height);
        out.push_back(m);
        return;
    }
    case SDL_WINDOWEVENT_LEAVE:
    {
        // The pointer left the window: one move outside the client area lets the window give up the
        // hover and its controls hear the pointer leave.
        out.push_back(MakeMoveMessage(e.windowID, {-1, -1}));
        return;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back(MakeWindowMessage(HostMessageKind::FocusGained, e.windowID));
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.push_back(MakeWindowMessage(HostMessageKind::FocusLost, e.windowID));
        return;
    // The close box only reports a request; nothing here closes the window.
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back(MakeWindowMessage(HostMessageKind::CloseBox, e.windowID));
        return;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        out.push_back(MakeWindowMessage(HostMessageKind::DisplayChange, e.windowID));
        return;
    default:
        return;
    }
}

} // namespace Platform
