// Opens a document with the desktop's viewer: "xdg-open" started with the path as its one argument
// (no shell). It is not waited for, as it may run as long as the viewer it starts (on a desktop it
// does not recognise): how the hand-over ended is asked for later, without blocking.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <sys/types.h>

namespace Orb
{

class DocumentViewer
{
public:
    enum class Outcome
    {
        Running,
        Opened,
        Failed
    };

    DocumentViewer() = default;
    DocumentViewer(const DocumentViewer&) = delete;
    DocumentViewer& operator=(const DocumentViewer&) = delete;

    // Starts the hand-over; false when the file does not exist, is no regular file, or xdg-open cannot
    // be started.
    bool Start(const WString& path);
    // Running while xdg-open runs; then whether it reported success. Never blocks; the ended child is
    // reaped.
    Outcome Poll();
    // Blocks until xdg-open has ended.
    Outcome Wait();

private:
    Outcome Reap(bool block);

    pid_t mChild = -1;
    Outcome mOutcome = Outcome::Failed;
};

// The user guide in the folder of the executable.
WString UserGuidePath(const WString& executableFolder);

} // namespace Orb
