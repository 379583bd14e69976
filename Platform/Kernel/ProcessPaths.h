// Where the running program lives: the libraries it ships with are found beside it.
#pragma once

#include <string>

namespace Platform
{

// Absolute path of the running executable (UTF-8, any length); empty when the system cannot tell.
std::string GetExecutablePath();

// The folder of the executable, without a trailing "/" (except for the root folder itself); empty when
// the executable's path is unknown.
std::string GetExecutableFolder();

} // namespace Platform
