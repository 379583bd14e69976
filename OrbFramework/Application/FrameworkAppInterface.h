// The framework's view of the running application: the one object, set up by the application at
// start-up, through which every framework layer asks for the time, the pointer, the work area, the
// cursors and the application-wide members (control factory, root windows, default font, hot keys).
// The framework application object implements it; tests put a scripted one in its place.
#pragma once

#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class IRootWindowServices;
class LControlFactory;
class LFont;
class LGlobalHotKeyManager;

// An OS cursor as the application hands it out; 0 stands for none.
using CursorHandle = uintptr_t;

class IFrameworkApp
{
public:
    // The desktop work area (x, y, width, height) in screen pixels.
    virtual RectI GetWorkArea() = 0;
    // The wrapping 32-bit millisecond clock of clicks, captures and tooltips.
    virtual uint32_t GetMilliseconds() = 0;
    // The running seconds of kinetic motions.
    virtual double GetElapsedSeconds() = 0;
    // The pointer in screen coordinates.
    virtual PointI GetCursorPos() = 0;
    // Buttons held: 1 left, 2 middle, 4 right.
    virtual uint32_t GetMouseButtons() = 0;
    // Whether the virtual key is down and toggled; 0.
    virtual int32_t GetKeyState(int32_t virtualKey, bool& down, bool& toggled) = 0;
    // The cursor of a name such as "UI_CURSOR_ARROW"; an unknown name gives the arrow.
    virtual CursorHandle GetCursor(const WString& name) = 0;

    // The application's members the framework reads.
    // The factory the application owns for its whole life; null before it exists.
    virtual LControlFactory* GetControlFactory() = 0;
    virtual RCPtr<IRootWindowServices> GetActiveRootWindow() = 0;
    virtual uint32_t GetRootWindowCount() = 0;
    // Null for an index at or beyond the count.
    virtual RCPtr<IRootWindowServices> GetRootWindow(uint32_t index) = 0;
    virtual RCPtr<LFont> GetDefaultFont() = 0;
    virtual RCPtr<LGlobalHotKeyManager> GetHotKeyManager() = 0;

protected:
    ~IFrameworkApp() = default;
};

// The process-wide application; null before the application object exists and after it is gone.
IFrameworkApp* GetFrameworkApp();
// Set by the application object's constructor, cleared (null) by its destructor.
void SetFrameworkApp(IFrameworkApp* app);

// The application's cursor for a cursor-name constant; 0 without an application.
CursorHandle GetUICursor(UICursorName name);

} // namespace Orb
