// The library's state: the open settings files by handle, and the fifteen operations on them. One lock
// guards it all, so the exports may be called from any thread.
#pragma once

#include "Libraries/IniFileManager/IniDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace IniFile
{

class Store
{
public:
    static Store& Instance();

    int32_t Open(const char* path, const char* formatVersion, const char* productName, int32_t* handle);
    int32_t Write(int32_t handle);
    int32_t Close(int32_t handle, int32_t writeFirst);
    bool DoesNodeExist(int32_t handle, const char* nodePath);
    int32_t GetValueInt(int32_t handle, const char* keyPath, int32_t defaultValue, int32_t* value);
    int32_t SetValueInt(int32_t handle, const char* keyPath, int32_t value);
    int32_t GetValueText(int32_t handle, const char* keyPath, const char* defaultText, char* buffer,
                         int32_t bufferSize, int32_t* sizeNeeded);
    int32_t SetValueText(int32_t handle, const char* keyPath, const char* value);
    int32_t GetKeyCount(int32_t handle, const char* nodePath, int32_t* count);
    int32_t GetKeyNameAt(int32_t handle, const char* nodePath, int32_t index, char* buffer,
                         int32_t bufferSize, int32_t* sizeNeeded);
    int32_t GetArrayCount(int32_t handle, const char* keyPath, int32_t* count);
    int32_t SetArrayCount(int32_t handle, const char* keyPath, int32_t count);
    int32_t GetArrayItemAt(int32_t handle, const char* keyPath, int32_t index, char* buffer,
                           int32_t bufferSize, int32_t* sizeNeeded);
    int32_t SetArrayItemAt(int32_t handle, const char* keyPath, int32_t index, const char* value);
    int32_t RemoveArrayItemAt(int32_t handle, const char* keyPath, int32_t index);

private:
    // One settings file, shared by every handle opened on it, so that no handle overwrites another's
    // changes with an older copy.
    struct OpenFile
    {
        std::string path;
        Document document;
        int32_t handleCount = 0;
    };

    OpenFile* Find(int32_t handle);
    int32_t NewHandle();
    // Applies the change to a copy of the settings, saves the copy and only then keeps it, so that the
    // settings in memory never differ from the file after a failed save.
    int32_t Change(int32_t handle, const std::function<int32_t(Document&)>& change);
    // The readers' common checks, made under the lock: a bad handle or a malformed path fails; a
    // missing key or node is INI_OK with a null result, since what that means (a default, a zero
    // count, "not found") is each reader's to say.
    int32_t LookUpEntry(int32_t handle, const char* keyPath, const Entry*& entry);
    int32_t LookUpNode(int32_t handle, const char* nodePath, const Node*& node);

    std::mutex mMutex;
    std::unordered_map<int32_t, std::shared_ptr<OpenFile>> mHandles;
    std::unordered_map<std::string, std::shared_ptr<OpenFile>> mFilesByPath;
    int32_t mLastHandle = 0;
};

} // namespace IniFile
