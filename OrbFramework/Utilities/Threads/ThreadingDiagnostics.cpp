#include "OrbFramework/Utilities/Threads/ThreadingDiagnostics.h"

#include "OrbFramework/System/Debug/DebugOutput.h"

#include <mutex>
#include <string>

namespace Orb
{

namespace
{

// The debug streams are not safe for writers on several threads; these reports come from any thread.
std::mutex& DiagnosticLock()
{
    static std::mutex lock;
    return lock;
}

std::u16string Widen(std::string_view text)
{
    // The reports' own texts are ASCII.
    return std::u16string(text.begin(), text.end());
}

} // namespace

void WriteThreadingDiagnostic(std::string_view text)
{
    std::lock_guard guard(DiagnosticLock());
    auto& stream = DebugOutput::Get().GetNarrowStream();
    stream << text << '\n' << std::flush;
}

void WriteThreadingDiagnostic(std::string_view before, std::u16string_view name, std::string_view after)
{
    std::lock_guard guard(DiagnosticLock());
    auto& stream = DebugOutput::Get().GetWideStream();
    stream << Widen(before) << name << Widen(after) << u"\n" << std::flush;
}

} // namespace Orb
