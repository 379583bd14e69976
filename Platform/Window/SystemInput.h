// What the program asks of the desktop outside any one window: the work area, the pointer, the key
// state, the system cursors.
#pragma once

#include "Platform/Window/WindowTypes.h"

#include <cstdint>

namespace Platform
{

enum class SystemCursor : uint8_t
{
    Arrow,
    IBeam,
    Wait,
    Crosshair,
    WaitArrow,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    SizeAll,
    No,
    Hand,
    // No system cursor of SDL shows these two: they are drawn by the program.
    UpArrow,
    Help,
};

// The usable area of the first display; (0, 0, 1024, 768) when there is no display.
WindowRect GetDesktopWorkArea();
// The pointer on the screen.
WindowPoint GetDesktopPointer();
// Whether a virtual key (modifier keys, mouse buttons, Caps Lock, Num Lock) is down, and toggled.
void GetVirtualKeyState(uint32_t virtualKey, bool& down, bool& toggled);
// The system's cursor of the kind, made on first use and kept for the process.
CursorHandle GetSystemCursor(SystemCursor kind);
// Shows or hides the pointer; returns the display count as the system keeps it (>= 0 shown).
int32_t ShowPointer(bool show);
// Moves the pointer to a screen point; false when the system refuses.
bool MovePointer(WindowPoint screenPoint);

} // namespace Platform
