// How a renderer tells the user that the graphics system failed it: the framework's message texts and
// a message box of no window. The application implements the alerts and installs them; while none is
// installed the texts are empty and no box is shown (the renderer still throws).
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>

namespace Orb
{

class IRendererAlerts
{
public:
    // The text of the id in the framework string table; empty when the table lacks it.
    virtual WString GetFrameworkString(const WString& id) = 0;
    // A modal message box owned by no window (style flags and result as for every message box).
    virtual int32_t ShowUnownedMessageBox(const WString& text, const WString& caption, uint32_t flags) = 0;

protected:
    ~IRendererAlerts() = default;
};

// The alerts stay owned by the caller, which removes them (null) before they go away.
void SetRendererAlerts(IRendererAlerts* alerts);
IRendererAlerts* GetRendererAlerts();

} // namespace Orb
