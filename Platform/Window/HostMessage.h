// One input or window event as the window host understands it, whatever the native system it came
// from: what a press, a key, a wheel turn, a focus change or a close request means for the window.
#pragma once

#include "Platform/Window/WindowTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

enum class HostMessageKind : uint8_t
{
    None,
    ButtonDown,        // button, point (client), mouseKeys, keysDown
    ButtonDoubleClick, // the second press of a double click: as ButtonDown
    ButtonUp,          // button, point, mouseKeys, keysDown
    MouseMove,         // point, mouseKeys, keysDown
    Wheel,             // wheelDelta (120 per notch, positive away from the user / to the right),
                       // horizontal, point (screen), mouseKeys, keysDown
    KeyDown,           // virtualKey, repeat, altHeld, keysDown
    KeyUp,
    SystemKeyDown, // a key pressed with Alt held (or F10): as KeyDown
    SystemKeyUp,
    Character,   // unit (one UTF-16 code unit), keysDown
    FocusGained, // the window became the active window with the keyboard focus
    FocusLost,
    CaptureLost, // another window took the pointer while this one held it
    Size,        // sizeType, width, height (client)
    Sizing,      // the user resized the window: rect = the new client rectangle on the screen
    Move,        // the window moved
    Exposed,     // part of the window must be shown again
    CloseBox,    // the user asked to close the window (title-bar close box, window manager)
    Close,       // the program closes the window
    DisplayChange,
    CommandLine,   // dataId, data: a hand-over from a second instance
    ClipboardLost, // another program took the clipboard
    Timer,         // a window timer ran out (timerId)
    Paint,         // the window has invalid parts to draw (made by the loop, never queued)
    QuitRequest,   // the session or a signal asks the program to end (no window; not input)
    Quit,          // ends the event loop with quitCode
    Wake,          // wakes a waiting loop; carries nothing
    // The machine's power state changed: powerEvent (PowerEvent). For every window, also a disabled one.
    PowerBroadcast,
};

struct HostMessage
{
    HostMessageKind kind = HostMessageKind::None;
    uint32_t windowId = 0;

    WindowPoint point;
    uint32_t button = 0;    // MouseButton::Left/Middle/Right
    uint32_t mouseKeys = 0; // MouseKeyFlag set
    uint32_t keysDown = 0;  // ModifierKeyDown set at the time of the event
    int32_t wheelDelta = 0;
    bool horizontal = false;

    uint32_t virtualKey = 0;
    bool repeat = false;  // the key was already down (auto-repeat)
    bool altHeld = false; // the key came while Alt was held
    char16_t unit = 0;

    SizeType sizeType = SizeType::Restored;
    int32_t width = 0;
    int32_t height = 0;
    WindowRect rect;

    uint32_t dataId = 0;
    std::vector<uint8_t> data;
    uint32_t timerId = 0;
    int32_t quitCode = 0;
    uint32_t powerEvent = 0;
};

// The power events of a PowerBroadcast message, with the values the framework's power handler knows.
struct PowerEvent
{
    // The machine woke from a sleep.
    static constexpr uint32_t ResumeAutomatic = 0x12;
};

// Short builders for the common messages, used by the translators and by scripted tests.
HostMessage MakeButtonMessage(HostMessageKind kind, uint32_t windowId, uint32_t button, WindowPoint point,
                              uint32_t mouseKeys = 0, uint32_t keysDown = 0);
HostMessage MakeMoveMessage(uint32_t windowId, WindowPoint point, uint32_t mouseKeys = 0);
HostMessage MakeWheelMessage(uint32_t windowId, int32_t delta, bool horizontal, WindowPoint screenPoint,
                             uint32_t mouseKeys = 0);
HostMessage MakeKeyMessage(HostMessageKind kind, uint32_t windowId, uint32_t virtualKey, bool repeat,
                           uint32_t keysDown = 0);
HostMessage MakeCharacterMessage(uint32_t windowId, char16_t unit, uint32_t keysDown = 0);
HostMessage MakeWindowMessage(HostMessageKind kind, uint32_t windowId);
// A power event for every window.
HostMessage MakePowerMessage(uint32_t powerEvent);

// A readable one-line form, for test failure messages and debug output.
std::string Describe(const HostMessage& message);

} // namespace Platform
