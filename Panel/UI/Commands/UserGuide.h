// Opens a document with the desktop's viewer: "xdg-open" started with the path as its one argument
// (no shell), not waited for. False when the file does not exist or the viewer cannot be started.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

namespace Orb
{

bool OpenDocument(const WString& path);

} // namespace Orb
