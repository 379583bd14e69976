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

// Call both around the start of SDL's video. SDL's X11 video records the handler in force when it
// starts and puts it back when it ends, just before it closes its display connections, which reads
// the errors still on their way (a wake-up sent to a window closed a moment before is one): prepared
// first, that handler is the program's own, not Xlib's. Once the video runs, the handlers stay only
// when it runs on X11 (over the one SDL puts in); otherwise the former ones are back.
void PrepareX11ErrorHandlers();
void InstallX11ErrorHandlers();

// The program's open windows on the X server, by their X ids (the native windows note them).
void NoteX11WindowOpened(unsigned long window);
void NoteX11WindowClosed(unsigned long window);

} // namespace Platform
