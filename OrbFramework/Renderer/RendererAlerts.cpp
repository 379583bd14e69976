#include "OrbFramework/Renderer/RendererAlerts.h"

namespace Orb
{

namespace
{

// A plain pointer, set and read on the UI thread, like the application it points to.
IRendererAlerts* gAlerts = nullptr;

} // namespace

void SetRendererAlerts(IRendererAlerts* alerts)
{
    gAlerts = alerts;
}

IRendererAlerts* GetRendererAlerts()
{
    return gAlerts;
}

} // namespace Orb
