#include "Platform/Window/Support/XDisplayProbe.h"

#include "Platform/Window/X11/X11DisplayOpening.h"

#include <X11/Xlib.h>

namespace PlatformTest
{

bool HasXDisplay()
{
    // Asked again while a server busy with the tests beside it refuses for the moment: a child of a death
    // test that skipped here would end as if it had passed.
    Display* probe = Platform::OpenX11Display(nullptr);
    if (probe == nullptr)
        return false;
    XCloseDisplay(probe);
    return true;
}

} // namespace PlatformTest
