// What an X error does to the program. Xlib's own handlers end the process with exit code 1, as a
// normal end does, on any error of any request; SDL sends requests that may fail through no fault of
// the program (it wakes its event wait by an event sent over a second connection to a window that may
// be closing meanwhile, and leaves such errors to be ignored). Once installed, a failed request is
// written to standard error and the program carries on, unless it names a window the program still
// has open: that window is gone from the display, as is everything after a lost connection to the
// display. Both are written there too and end the program with ExitCodeDisplayLost.
#pragma once

namespace Platform
{

constexpr int ExitCodeDisplayLost = 2;

// Installs the handlers when SDL's video runs on X11; nothing otherwise. Call after SDL's video has
// started (SDL puts a handler of its own in then).
void InstallX11ErrorHandlers();

// The program's open windows on the X server, by their X ids (the native windows note them).
void NoteX11WindowOpened(unsigned long window);
void NoteX11WindowClosed(unsigned long window);

} // namespace Platform
