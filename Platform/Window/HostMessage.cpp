/*
 * Builds HostMessage values for the common event kinds and turns any message into one line of
 * text. Each builder starts from a default-constructed message and sets only its own fields, so
 * every other field keeps its default (zero, false, Restored, empty) and nothing from another kind
 * rides along. Describe prints every scalar field whatever the kind, naming the kind through
 * KindName.
 */
#include "Platform/Window/HostMessage.h"

#include <cstdio>

namespace Platform
{

// The kind comes from the caller, so one builder serves ButtonDown, ButtonDoubleClick and ButtonUp
// alike; nothing here checks that it is a button kind.
HostMessage MakeButtonMessage(HostMessageKind kind, uint32_t windowId, uint32_t button, WindowPoint point,
                              uint32_t mouseKeys, uint32_t keysDown)
{
    HostMessage m;
    m.kind = kind;
    m.windowId = windowId;
    m.button = button;
    m.point = point;
    m.mouseKeys = mouseKeys;
    m.keysDown = keysDown;
    return m;
}

// Unlike the button builder, this one takes no modifier keys: keysDown stays 0.
HostMessage MakeMoveMessage(uint32_t windowId, WindowPoint point, uint32_t mouseKeys)
{
    HostMessage m;
    m.kind = HostMessageKind::MouseMove;
    m.windowId = windowId;
    m.point = point;
    m.mouseKeys = mouseKeys;
    return m;
}

// The point is stored as given, in screen coordinates, in the same field the pointer builders fill
// with client coordinates; the delta is stored unscaled, so one notch toward the user is passed
// and kept as -120.
HostMessage MakeWheelMessage(uint32_t windowId, int32_t delta, bool horizontal, WindowPoint screenPoint,
                             uint32_t mouseKeys)
{
    HostMessage m;
    m.kind = HostMessageKind::Wheel;
    m.windowId = windowId;
    m.wheelDelta = delta;
    m.horizontal = horizontal;
    m.point = screenPoint;
    m.mouseKeys = mouseKeys;
    return m;
}

// The caller picks KeyDown, KeyUp, SystemKeyDown or SystemKeyUp; altHeld is left false, so a
// caller that needs it sets it on the result.
HostMessage MakeKeyMessage(HostMessageKind kind, uint32_t windowId, uint32_t virtualKey, bool repeat,
                           uint32_t keysDown)
{
    HostMessage m;
    m.kind = kind;
    m.windowId = windowId;
    m.virtualKey = virtualKey;
    m.repeat = repeat;
    m.keysDown = keysDown;
    return m;
}

// One UTF-16 code unit per message, so a character outside the Basic Multilingual Plane takes two
// messages, one per surrogate.
HostMessage MakeCharacterMessage(uint32_t windowId, char16_t unit, uint32_t keysDown)
{
    HostMessage m;
    m.kind = HostMessageKind::Character;
    m.windowId = windowId;
    m.unit = unit;
    m.keysDown = keysDown;
    return m;
}

// For kinds that carry nothing but the window, such as FocusGained or CloseBox; every payload
// field stays at its default.
HostMessage MakeWindowMessage(HostMessageKind kind, uint32_t windowId)
{
    HostMessage m;
    m.kind = kind;
    m.windowId = windowId;
    return m;
}

// windowId stays 0, since the message is meant for every window rather than one.
HostMessage MakePowerMessage(uint32_t powerEvent)
{
    HostMessage m;
    m.kind = HostMessageKind::PowerBroadcast;
    m.powerEvent = powerEvent;
    return m;
}

namespace
{
// Every enumerator has a case; the "?" after the switch answers a value outside the enumeration,
// such as a number cast into HostMessageKind.
const char* KindName(HostMessageKind kind)
{
    switch (kind)
    {
    case HostMessageKind::None:
        return "None";
    case HostMessageKind::ButtonDown:
        return "ButtonDown";
    case HostMessageKind::ButtonDoubleClick:
        return "ButtonDoubleClick";
    case HostMessageKind::ButtonUp:
        return "ButtonUp";
    case HostMessageKind::MouseMove:
        return "MouseMove";
    case HostMessageKind::Wheel:
        return "Wheel";
    case HostMessageKind::KeyDown:
        return "KeyDown";
    case HostMessageKind::KeyUp:
        return "KeyUp";
    case HostMessageKind::SystemKeyDown:
        return "SystemKeyDown";
    case HostMessageKind::SystemKeyUp:
        return "SystemKeyUp";
    case HostMessageKind::Character:
        return "Character";
    case HostMessageKind::FocusGained:
        return "FocusGained";
    case HostMessageKind::FocusLost:
        return "FocusLost";
    case HostMessageKind::CaptureLost:
        return "CaptureLost";
    case HostMessageKind::Size:
        return "Size";
    case HostMessageKind::Sizing:
        return "Sizing";
    case HostMessageKind::Move:
        return "Move";
    case HostMessageKind::Exposed:
        return "Exposed";
    case HostMessageKind::CloseBox:
        return "CloseBox";
    case HostMessageKind::Close:
        return "Close";
    case HostMessageKind::DisplayChange:
        return "DisplayChange";
    case HostMessageKind::CommandLine:
        return "CommandLine";
    case HostMessageKind::ClipboardLost:
        return "ClipboardLost";
    case HostMessageKind::PowerBroadcast:
        return "PowerBroadcast";
    case HostMessageKind::Timer:
        return "Timer";
    case HostMessageKind::Paint:
        return "Paint";
    case HostMessageKind::QuitRequest:
        return "QuitRequest";
    case HostMessageKind::Quit:
        return "Quit";
    case HostMessageKind::Wake:
        return "Wake";
    }
    return "?";
}
} // namespace

std::string Describe(const HostMessage& m)
{
    // snprintf cuts a longer line to 255 characters and always ends it with a null, so the buffer
    // never overflows.
    char text[256];
    // unit is widened to unsigned and sizeType to int so that they match %X and %d; rect, dataId,
    // data, timerId and quitCode are not printed.
    std::snprintf(text, sizeof text,
                  "%s window=%u point=(%d,%d) button=%u mouseKeys=0x%X keysDown=0x%X wheel=%d%s vk=0x%X%s%s "
                  "unit=0x%X size=%d,%d type=%d power=0x%X",
                  KindName(m.kind), m.windowId, m.point.x, m.point.y, m.button, m.mouseKeys, m.keysDown,
                  m.wheelDelta, m.horizontal ? " horizontal" : "", m.virtualKey, m.repeat ? " repeat" : "",
                  m.altHeld ? " alt" : "", static_cast<unsigned>(m.unit), m.width, m.height,
                  static_cast<int>(m.sizeType), m.powerEvent);
    return text;
}

} // namespace Platform
