// The fifteen C entry points. No exception may cross into the caller, so each one turns them into
// result codes.
#include "Libraries/IniFileManager/IniFileManagerExports.h"

#include "Libraries/IniFileManager/IniStore.h"

#include <new>

namespace
{

// Every export runs its store call through this, so the exception-to-code mapping lives in one
// place.
template <typename Operation> int32_t Guarded(Operation&& operation) noexcept
{
    try
    {
        // Instance is reached inside the try, so an exception while the static store is first
        // built is caught as well.
        return operation(IniFile::Store::Instance());
    }
    catch (const std::bad_alloc&)
    {
        // Allocation failure gets its own code so the caller can tell it from other failures.
        return INI_ERROR_OUT_OF_MEMORY;
    }
    catch (...)
    {
        // Any other exception type, whatever it is, becomes INI_ERROR_INTERNAL.
        return INI_ERROR_INTERNAL;
    }
}

} // namespace

extern "C"
{

    // The lambdas capture the parameters by reference; they run before Guarded returns, so the
    // parameters outlive them.
    int32_t OpenIniFile(const char* path, const char* formatVersion, const char* productName, int32_t* handle)
    {
        return Guarded([&](IniFile::Store& store)
                       { return store.Open(path, formatVersion, productName, handle); });
    }

    int32_t WriteIniFile(int32_t handle)
    {
        return Guarded([&](IniFile::Store& store) { return store.Write(handle); });
    }

    int32_t CloseIniFile(int32_t handle, int32_t writeFirst)
    {
        return Guarded([&](IniFile::Store& store) { return store.Close(handle, writeFirst); });
    }

    bool DoesNodeExist(int32_t handle, const char* nodePath)
    {
        // The store's bool is carried through the int32_t wrapper as 1 or 0; an exception gives a
        // negative code, which differs from 1 and so reads as false.
        return Guarded([&](IniFile::Store& store) -> int32_t
                       { return store.DoesNodeExist(handle, nodePath); }) == 1;
    }

    int32_t GetIniValueInt(int32_t handle, const char* keyPath, int32_t defaultValue, int32_t* value)
    {
        // value goes through unchecked; the store refuses a null value and writes the default into
        // it before it looks the key up.
        return Guarded([&](IniFile::Store& store)
                       { return store.GetValueInt(handle, keyPath, defaultValue, value); });
    }

    int32_t SetIniValueInt(int32_t handle, const char* keyPath, int32_t value)
    {
        return Guarded([&](IniFile::Store& store) { return store.SetValueInt(handle, keyPath, value); });
    }

    int32_t GetIniValueStr(int32_t handle, const char* keyPath, const char* defaultText, char* buffer,
                           int32_t bufferSize, int32_t* sizeNeeded)
    {
        // The three text reads share one contract: bufferSize counts the terminator, buffer may be
        // null only with a size of 0, and sizeNeeded may be null.
        return Guarded(
            [&](IniFile::Store& store)
            { return store.GetValueText(handle, keyPath, defaultText, buffer, bufferSize, sizeNeeded); });
    }

    int32_t SetIniValueStr(int32_t handle, const char* keyPath, const char* value)
    {
        return Guarded([&](IniFile::Store& store) { return store.SetValueText(handle, keyPath, value); });
    }

    int32_t GetKeyCount(int32_t handle, const char* nodePath, int32_t* count)
    {
        return Guarded([&](IniFile::Store& store) { return store.GetKeyCount(handle, nodePath, count); });
    }

    int32_t GetKeyNameAt(int32_t handle, const char* nodePath, int32_t index, char* buffer,
                         int32_t bufferSize, int32_t* sizeNeeded)
    {
        return Guarded(
            [&](IniFile::Store& store)
            { return store.GetKeyNameAt(handle, nodePath, index, buffer, bufferSize, sizeNeeded); });
    }

    int32_t GetArrayCount(int32_t handle, const char* keyPath, int32_t* count)
    {
        return Guarded([&](IniFile::Store& store) { return store.GetArrayCount(handle, keyPath, count); });
    }

    int32_t SetArrayCount(int32_t handle, const char* keyPath, int32_t count)
    {
        // The store refuses a negative count as an invalid argument and a count above
        // INI_FILE_MAX_ARRAY_COUNT as too large.
        return Guarded([&](IniFile::Store& store) { return store.SetArrayCount(handle, keyPath, count); });
    }

    int32_t GetArrayItemAt(int32_t handle, const char* keyPath, int32_t index, char* buffer,
                           int32_t bufferSize, int32_t* sizeNeeded)
    {
        return Guarded(
            [&](IniFile::Store& store)
            { return store.GetArrayItemAt(handle, keyPath, index, buffer, bufferSize, sizeNeeded); });
    }

    int32_t SetArrayItemAt(int32_t handle, const char* keyPath, int32_t index, const char* value)
    {
        // An index beyond the current count, not just equal to it, gives INI_ERROR_NOT_FOUND.
        return Guarded([&](IniFile::Store& store)
                       { return store.SetArrayItemAt(handle, keyPath, index, value); });
    }

    int32_t RemoveArrayItemAt(int32_t handle, const char* keyPath, int32_t index)
    {
        // A missing key or an index outside the items gives INI_ERROR_NOT_FOUND, and the file is
        // not written.
        return Guarded([&](IniFile::Store& store)
                       { return store.RemoveArrayItemAt(handle, keyPath, index); });
    }

} // extern "C"
