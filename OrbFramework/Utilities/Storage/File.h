// A binary file on a POSIX descriptor, read and written at explicit or current positions, with every
// failed read, write, seek or size query thrown as a runtime error; and the path operations the
// framework needs (parent folder, folder creation, existence, folder listing, valid file names).
//
// Paths are UTF-8 on the system side and use "/"; every operation that takes a path also accepts "\"
// as a separator and turns it into "/".
#pragma once

#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LHolder.h"

#include <cstdint>

namespace Orb
{

class File
{
public:
    // Open flags; other bits are ignored.
    static constexpr uint32_t FileRead = 0x10000;           // every open file can be read
    static constexpr uint32_t FileReadWrite = 0x20000;      // without it Write throws
    static constexpr uint32_t FileExclusive = 0x40000;      // with FileCreate: fail when the file exists
    static constexpr uint32_t FileCreate = 0x80000;         // create a missing file; an existing one is kept
    static constexpr uint32_t FileDeleteOnClose = 0x100000; // delete the file when its descriptor closes

    // A closed file; Open opens it.
    File() = default;
    // Opens at once; whether that worked is IsOpen's to say (a file that cannot be opened stays closed).
    File(const WString& folderOrPath, const WString& fileName, uint32_t flags);
    // Shares the descriptor: it is closed by the last File that holds it.
    File(const File&) = default;
    // Closes this file first (when nothing else shares its descriptor), then shares the other's.
    File& operator=(const File& other);
    virtual ~File();

    // With a file name, opens folder + "/" + name (an empty folder gives "/" + name, from the root); with
    // an empty name the first argument is the whole path (both empty throws "invalid pathname"). 0 opened, 1
    // open already (nothing changes), E_FAIL when the system refuses (missing file without FileCreate,
    // existing file with FileCreate and FileExclusive, no access, a folder).
    virtual int32_t Open(const WString& folderOrPath, const WString& fileName, uint32_t flags);
    // Closes the descriptor when no other File shares it (deleting the file with FileDeleteOnClose)
    // and lets go of it; a File that shares its descriptor stays open. Always 0.
    virtual int32_t Close();
    // Reads up to count bytes at the offset (-1: the current position); the bytes read, 0 at the end.
    virtual int32_t Read(void* buffer, uint32_t count, int32_t offset);
    // Writes count bytes at the offset (-1: the current position); the bytes written.
    virtual int32_t Write(const void* data, uint32_t count, int32_t offset);
    // Moves the position (origin 0 start, 1 current, 2 end); the new position, -1 when refused or not
    // open, or when the position cannot be told in 32 bits. Never throws.
    virtual int32_t Seek(int32_t offset, int32_t origin);
    // The length in bytes.
    int32_t GetLength();

    bool IsOpen() const { return static_cast<bool>(mHandle); }
    const WString& GetName() const { return mName; }
    const WString& GetPath() const { return mPath; }
    uint32_t GetFlags() const { return mFlags; }

    // The long form of the path. This system has no short names: the path itself.
    static WString GetLongPath(const WString& path);
    // The path without its last component: "/a/b.txt" gives "/a", "/a" gives "/", "a" gives "".
    static WString GetParentFolder(const WString& path);
    // 1 when the folder exists; E_FAIL when the path names something that is not a folder; otherwise
    // creates every missing level: 0 when the folder exists afterwards, else E_FAIL.
    static int32_t CreateFolder(const WString& folder);
    // Creates every folder named by the path up to each separator after its first character, and the
    // whole path too when it names a folder. A folder path: whether it exists afterwards. A file path:
    // whether its folder exists (true when it has none).
    static bool CreateFolderTree(const WString& path, bool pathNamesFile);
    // True when the path names an existing entry that is not a folder.
    static bool Exists(const WString& path);
    // Fills the array with folder + "/" + name for every entry of the folder that is not a folder and
    // matches the pattern ("*" and "?", letters in either case), sorted by name. The count; E_NOTIMPL
    // for a missing folder; E_FAIL when the listing broke off (the names found so far stay).
    static int32_t ListFolder(const WString& folder, const WString& pattern, IArray<WString>& files);
    // A copy with each of \ / : * ? " < > | & ; , ^ ( ) replaced by "_".
    static WString MakeValidFileName(const WString& text);

private:
    // Holds the descriptor, closing it when the last File lets go of it.
    RCPtr<LHolder<int>> mHandle;
    WString mName;
    WString mPath;
    uint32_t mFlags = 0;
};

} // namespace Orb
