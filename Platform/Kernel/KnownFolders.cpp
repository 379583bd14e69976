/*
 * Resolves the user's home, data, configuration and documents folders from XDG variables, the
 * password database and user-dirs.dirs. Every returned path goes through WithoutTrailingSeparators
 * and relative values are refused, so results are absolute or empty. Documents needs
 * LocalApplicationData to find user-dirs.dirs, and it and UnderHome both rest on GetHomeFolder.
 */
#include "Platform/Kernel/KnownFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace Platform
{

namespace
{

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

std::string WithoutTrailingSeparators(std::string path)
{
    // A lone "/" is kept so the root stays a path; "/home/u//" becomes "/home/u".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The XDG rules ignore relative paths in these variables.
std::string AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || !IsAbsolute(value))
        return {};
    return WithoutTrailingSeparators(value);
}

std::string UnderHome(const char* relativePath)
{
    const std::string home = GetHomeFolder();
    if (home.empty())
        return {};
    // Avoids "//" when home is the root: "/" and ".config" give "/.config".
    return home == "/" ? home + relativePath : home + "/" + relativePath;
}

bool IsFolder(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A value of user-dirs.dirs: "$HOME/Documents" or "/absolute/path", shell-quoted with backslash escapes.
std::string ParseUserDirectoryValue(const std::string& quoted)
{
    if (quoted.size() < 2 || quoted.front() != '"')
        return {};
    std::string value;
    bool closed = false;
    for (size_t i = 1; i < quoted.size(); ++i)
    {
        const char c = quoted[i];
        // A backslash takes the next character literally; a backslash at the very end is kept as
        // itself.
        if (c == '\\' && i + 1 < quoted.size())
            value += quoted[++i];
        else if (c == '"')
        {
            closed = true;
            break;
        }
        else
            value += c;
    }
    // An unterminated quote refuses the whole value; anything after the closing quote is ignored.
    if (!closed)
        return {};
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0)
    {
        const std::string home = GetHomeFolder();
        if (home.empty())
            return {};
        // substr(5) drops "$HOME" and keeps the rest: "$HOME/Documents" with home "/home/u" gives
        // "/home/u/Documents".
        return WithoutTrailingSeparators(home + value.substr(5));
    }
    return IsAbsolute(value) ? WithoutTrailingSeparators(value) : std::string();
}

std::string DocumentsFromUserDirectories()
{
    const std::string configuration = GetKnownFolder(KnownFolder::LocalApplicationData);
    if (configuration.empty())
        return {};
    // A missing or unreadable file yields no lines, so found stays empty and the caller falls
    // back.
    std::ifstream file(configuration + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string found;
    while (std::getline(file, line))
    {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#' || line.compare(start, key.size(), key) != 0)
            continue;
        // The last assignment wins, as when the file is sourced by a shell.
        found = ParseUserDirectoryValue(line.substr(start + key.size()));
    }
    return found;
}

} // namespace

std::string GetHomeFolder()
{
    std::string home = AbsoluteFromEnvironment("HOME");
    if (!home.empty())
        return home;
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 4096);
    passwd entry{};
    passwd* result = nullptr;
    // ERANGE means the buffer is too small, so it doubles up to 1 MiB; any other failure or an
    // unknown user leaves result null.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < 1u << 20)
        buffer.resize(buffer.size() * 2);
    if (result == nullptr || result->pw_dir == nullptr || !IsAbsolute(result->pw_dir))
        return {};
    return WithoutTrailingSeparators(result->pw_dir);
}

std::string GetKnownFolder(KnownFolder folder)
{
    switch (folder)
    {
    case KnownFolder::CommonApplicationData:
    {
        std::string path = AbsoluteFromEnvironment("XDG_DATA_HOME");
        return path.empty() ? UnderHome(".local/share") : path;
    }
    case KnownFolder::LocalApplicationData:
    {
        std::string path = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
        return path.empty() ? UnderHome(".config") : path;
    }
    case KnownFolder::Documents:
    {
        std::string path = DocumentsFromUserDirectories();
        if (!path.empty())
            return path;
        std::string standard = UnderHome("Documents");
        // Falls back to the home folder when ~/Documents is not an existing folder; that may
        // itself be empty.
        return IsFolder(standard) ? standard : GetHomeFolder();
    }
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace Platform
