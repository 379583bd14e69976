#include "OrbFramework/Application/FrameworkAppInterface.h"

#include "OrbFramework/Globals/FrameworkGlobals.h"

namespace Orb
{

namespace
{
// One plain pointer, written by the application object's constructor and destructor on the UI thread.
IFrameworkApp* gFrameworkApp = nullptr;
} // namespace

IFrameworkApp* GetFrameworkApp()
{
    return gFrameworkApp;
}

void SetFrameworkApp(IFrameworkApp* app)
{
    gFrameworkApp = app;
}

CursorHandle GetUICursor(UICursorName name)
{
    IFrameworkApp* app = GetFrameworkApp();
    return app == nullptr ? 0 : app->GetCursor(GetUICursorName(name));
}

} // namespace Orb
