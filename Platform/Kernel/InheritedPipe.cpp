/*
 * Reads a descriptor number from an environment variable, removes the variable first, and keeps
 * the number only when it names an open FIFO above standard error, then marks it close-on-exec.
 */
#include "Platform/Kernel/InheritedPipe.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace Platform
{

int TakeInheritedPipe(const char* variable)
{
    const char* value = std::getenv(variable);
    const std::string text = value != nullptr ? value : "";
    ::unsetenv(variable);
    // At most nine digits, so atoi cannot overflow an int.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int descriptor = std::atoi(text.c_str());
    struct stat info
    {
    };
    if (descriptor <= 2 || ::fstat(descriptor, &info) != 0 || !S_ISFIFO(info.st_mode))
        return -1;
    const int flags = ::fcntl(descriptor, F_GETFD);
    if (flags < 0 || ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC) != 0)
        return -1;
    return descriptor;
}

} // namespace Platform
