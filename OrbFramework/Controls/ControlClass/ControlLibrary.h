// The control library's entry into the framework: hands the creator of every class the library has so
// far to the framework's table of "Framework." class names, and installs what the control base and the
// root window ask of the library (the string-table menu builder, the dialog close box). The
// application calls it once before its start-up registers the framework classes with its factory.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>
#include <vector>

namespace Orb
{

class LControlFactory;

// 0, or the first refused hand-over. With a factory, the names are also registered with it at once
// (for a factory whose application has already started).
int32_t RegisterControlLibraryClasses(LControlFactory* factory = nullptr);

// The "Framework." names the library creates, in the framework's registration order.
std::vector<WString> GetControlLibraryClassNames();

// A text of the application's string table, or of the framework's when the application's lacks the
// id; empty when neither has it or there is no application.
WString GetApplicationString(const WString& id);

} // namespace Orb
