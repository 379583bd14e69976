#include "Panel/UI/DriverCommon/PresetManagerFileAccess.h"

#include "OrbFramework/objectbase/OrbResult.h"
#include "Platform/Kernel/FileDescriptor.h"
#include "Platform/Kernel/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Orb::PresetFile
{

namespace
{

// The path as the system takes it: every character as chosen (a backslash is a character of a name here).
std::string ToSystemPath(const WString& path)
{
    const NString narrow(path);
    return std::string(narrow.GetData(), narrow.GetLength());
}

// The file the save replaces: a symbolic link stays a link, its target gets the new program.
std::string ResolveTarget(const std::string& path)
{
    struct stat status
    {
    };
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    {
        if (char* resolved = ::realpath(path.c_str(), nullptr))
        {
            std::string target(resolved);
            std::free(resolved);
            return target;
        }
    }
    return path;
}

} // namespace

int64_t ReadFileStart(const WString& path, uint8_t* buffer, size_t capacity)
{
    const std::string systemPath = ToSystemPath(path);
    if (systemPath.empty())
        return -1;
    // What killed saves of this file left behind goes with the next open, as with the next save.
    Platform::RemoveAbandonedTemporaryFiles(ResolveTarget(systemPath));
    // Not blocking: a named pipe picked by mistake must not hang the editor.
    Platform::FileDescriptor file(::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen())
        return -1;
    struct stat status
    {
    };
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    size_t total = 0;
    while (total < capacity)
    {
        const ssize_t got = ::read(file.Get(), buffer + total, capacity - total);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(total);
}

int32_t ReplaceFile(const WString& path, const uint8_t* data, size_t size)
{
    const std::string requested = ToSystemPath(path);
    if (requested.empty() || requested.back() == '/')
        return E_FAIL;
    const std::string target = ResolveTarget(requested);
    struct stat existing
    {
    };
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return E_FAIL;
    return Platform::ReplaceFileAtomically(target, std::span(data, size)) ? S_OK : E_FAIL;
}

} // namespace Orb::PresetFile
