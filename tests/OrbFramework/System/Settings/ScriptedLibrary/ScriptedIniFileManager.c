/* A stand-in INI library for the settings client's tests. It exports only some of the fifteen
 * functions (so loading it is a partial load), and its text reads answer as the name they are asked
 * for scripts, so that the client's buffer handling meets every answer a library may give.
 *
 * Names read by GetIniValueStr, GetKeyNameAt and GetArrayItemAt:
 *   "size:N"              a text of N 'x' bytes; -2 with N + 1 needed while the buffer is smaller
 *   "needed:N"            always -2 with N as the size needed
 *   "unterminated"        fills the whole buffer with 'y' and no terminator; 0
 *   "unterminated-retry"  -2 with 2000 needed, then fills the whole buffer with 'z' and no terminator; 0
 *   "retry-fails"         -2 with 2000 needed, then -9
 *   "fail"                -7
 *   "utf8"                "h" U+00E9 "t" U+1F600 as UTF-8
 *   anything else         the default text (GetIniValueStr) or the empty text */
#include "Libraries/IniFileManager/IniFileManagerExports.h"

#include <stdlib.h>
#include <string.h>

#define SCRIPTED_API __attribute__((visibility("default")))

static int32_t gTextReadCalls = 0;

SCRIPTED_API int32_t ScriptedTextReadCalls(void)
{
    return gTextReadCalls;
}

static int32_t Answer(const char* text, char* buffer, int32_t bufferSize, int32_t* sizeNeeded)
{
    const int32_t size = (int32_t)strlen(text) + 1;
    if (bufferSize < size)
    {
        *sizeNeeded = size;
        return INI_ERROR_BUFFER_TOO_SMALL;
    }
    memcpy(buffer, text, (size_t)size);
    return INI_OK;
}

static int32_t ScriptedRead(const char* name, const char* defaultText, char* buffer, int32_t bufferSize,
                            int32_t* sizeNeeded)
{
    ++gTextReadCalls;
    if (strncmp(name, "size:", 5) == 0)
    {
        const int32_t length = (int32_t)strtol(name + 5, NULL, 10);
        if (bufferSize < length + 1)
        {
            *sizeNeeded = length + 1;
            return INI_ERROR_BUFFER_TOO_SMALL;
        }
        memset(buffer, 'x', (size_t)length);
        buffer[length] = '\0';
        return INI_OK;
    }
    if (strncmp(name, "needed:", 7) == 0)
    {
        *sizeNeeded = (int32_t)strtol(name + 7, NULL, 10);
        return INI_ERROR_BUFFER_TOO_SMALL;
    }
    if (strcmp(name, "unterminated") == 0)
    {
        memset(buffer, 'y', (size_t)bufferSize);
        return INI_OK;
    }
    if (strcmp(name, "unterminated-retry") == 0 || strcmp(name, "retry-fails") == 0)
    {
        if (bufferSize < 2000)
        {
            *sizeNeeded = 2000;
            return INI_ERROR_BUFFER_TOO_SMALL;
        }
        if (name[0] == 'r')
        {
            return INI_ERROR_IO;
        }
        memset(buffer, 'z', (size_t)bufferSize);
        return INI_OK;
    }
    if (strcmp(name, "fail") == 0)
    {
        return INI_ERROR_NOT_A_NUMBER;
    }
    if (strcmp(name, "utf8") == 0)
    {
        return Answer("h\xC3\xA9t\xF0\x9F\x98\x80", buffer, bufferSize, sizeNeeded);
    }
    if (strcmp(name, "not-utf8") == 0)
    {
        return Answer("ab\xFF" "cd", buffer, bufferSize, sizeNeeded);
    }
    if (strcmp(name, "cut-utf8") == 0)
    {
        return Answer("ab\xE2\x82", buffer, bufferSize, sizeNeeded);
    }
    return Answer(defaultText != NULL ? defaultText : "", buffer, bufferSize, sizeNeeded);
}

SCRIPTED_API int32_t OpenIniFile(const char* path, const char* formatVersion, const char* productName,
                                 int32_t* handle)
{
    (void)formatVersion;
    (void)productName;
    *handle = strcmp(path, "refused") == 0 ? 0 : 7;
    return *handle != 0 ? INI_OK : INI_ERROR_IO;
}

SCRIPTED_API int32_t GetIniValueInt(int32_t handle, const char* keyPath, int32_t defaultValue, int32_t* value)
{
    (void)handle;
    *value = strcmp(keyPath, "answer") == 0 ? 42 : defaultValue;
    return INI_OK;
}

SCRIPTED_API int32_t GetIniValueStr(int32_t handle, const char* keyPath, const char* defaultText,
                                    char* buffer, int32_t bufferSize, int32_t* sizeNeeded)
{
    (void)handle;
    return ScriptedRead(keyPath, defaultText, buffer, bufferSize, sizeNeeded);
}

SCRIPTED_API int32_t GetKeyNameAt(int32_t handle, const char* nodePath, int32_t index, char* buffer,
                                  int32_t bufferSize, int32_t* sizeNeeded)
{
    (void)handle;
    (void)index;
    return ScriptedRead(nodePath, NULL, buffer, bufferSize, sizeNeeded);
}

SCRIPTED_API int32_t GetArrayItemAt(int32_t handle, const char* keyPath, int32_t index, char* buffer,
                                    int32_t bufferSize, int32_t* sizeNeeded)
{
    (void)handle;
    (void)index;
    return ScriptedRead(keyPath, NULL, buffer, bufferSize, sizeNeeded);
}
