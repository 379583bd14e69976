// The status bar as the framework application drives it: the one line of status text that menus and
// wait scopes fill. Its class comes with the control library and implements this.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>

namespace Orb
{

class IStatusBarControl
{
public:
    // The text the bar shows when nothing else is to be said.
    virtual WString GetDefaultText() const = 0;
    // Queued for the next frame, where a later text replaces one not yet shown; the queue's answer.
    virtual int32_t PostText(const WString& text) = 0;
    // Shown at once, after the texts still queued, with a repaint of the bar's window.
    virtual int32_t SetTextNow(const WString& text) = 0;

protected:
    ~IStatusBarControl() = default;
};

} // namespace Orb
