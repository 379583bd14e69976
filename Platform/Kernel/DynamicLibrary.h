// Shared libraries loaded at run time, and the mapping from the logical library names the system uses
// ("IniFileManager.dll") to the file names of this platform ("libIniFileManager.so").
#pragma once

#include <string>
#include <string_view>

namespace Platform
{

// "IniFileManager.dll" -> "libIniFileManager.so"; a folder in front is kept (with "\" turned into "/").
// A name that already ends in ".so" or carries a ".so." version is returned with only the separators
// changed; a name without extension gets the "lib" prefix and ".so".
std::string LibraryFileName(std::string_view logicalName);

class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();

    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    // Loads the library from the path (a bare file name goes through the system's library search).
    // Any library open before is closed first. False with a readable GetLastError on failure.
    bool Open(const std::string& path);

    bool IsOpen() const { return mHandle != nullptr; }

    // Address of an exported symbol, null when the library is not open or does not export it.
    void* FindSymbol(const char* name) const;

    template <typename Function> Function FindFunction(const char* name) const
    {
        return reinterpret_cast<Function>(FindSymbol(name));
    }

    // True when the library was open and is now released.
    bool Close();

    const std::string& GetLastError() const { return mLastError; }

private:
    void* mHandle = nullptr;
    mutable std::string mLastError;
};

} // namespace Platform
