/*
 * Finds where the settings file really lives, reads it into memory within a size bound, and hands
 * writes to the platform's atomic file replacement. The store resolves a path once and uses the
 * result for both reading and replacing.
 */
#include "Libraries/IniFileManager/IniFileStorage.h"

#include "Platform/Kernel/FileDescriptor.h"
#include "Platform/Kernel/FileReplacement.h"

#include <algorithm>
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

std::optional<std::string> RealPath(const std::string& path)
{
    // realpath with a null buffer returns memory from malloc; unique_ptr with free releases it on
    // every return.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

} // namespace

std::optional<std::string> ResolveSettingsPath(std::string_view path)
{
    if (path.empty() || path.back() == '/')
        return std::nullopt;
    // Splits at the last slash: "a/b.ini" gives folder "a"; "/b.ini" keeps "/" as its folder;
    // "b.ini" uses ".".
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
    // Avoids a double slash at the root: "/" and "b.ini" give "/b.ini".
    std::string resolved = *realFolder == "/" ? "/" + name : *realFolder + "/" + name;

    struct stat status;
    // lstat looks at the name itself, not at a link target; a missing file keeps the
    // folder-resolved path.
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
    // O_NONBLOCK keeps open from hanging on a FIFO, which the S_ISREG check then refuses; O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    Platform::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.IsOpen())
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    struct stat status;
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return ReadStatus::Unreadable;
    // Widened to unsigned long long so a large st_size is compared without truncation.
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
            // Grows in 4096-byte steps. A file of exactly maximumSize fills the buffer, grows
            // once, reads 0 bytes and still counts as Ok.
            contents.resize(contents.size() + 4096);
        }
        const ssize_t got = ::read(file.Get(), contents.data() + filled, contents.size() - filled);
        if (got < 0)
        {
            // A read cut short by a signal is retried, not treated as a failure.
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
    // Catches a file that grew past the limit while it was being read.
    if (filled > maximumSize)
        return ReadStatus::TooLarge;
    return ReadStatus::Ok;
}

// Passes the text as the byte span the platform call takes.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents)
{
    // A new settings file is private to its user: it may hold paths and device names.
    return Platform::ReplaceFileAtomically(
        path, std::span(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()), 0600);
}

} // namespace IniFile
