#include "Libraries/IniFileManager/IniFileStorage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace IniFile
{

namespace
{

class Descriptor
{
public:
    explicit Descriptor(int descriptor) : mDescriptor(descriptor) {}
    ~Descriptor()
    {
        if (mDescriptor >= 0)
            ::close(mDescriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return mDescriptor; }
    bool IsOpen() const { return mDescriptor >= 0; }
    // Closing reports a failed delayed write on some file systems, so its result matters.
    bool Close()
    {
        const int descriptor = mDescriptor;
        mDescriptor = -1;
        return ::close(descriptor) == 0;
    }

private:
    int mDescriptor;
};

std::optional<std::string> RealPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

bool WriteAll(int descriptor, std::string_view contents)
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
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    return path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
}

// Names unique within the process (pid) and among the process's own saves (counter); O_EXCL settles
// any clash with a file left behind by an earlier process of the same pid.
std::string TemporaryPathFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

} // namespace

std::optional<std::string> ResolveSettingsPath(std::string_view path)
{
    if (path.empty() || path.back() == '/')
        return std::nullopt;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string_view::npos
                                   ? std::string(".")
                                   : std::string(path.substr(0, slash == 0 ? 1 : slash));
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (name == "." || name == "..")
        return std::nullopt;

    const std::optional<std::string> realFolder = RealPath(folder);
    if (!realFolder)
        return std::nullopt;
    std::string resolved = *realFolder == "/" ? "/" + name : *realFolder + "/" + name;

    struct stat status;
    if (::lstat(resolved.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    {
        // A link that leads nowhere yet is replaced by the file itself.
        if (std::optional<std::string> target = RealPath(resolved))
            resolved = std::move(*target);
    }
    return resolved;
}

ReadStatus ReadWholeFile(const std::string& path, std::size_t maximumSize, std::string& contents)
{
    contents.clear();
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.IsOpen())
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    struct stat status;
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return ReadStatus::Unreadable;
    if (static_cast<unsigned long long>(status.st_size) > maximumSize)
        return ReadStatus::TooLarge;

    contents.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    for (;;)
    {
        if (filled == contents.size())
        {
            // The file may have grown since fstat; read on to its real end, within the limit.
            if (contents.size() > maximumSize)
                return ReadStatus::TooLarge;
            contents.resize(contents.size() + 4096);
        }
        const ssize_t got = ::read(file.Get(), contents.data() + filled, contents.size() - filled);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            contents.clear();
            return ReadStatus::Unreadable;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    contents.resize(filled);
    if (filled > maximumSize)
        return ReadStatus::TooLarge;
    return ReadStatus::Ok;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents)
{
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
    Descriptor temporary(descriptor);
    if (!temporary.IsOpen())
        return false;

    // The new file takes the permissions the settings file had (a file made private stays private).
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
    Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        (void)::fsync(folder.Get());
    return true;
}

} // namespace IniFile
