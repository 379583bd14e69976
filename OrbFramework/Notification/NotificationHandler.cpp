#include "OrbFramework/Notification/NotificationHandler.h"

#include "OrbFramework/System/Debug/DebugOutput.h"

#include <mutex>

namespace Orb
{

void ReportNotificationFailure(std::string_view text)
{
    // The debug streams take one writer at a time; failures may be reported on any thread, also while
    // static objects are being destroyed at exit, so the lock is never destroyed.
    static std::mutex& reportLock = *new std::mutex;
    std::lock_guard lock(reportLock);
    DebugOutput::Get().GetNarrowStream() << text << '\n' << std::flush;
}

} // namespace Orb
