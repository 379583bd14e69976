/*
 * Wraps a POSIX descriptor in a File that keeps it in a reference-counted holder, so copies share
 * one open file and only the last sharer closes it, deleting the file when asked. Open joins a
 * folder and a name, maps the flags onto open() and refuses folders. Read and Write share one
 * seek-and-transfer helper and throw on failure, while Seek and the static folder helpers return
 * codes.
 */
#include "OrbFramework/Utilities/Storage/File.h"

#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

namespace Orb
{

namespace
{

// The system's form of a path: UTF-8 with "/" for every separator.
std::string SystemPath(const WString& path)
{
    std::string text = NString(path).GetData();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// One read or write at the offset (-1: where the file stands), retried when a signal interrupts it.
// Gives the name of the step that failed ("lseek" or the transfer's own), or null with the byte count
// in done; the caller throws, so that the error names the caller.
template <typename Transfer>
const char* TransferAt(int descriptor, int32_t offset, const char* transferName, int32_t& done,
                       Transfer transfer)
{
    // The position lseek returns must equal the offset asked for; anything else, including -1 for
    // an error, counts as a failed seek.
    if (offset != -1 && lseek(descriptor, offset, SEEK_SET) != offset)
    {
        return "lseek";
    }
    ssize_t result;
    // A transfer that a signal interrupts before it moves any byte returns -1 with EINTR and is
    // tried again; a partial count is handed back as it is, so callers may get fewer bytes than
    // they asked for.
    do
    {
        result = transfer(descriptor);
    } while (result < 0 && errno == EINTR);
    if (result < 0)
    {
        return transferName;
    }
    done = static_cast<int32_t>(result);
    return nullptr;
}

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

bool IsFolder(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsNonFolder(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

char FoldCase(char c)
{
    // Only ASCII letters fold; every other byte, including each byte of a multi-byte UTF-8
    // character, must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "*" any run of characters, "?" one character (one byte of UTF-8 text), letters in either case, as
// the original system's folder search matched. "*.*" matches every name.
bool MatchesPattern(const char* pattern, const char* name)
{
    if (std::string_view(pattern) == "*.*")
    {
        return true;
    }
    // These remember the last '*': on a mismatch the star swallows one more name character and
    // matching resumes after it. For "*.txt" against "a.txt" the star starts empty, '.' fails
    // against 'a', and the retry from ".txt" matches.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0')
    {
        if (*pattern == '*')
        {
            starPattern = ++pattern;
            starName = name;
        }
        else if (*pattern == '?' || (*pattern != '\0' && FoldCase(*pattern) == FoldCase(*name)))
        {
            ++pattern;
            ++name;
        }
        else if (starPattern != nullptr)
        {
            pattern = starPattern;
            name = ++starName;
        }
        else
        {
            return false;
        }
    }
    // Stars left once the name is used up match the empty rest, so "ab*" matches "ab".
    while (*pattern == '*')
    {
        ++pattern;
    }
    return *pattern == '\0';
}

} // namespace

File::File(const WString& folderOrPath, const WString& fileName, uint32_t flags) : mFlags(flags)
{
    // A failed open leaves no handle, so later reads and writes throw "file not open"; an empty
    // folder and an empty name throw from here.
    Open(folderOrPath, fileName, flags);
}

File& File::operator=(const File& other)
{
    if (this != &other)
    {
        // The left side's own descriptor is closed, or left to its other sharers, before it takes
        // a share of the other's holder.
        Close();
        mHandle = nullptr;
        mHandle = other.mHandle;
        mName = other.mName;
        mPath = other.mPath;
        mFlags = other.mFlags;
    }
    return *this;
}

File::~File()
{
    Close();
}

int32_t File::Open(const WString& folderOrPath, const WString& fileName, uint32_t flags)
{
    // An open File keeps its descriptor, path and flags, and reports S_FALSE.
    if (mHandle)
    {
        return S_FALSE;
    }
    if (!fileName.IsEmpty())
    {
        mName = fileName;
        mPath = folderOrPath;
        // The separator is added only when the folder lacks one at its end: "docs" and "a.txt"
        // give "docs/a.txt", and "docs\" gives "docs\a.txt".
        if (folderOrPath.IsEmpty() || !IsSeparator(folderOrPath.GetData()[folderOrPath.GetLength() - 1]))
        {
            mPath += WString(u"/");
        }
        mPath += fileName;
    }
    else
    {
        if (folderOrPath.IsEmpty())
        {
            ORB_THROW_RUNTIME_ERROR("invalid pathname");
        }
        mName.Empty();
        mPath = folderOrPath;
    }
    mFlags = flags;

    // Without FileReadWrite the file opens read-only; FileExclusive counts only together with
    // FileCreate, and then creation fails when the file already exists.
    int access = (flags & FileReadWrite) != 0 ? O_RDWR : O_RDONLY;
    if ((flags & FileCreate) != 0)
    {
        access |= O_CREAT;
        if ((flags & FileExclusive) != 0)
        {
            access |= O_EXCL;
        }
    }
    const int descriptor = open(SystemPath(mPath).c_str(), access | O_CLOEXEC, 0666);
    if (descriptor < 0)
    {
        return E_FAIL;
    }
    // A folder opens for reading on this system but is no file to read.
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode))
    {
        close(descriptor);
        return E_FAIL;
    }
    mHandle = LHolder<int>::Create();
    mHandle->Value() = descriptor;
    return S_OK;
}

int32_t File::Close()
{
    // A descriptor shared with another File stays open for it; the last one to close closes it.
    if (!mHandle || mHandle->GetReferenceCount() != 1)
    {
        return S_OK;
    }
    close(mHandle->Value());
    // The file is removed by its path only here, after its descriptor is closed by the last
    // sharer.
    if ((mFlags & FileDeleteOnClose) != 0)
    {
        unlink(SystemPath(mPath).c_str());
    }
    mHandle = nullptr;
    return S_OK;
}

int32_t File::Read(void* buffer, uint32_t count, int32_t offset)
{
    if (!mHandle)
    {
        ORB_THROW_RUNTIME_ERROR("file not open");
    }
    int32_t done = 0;
    // Offset -1 reads from the current position; the result is the number of bytes read, 0 at the
    // end of the file.
    if (const char* failedStep = TransferAt(
            mHandle->Value(), offset, "read", done,
            [&](int descriptor) { return read(descriptor, buffer, std::min<uint32_t>(count, INT32_MAX)); }))
    {
        ORB_THROW_RUNTIME_ERROR(failedStep);
    }
    return done;
}

int32_t File::Write(const void* data, uint32_t count, int32_t offset)
{
    // The flags are checked first, so a read-only File throws this even when it is not open.
    if ((mFlags & FileReadWrite) == 0)
    {
        ORB_THROW_RUNTIME_ERROR("file is read only");
    }
    if (!mHandle)
    {
        ORB_THROW_RUNTIME_ERROR("file not open");
    }
    int32_t done = 0;
    if (const char* failedStep = TransferAt(
            mHandle->Value(), offset, "write", done,
            [&](int descriptor) { return write(descriptor, data, std::min<uint32_t>(count, INT32_MAX)); }))
    {
        ORB_THROW_RUNTIME_ERROR(failedStep);
    }
    return done;
}

int32_t File::Seek(int32_t offset, int32_t origin)
{
    if (!mHandle || origin < 0 || origin > 2)
    {
        return -1;
    }
    static constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const off_t position = lseek(mHandle->Value(), offset, kOrigins[origin]);
    return position < 0 || position > INT32_MAX ? -1 : static_cast<int32_t>(position);
}

int32_t File::GetLength()
{
    struct stat status
    {
    };
    if (!mHandle || fstat(mHandle->Value(), &status) != 0)
    {
        ORB_THROW_RUNTIME_ERROR("fstat");
    }
    // Callers size a buffer by this length: a file it cannot describe is an error, not a wrong size.
    if (status.st_size > INT32_MAX)
    {
        ORB_THROW_RUNTIME_ERROR("file too large");
    }
    return static_cast<int32_t>(status.st_size);
}

WString File::GetLongPath(const WString& path)
{
    return path;
}

WString File::GetParentFolder(const WString& path)
{
    const char16_t* text = path.GetData();
    // Scans back to the last separator: "/a/b" gives "/a", "/a" gives "/", and "a" gives an empty
    // string.
    int32_t last = static_cast<int32_t>(path.GetLength()) - 1;
    while (last >= 0 && !IsSeparator(text[last]))
    {
        --last;
    }
    if (last < 0)
    {
        return WString();
    }
    // The root keeps its separator.
    return last == 0 ? path.Left(1) : path.Left(last);
}

int32_t File::CreateFolder(const WString& folder)
{
    const std::string path = SystemPath(folder);
    // S_FALSE when the folder already exists; E_FAIL when a file stands at that path.
    if (IsFolder(path))
    {
        return S_FALSE;
    }
    if (IsNonFolder(path))
    {
        return E_FAIL;
    }
    return CreateFolderTree(folder, false) ? S_OK : E_FAIL;
}

bool File::CreateFolderTree(const WString& path, bool pathNamesFile)
{
    const std::string text = SystemPath(path);
    size_t lastSeparator = std::string::npos;
    // Each prefix ending before a "/" is created in turn, starting at index 1 so that a leading
    // "/" never asks for an empty name.
    for (size_t i = 1; i < text.size(); ++i)
    {
        if (text[i] == '/')
        {
            // Existing levels and the like refuse; only the end result counts.
            mkdir(text.substr(0, i).c_str(), 0777);
            lastSeparator = i;
        }
    }
    // With pathNamesFile the last part is a file name and is not created; success means its parent
    // exists or the path has no folder part. "a/b/c.txt" makes "a" and "a/b", then checks "a/b".
    if (!pathNamesFile)
    {
        mkdir(text.c_str(), 0777);
        return IsFolder(text);
    }
    return lastSeparator == std::string::npos || IsFolder(text.substr(0, lastSeparator));
}

bool File::Exists(const WString& path)
{
    return IsNonFolder(SystemPath(path));
}

int32_t File::ListFolder(const WString& folder, const WString& pattern, IArray<WString>& files)
{
    files.Clear();
    const std::string folderPath = SystemPath(folder);
    if (!IsFolder(folderPath))
    {
        return E_NOTIMPL;
    }
    DIR* listing = opendir(folderPath.c_str());
    if (listing == nullptr)
    {
        return E_FAIL;
    }
    const std::string wanted = NString(pattern).GetData();
    const std::string prefix = folderPath.empty() || folderPath.back() == '/' ? folderPath : folderPath + "/";
    std::vector<std::string> found;
    bool broken = false;
    for (;;)
    {
        // A null entry means either the end or an error, and only errno, reset before each call,
        // tells the two apart.
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr)
        {
            broken = errno != 0;
            break;
        }
        // Folders are left out even when their names match; each match is kept as a full path.
        if (MatchesPattern(wanted.c_str(), entry->d_name) && IsNonFolder(prefix + entry->d_name))
        {
            found.push_back(prefix + entry->d_name);
        }
    }
    closedir(listing);
    // Sorted by the byte values of the UTF-8 paths, independent of the order readdir gives.
    std::sort(found.begin(), found.end());
    for (const std::string& path : found)
    {
        files.Append(WString(path.c_str()));
    }
    // After a read error the names found so far are still in files, but the result is E_FAIL
    // instead of the count.
    return broken ? E_FAIL : static_cast<int32_t>(files.GetCount());
}

WString File::MakeValidFileName(const WString& text)
{
    WString valid = text;
    // Each listed character becomes '_', one for one: "a:b?c" gives "a_b_c".
    valid.ReplaceChars(u"\\/:*?\"<>|&;,^()", u'_');
    return valid;
}

} // namespace Orb
