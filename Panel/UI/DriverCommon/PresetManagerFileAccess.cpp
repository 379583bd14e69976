#include "Panel/UI/DriverCommon/PresetManagerFileAccess.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <atomic>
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

std::string ToSystemPath(const WString& path)
{
    const NString narrow(path);
    std::string text(narrow.GetData(), narrow.GetLength());
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
    return text;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return mFd; }
    bool IsOpen() const { return mFd >= 0; }
    // The close's own result: on some file systems a failed write shows only here.
    bool Close()
    {
        const int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0;
    }

private:
    int mFd;
};

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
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

void SyncFolder(const std::string& folder)
{
    // Makes the rename itself durable; a folder that cannot be synced does not undo the save.
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen())
        ::fsync(directory.Get());
}

} // namespace

int64_t ReadFileStart(const WString& path, uint8_t* buffer, size_t capacity)
{
    const std::string systemPath = ToSystemPath(path);
    if (systemPath.empty())
        return -1;
    // Not blocking: a named pipe picked by mistake must not hang the editor.
    Descriptor file(::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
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
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    struct stat existing
    {
    };
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        return E_FAIL;

    static std::atomic<uint32_t> sequence{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporary = folder + "/." + name + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(sequence.fetch_add(1)) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return E_FAIL;
    }
    if (fd < 0)
        return E_FAIL;
    Descriptor file(fd);
    if (replacing)
        ::fchmod(file.Get(), existing.st_mode & 07777);

    const bool written = WriteAll(file.Get(), data, size) && ::fsync(file.Get()) == 0;
    const bool closed = file.Close();
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return E_FAIL;
    }
    SyncFolder(folder);
    return S_OK;
}

} // namespace Orb::PresetFile
