// Readable class names from run-time type information, for the default ToString and failure texts.
#pragma once

#include <string>
#include <typeinfo>

namespace Orb
{

// "class " followed by the demangled qualified name, e.g. "class Orb::LRefCountedObject".
std::string GetTypeName(const std::type_info& type);

} // namespace Orb
