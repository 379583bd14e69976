/*
 * Maps logical library names to Linux shared-object file names. It also wraps a dlopen handle that
 * is closed on destruction and whose ownership moves with the object, and it keeps the latest
 * dynamic-linker message in mLastError.
 */
#include "Platform/Kernel/DynamicLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <utility>

namespace Platform
{

namespace
{

// Case folding covers ASCII only: just A to Z are lowered.
bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b)
                      {
                          auto lower = [](char c)
                          { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
                          return lower(a) == lower(b);
                      });
}

std::string TakeDynamicLinkerError(const char* fallback)
{
    // dlerror returns the latest message and clears it, so a second call returns null; the
    // fallback covers a failure that left no message.
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}

} // namespace

std::string LibraryFileName(std::string_view logicalName)
{
    std::string name(logicalName);
    std::replace(name.begin(), name.end(), '\\', '/');
    const size_t fileStart = name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1;
    const std::string folder = name.substr(0, fileStart);
    std::string file = name.substr(fileStart);
    // A name already ending in ".so" (in any case) or containing ".so." (case-sensitively) passes
    // unchanged, such as "libz.so.1". Otherwise "plugins\Bar.dll" becomes "plugins/libBar.so" and
    // "Foo" becomes "libFoo.so".
    if (file.empty() || EndsWithNoCase(file, ".so") || file.find(".so.") != std::string::npos)
        return name;
    if (EndsWithNoCase(file, ".dll"))
        file.resize(file.size() - 4);
    return folder + "lib" + file + ".so";
}

DynamicLibrary::~DynamicLibrary()
{
    Close();
}

// The moved-from object is left with a null handle, so the Close in its destructor does nothing.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr)), mLastError(std::move(other.mLastError))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other)
    {
        Close();
        mHandle = std::exchange(other.mHandle, nullptr);
        mLastError = std::move(other.mLastError);
    }
    return *this;
}

bool DynamicLibrary::Open(const std::string& path)
{
    Close();
    mLastError.clear();
    if (path.empty())
    {
        mLastError = "no library path given";
        return false;
    }
    // RTLD_NOW resolves every undefined symbol while loading, so missing dependencies fail here
    // rather than at a later call. RTLD_LOCAL keeps this library's symbols from resolving
    // libraries loaded afterwards.
    mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
    {
        mLastError = TakeDynamicLinkerError("the library could not be loaded");
        return false;
    }
    return true;
}

void* DynamicLibrary::FindSymbol(const char* name) const
{
    if (mHandle == nullptr || name == nullptr)
        return nullptr;
    // Clears any stale message, so that only a failure of this dlsym call is the one recorded.
    dlerror();
    void* address = dlsym(mHandle, name);
    if (address == nullptr)
        mLastError = TakeDynamicLinkerError("symbol not found");
    return address;
}

bool DynamicLibrary::Close()
{
    if (mHandle == nullptr)
        return false;
    const bool closed = dlclose(mHandle) == 0;
    if (!closed)
        mLastError = TakeDynamicLinkerError("the library could not be released");
    // The handle is dropped even when dlclose fails, so a second Close returns false.
    mHandle = nullptr;
    return closed;
}

} // namespace Platform
