#include "OrbFramework/Notification/NotificationHandler.h"

#include "OrbFramework/System/Debug/DebugOutput.h"

namespace Orb
{

void ReportNotificationFailure(std::string_view text)
{
    // Failures may be reported on any thread, also while static objects are being destroyed at exit;
    // the debug write lock is never destroyed.
    const auto lock = DebugOutput::LockStreams();
    DebugOutput::Get().GetNarrowStream() << text << '\n' << std::flush;
}

} // namespace Orb
