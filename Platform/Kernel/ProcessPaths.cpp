#include "Platform/Kernel/ProcessPaths.h"

#include <unistd.h>

#include <vector>

namespace Platform
{

std::string GetExecutablePath()
{
    // readlink does not say how long the link is: grow until the answer no longer fills the buffer.
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetExecutableFolder()
{
    const std::string path = GetExecutablePath();
    const size_t lastSeparator = path.find_last_of('/');
    if (lastSeparator == std::string::npos)
        return {};
    return lastSeparator == 0 ? std::string("/") : path.substr(0, lastSeparator);
}

} // namespace Platform
