// SDL's connection to the X display, as its windows show it: the event source waits on it directly.
// Noted when a native window is made on X11; forgotten when SDL's video ends (the connection closes).
#pragma once

typedef struct _XDisplay Display;

namespace Platform
{

class SdlDisplayConnection
{
public:
    static void Note(Display* display);
    static void Forget();
    // Null when SDL runs on no X display (another driver, or no window made yet).
    static Display* Get();
};

} // namespace Platform
