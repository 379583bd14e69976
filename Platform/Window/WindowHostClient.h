// The framework side of one window as the window host sees it: where the host delivers what its
// native window reports, in the meaning the framework's root window expects.
#pragma once

#include "Platform/Window/WindowTypes.h"

#include <cstdint>
#include <string>

namespace Platform
{

// One key event as the framework's key codes are built from it.
struct HostKey
{
    enum class Kind : uint8_t
    {
        VirtualKey,   // code is a virtual-key code
        Character,    // code is one UTF-16 code unit
        ModifiersOnly // a system key without virtual key: only the modifiers count
    };
    Kind kind = Kind::VirtualKey;
    uint32_t code = 0;
    bool pressed = true;
    uint8_t alreadyDown = 0;
    uint32_t modifiers = 0; // ModifierSet
    bool operator==(const HostKey&) const = default;
};

// Mouse actions as the root window takes them.
enum class MouseAction : int32_t
{
    Press = 0,
    Release = 1,
    DoubleClick = 2,
};

class WindowHostClient
{
public:
    virtual ~WindowHostClient() = default;

    // A control of the window holds the keyboard focus.
    virtual bool HasFocusHolder() = 0;
    virtual void OnMouseButton(MouseAction action, uint32_t button, uint32_t modifiers,
                               WindowPoint point) = 0;
    virtual void OnMouseMove(WindowPoint point, uint32_t modifiers) = 0;
    // direction 0 towards the user, 1 away, 2 left, 3 right; point in client coordinates.
    virtual void OnMouseWheel(WindowPoint point, uint32_t modifiers, int32_t direction) = 0;
    virtual void OnKey(const HostKey& key) = 0;
    virtual void OnSetFocus() = 0;
    virtual void OnKillFocus() = 0;
    virtual void OnCaptureLost() = 0;
    // The window was restored or maximised to this client size.
    virtual void OnSize(int32_t width, int32_t height) = 0;
    // The client size changed, whatever the kind of change (also minimising).
    virtual void OnViewportChanged(int32_t width, int32_t height) = 0;
    // The next paint redraws the whole client area.
    virtual void SetRepaintAll() = 0;
    // Limits a proposed client size; true when it changed it.
    virtual bool ConstrainClientSize(int32_t& width, int32_t& height) = 0;
    // Draws what is invalid; systemUpdate is the area the system asks to show again (client coords).
    virtual void OnPaint(const WindowRect& systemUpdate) = 0;
    virtual void OnCloseBox() = 0;
    virtual void OnCommandLine(const std::string& utf8CommandLine) = 0;
    virtual void OnDisplayChange() = 0;
    virtual void OnClipboardLost() = 0;
    // The machine's power state changed (PowerEvent): it woke from a sleep. Every window hears it.
    virtual void OnPowerBroadcast(uint32_t powerEvent) = 0;
    // One idle call inside a modal loop; true when more idle work is wanted.
    virtual bool OnKickIdle(bool first) = 0;
    // This is the program's main window (its placement is kept in the profile).
    virtual bool IsMainWindow() = 0;
};

} // namespace Platform
