#include "Platform/Window/Support/XDisplayProbe.h"

#include <X11/Xlib.h>

namespace PlatformTest
{

bool HasXDisplay()
{
    Display* probe = XOpenDisplay(nullptr);
    if (probe == nullptr)
        return false;
    XCloseDisplay(probe);
    return true;
}

} // namespace PlatformTest
