#include "Platform/Kernel/FileReplacement.h"
#include "Platform/Kernel/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names unique within the process (pid) and among the process's own saves (counter), in the form
// ".<name>.<pid>.<counter>.tmp"; O_EXCL settles any clash with a file left behind by an earlier
// process of the same pid.
std::string TemporaryPathFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

// The pid in a temporary name of the file called name, or 0 when entry is no such name.
pid_t TemporaryNameOwner(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    const size_t dot = middle.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == middle.size() || dot > 9)
        return 0;
    for (size_t i = 0; i < middle.size(); ++i)
    {
        if (i != dot && (middle[i] < '0' || middle[i] > '9'))
            return 0;
    }
    return static_cast<pid_t>(std::stol(middle.substr(0, dot)));
}

bool ProcessIsRunning(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

bool ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> contents, unsigned newFileMode)
{
    if (path.empty() || path.back() == '/')
        return false;
    RemoveAbandonedTemporaryFiles(path);

    // The new file takes the permissions the old one had (a file made private stays private), and has
    // no wider ones at any time: the contents are often the very ones the old file's mode protected.
    struct stat status;
    const bool replacing = ::stat(path.c_str(), &status) == 0;
    const mode_t mode = replacing ? (status.st_mode & 07777) : (newFileMode & 07777);

    std::string temporaryPath;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt)
    {
        temporaryPath = TemporaryPathFor(path);
        descriptor =
            ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (descriptor < 0 && errno != EEXIST)
            return false;
    }
    Platform::FileDescriptor temporary(descriptor);
    if (!temporary.IsOpen())
        return false;
    // The umask may have taken bits the old file had: they are given back.
    if (replacing)
        (void)::fchmod(temporary.Get(), mode);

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

int RemoveAbandonedTemporaryFiles(const std::string& path)
{
    const std::string name = NameOf(path);
    if (name.empty())
        return 0;
    DIR* folder = ::opendir(FolderOf(path).c_str());
    if (folder == nullptr)
        return 0;
    const std::string prefix = path.substr(0, path.size() - name.size());
    const pid_t self = ::getpid();
    int removed = 0;
    while (const dirent* entry = ::readdir(folder))
    {
        const pid_t owner = TemporaryNameOwner(entry->d_name, name);
        if (owner <= 0 || owner == self || ProcessIsRunning(owner))
            continue;
        if (::unlink((prefix + entry->d_name).c_str()) == 0)
            ++removed;
    }
    ::closedir(folder);
    return removed;
}

} // namespace Platform
