// fontconfig keeps patterns it never frees once the first font is matched (a bare pango program that
// loads one font shows the same), and SDL keeps its session-bus connection of libdbus, opened where a
// display is set, for the life of the process. The leak checker is told to pass over memory allocated
// inside them. Include in exactly one source of each suite that draws or measures text or starts SDL.
#pragma once

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
