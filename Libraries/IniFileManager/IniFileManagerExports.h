/* The C interface of the settings library libIniFileManager.so: an INI store reached through fifteen
 * exports. Shared by the library and by the settings client that loads it at run time.
 *
 * Texts cross as UTF-8 with a terminating zero. Results are 32-bit: 0 is success, a negative value a
 * failure (see IniFileResult). The three text reads answer INI_ERROR_BUFFER_TOO_SMALL when the caller's
 * buffer cannot hold the text and its terminator; the out size then holds the bytes needed, terminator
 * included, never more than INI_FILE_MAX_TEXT_SIZE. Every change is on disk when its call returns. */
#ifndef INI_FILE_MANAGER_EXPORTS_H
#define INI_FILE_MANAGER_EXPORTS_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(INI_FILE_MANAGER_BUILDING)
#define INI_FILE_MANAGER_API __attribute__((visibility("default")))
#else
#define INI_FILE_MANAGER_API
#endif

#ifdef __cplusplus
extern "C"
{
#endif

    enum IniFileResult
    {
        INI_OK = 0,
        /* A text read's buffer is too small; the out size holds the bytes needed. */
        INI_ERROR_BUFFER_TOO_SMALL = -2,
        /* The handle is not one that OpenIniFile gave, or it was closed. */
        INI_ERROR_INVALID_HANDLE = -3,
        /* A null pointer where a text or out value is required, a malformed key or node path, a negative
         * buffer size or count. */
        INI_ERROR_INVALID_ARGUMENT = -4,
        /* An index outside the array or the node's key list. */
        INI_ERROR_NOT_FOUND = -5,
        /* A value read or written as an array, or an array read or written as a value. */
        INI_ERROR_WRONG_KIND = -6,
        /* A value read as an integer is not a decimal 32-bit integer; the default is given. */
        INI_ERROR_NOT_A_NUMBER = -7,
        /* The file is not in the library's INI format (see FORMAT.md); it is left untouched. */
        INI_ERROR_CORRUPT_FILE = -8,
        /* The file or its folder could not be read or written; a failed change leaves file and store as
         * they were. */
        INI_ERROR_IO = -9,
        /* A text, array or file over the limits below; nothing changed. */
        INI_ERROR_TOO_LARGE = -10,
        INI_ERROR_OUT_OF_MEMORY = -11,
        INI_ERROR_INTERNAL = -12
    };

    enum IniFileLimit
    {
        /* Largest text (value, array item, key name) in bytes, its terminator included. */
        INI_FILE_MAX_TEXT_SIZE = 1024 * 1024,
        /* Most items one array holds. */
        INI_FILE_MAX_ARRAY_COUNT = 65536,
        /* Largest settings file in bytes: far above real settings, low enough to bound what a damaged
         * file can make the library hold in memory. */
        INI_FILE_MAX_FILE_SIZE = 4 * 1024 * 1024
    };

    /* Opens the settings file at path (it need not exist yet; its folder must). The two texts name the
     * settings' format version and product; they head a file the library creates. Opening a file that is
     * open already gives a new handle onto the same settings. *handle is 0 on failure. */
    INI_FILE_MANAGER_API int32_t OpenIniFile(const char* path, const char* formatVersion,
                                             const char* productName, int32_t* handle);
    /* Writes the settings to disk once more (every change is saved at once anyway). */
    INI_FILE_MANAGER_API int32_t WriteIniFile(int32_t handle);
    /* Closes the handle; a non-zero writeFirst writes the file once more before. The handle is closed
     * whatever the write gives. */
    INI_FILE_MANAGER_API int32_t CloseIniFile(int32_t handle, int32_t writeFirst);
    /* Node paths are names joined by "/"; the empty path is the root, which always exists. */
    INI_FILE_MANAGER_API bool DoesNodeExist(int32_t handle, const char* nodePath);

    /* Keys are key paths: the node path, "/", the key name; a bare name is a key of the root. A missing key
     * reads as the default. */
    INI_FILE_MANAGER_API int32_t GetIniValueInt(int32_t handle, const char* keyPath, int32_t defaultValue,
                                                int32_t* value);
    INI_FILE_MANAGER_API int32_t SetIniValueInt(int32_t handle, const char* keyPath, int32_t value);
    INI_FILE_MANAGER_API int32_t GetIniValueStr(int32_t handle, const char* keyPath, const char* defaultText,
                                                char* buffer, int32_t bufferSize, int32_t* sizeNeeded);
    INI_FILE_MANAGER_API int32_t SetIniValueStr(int32_t handle, const char* keyPath, const char* value);

    /* A node's keys (values and arrays, in file order); a missing node has none. */
    INI_FILE_MANAGER_API int32_t GetKeyCount(int32_t handle, const char* nodePath, int32_t* count);
    INI_FILE_MANAGER_API int32_t GetKeyNameAt(int32_t handle, const char* nodePath, int32_t index,
                                              char* buffer, int32_t bufferSize, int32_t* sizeNeeded);

    /* Arrays: a missing array has no items. SetArrayCount adds empty items or drops the last ones;
     * SetArrayItemAt replaces an item or, at index == count, appends one; RemoveArrayItemAt moves the
     * following items down. */
    INI_FILE_MANAGER_API int32_t GetArrayCount(int32_t handle, const char* keyPath, int32_t* count);
    INI_FILE_MANAGER_API int32_t SetArrayCount(int32_t handle, const char* keyPath, int32_t count);
    INI_FILE_MANAGER_API int32_t GetArrayItemAt(int32_t handle, const char* keyPath, int32_t index,
                                                char* buffer, int32_t bufferSize, int32_t* sizeNeeded);
    INI_FILE_MANAGER_API int32_t SetArrayItemAt(int32_t handle, const char* keyPath, int32_t index,
                                                const char* value);
    INI_FILE_MANAGER_API int32_t RemoveArrayItemAt(int32_t handle, const char* keyPath, int32_t index);

    /* The exports' types, for a caller that binds them with dlsym. */
    typedef int32_t (*OpenIniFileFunction)(const char*, const char*, const char*, int32_t*);
    typedef int32_t (*WriteIniFileFunction)(int32_t);
    typedef int32_t (*CloseIniFileFunction)(int32_t, int32_t);
    typedef bool (*DoesNodeExistFunction)(int32_t, const char*);
    typedef int32_t (*GetIniValueIntFunction)(int32_t, const char*, int32_t, int32_t*);
    typedef int32_t (*SetIniValueIntFunction)(int32_t, const char*, int32_t);
    typedef int32_t (*GetIniValueStrFunction)(int32_t, const char*, const char*, char*, int32_t, int32_t*);
    typedef int32_t (*SetIniValueStrFunction)(int32_t, const char*, const char*);
    typedef int32_t (*GetKeyCountFunction)(int32_t, const char*, int32_t*);
    typedef int32_t (*GetKeyNameAtFunction)(int32_t, const char*, int32_t, char*, int32_t, int32_t*);
    typedef int32_t (*GetArrayCountFunction)(int32_t, const char*, int32_t*);
    typedef int32_t (*SetArrayCountFunction)(int32_t, const char*, int32_t);
    typedef int32_t (*GetArrayItemAtFunction)(int32_t, const char*, int32_t, char*, int32_t, int32_t*);
    typedef int32_t (*SetArrayItemAtFunction)(int32_t, const char*, int32_t, const char*);
    typedef int32_t (*RemoveArrayItemAtFunction)(int32_t, const char*, int32_t);

#ifdef __cplusplus
}
#endif

#endif
