#include "Platform/Kernel/FileReplacement.h"
#include "Platform/Kernel/FileDescriptor.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace
{

bool WriteAll(int descriptor, std::span<const uint8_t> contents)
{
    while (!contents.empty())
    {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        contents = contents.subspan(static_cast<size_t>(written));
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Names unique within the process (pid) and among the process's own saves (counter); O_EXCL settles
// any clash with a file left behind by an earlier process of the same pid.
std::string TemporaryPathFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

} // namespace

bool ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> contents)
{
    if (path.empty() || path.back() == '/')
        return false;
    std::string temporaryPath;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt)
    {
        temporaryPath = TemporaryPathFor(path);
        descriptor =
            ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return false;
    }
    Platform::FileDescriptor temporary(descriptor);
    if (!temporary.IsOpen())
        return false;

    // The new file takes the permissions the old one had (a file made private stays private).
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        (void)::fchmod(temporary.Get(), status.st_mode & 07777);

    const bool written = WriteAll(temporary.Get(), contents) && ::fsync(temporary.Get()) == 0;
    if (!temporary.Close() || !written || ::rename(temporaryPath.c_str(), path.c_str()) != 0)
    {
        ::unlink(temporaryPath.c_str());
        return false;
    }

    // The rename itself is durable only once the folder is on disk; a file system that cannot flush
    // a folder still holds the whole new file, so that failure is not reported.
    Platform::FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        (void)::fsync(folder.Get());
    return true;
}

} // namespace Platform
