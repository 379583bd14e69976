/*
 * Demangles run-time type names through the C++ ABI library.
 */
#include "OrbFramework/objectbase/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Orb
{

std::string GetTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw compiler name follows "class " instead.
    return std::string("class ") + (status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace Orb
