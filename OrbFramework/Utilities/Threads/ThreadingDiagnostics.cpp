#include "OrbFramework/Utilities/Threads/ThreadingDiagnostics.h"

#include "OrbFramework/System/Debug/DebugOutput.h"

#include <string>

namespace Orb
{

namespace
{

std::u16string Widen(std::string_view text)
{
    // The reports' own texts are ASCII.
    return std::u16string(text.begin(), text.end());
}

} // namespace

void WriteThreadingDiagnostic(std::string_view text)
{
    // These reports come from any thread: the stream's formatting state is shared.
    const auto lock = DebugOutput::LockStreams();
    auto& stream = DebugOutput::Get().GetNarrowStream();
    stream << text << '\n' << std::flush;
}

void WriteThreadingDiagnostic(std::string_view before, std::u16string_view name, std::string_view after)
{
    const auto lock = DebugOutput::LockStreams();
    auto& stream = DebugOutput::Get().GetWideStream();
    stream << Widen(before) << name << Widen(after) << u"\n" << std::flush;
}

} // namespace Orb
