// fontconfig keeps patterns it never frees once the first font is matched (a bare pango program that
// loads one font shows the same). The leak checker is told to pass over memory allocated inside it.
// Include in exactly one source of each suite that draws or measures text.
#pragma once

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
