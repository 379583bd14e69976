// The one place where the thread runners and object pools report what they could only survive, not
// repair (a thread that would not stop, a block freed twice), on the framework's debug output.
#pragma once

#include <string_view>

namespace Orb
{

// Writes one line to the debug output and flushes it; safe from any thread.
void WriteThreadingDiagnostic(std::string_view text);
// The same with a wide part (a thread's name) between two narrow parts.
void WriteThreadingDiagnostic(std::string_view before, std::u16string_view name, std::string_view after);

} // namespace Orb
