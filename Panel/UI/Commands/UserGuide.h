// Opens a document with the desktop's viewer: "xdg-open" started with the path as its one argument
// (no shell) and waited for, as it only hands the file to the viewer. False when the file does not
// exist, is no regular file, or xdg-open cannot be started or reports a failure.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

namespace Orb
{

bool OpenDocument(const WString& path);

// The user guide in the folder of the executable.
WString UserGuidePath(const WString& executableFolder);

} // namespace Orb
