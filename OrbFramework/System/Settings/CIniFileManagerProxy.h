// The system's side of the INI library: loads libIniFileManager.so from the executable's folder (or a
// given one) by its full path, binds its fifteen exports and calls them with UTF-8 text.
#pragma once

#include "Libraries/IniFileManager/IniFileManagerExports.h"
#include "OrbFramework/System/Settings/IIniFileManager.h"
#include "Platform/Kernel/DynamicLibrary.h"

#include <functional>
#include <string>

namespace Orb
{

class CIniFileManagerProxy : public IIniFileManager
{
public:
    // The library's logical name; LibraryFileName turns it into this platform's file name.
    static constexpr const char* kLibraryName = "IniFileManager.dll";
    // Text reads start with a buffer of this many bytes and retry once with the size the library asks.
    static constexpr int32_t kFirstReadSize = 1024;

    CIniFileManagerProxy() = default;
    virtual ~CIniFileManagerProxy();

    CIniFileManagerProxy(const CIniFileManagerProxy&) = delete;
    CIniFileManagerProxy& operator=(const CIniFileManagerProxy&) = delete;

    // A library missing some exports stays loaded and its other operations work, but it does not count
    // as loaded already: the next Load releases it and tries again.
    int32_t Load(const WString& folder) override;
    int32_t Unload() override;
    int32_t OpenIniFile(const WString& path, const WString& formatVersion, const WString& productName,
                        int32_t& handle) override;
    int32_t WriteIniFile(int32_t handle) override;
    bool DoesNodeExist(int32_t handle, const WString& node) override;
    int32_t CloseIniFile(int32_t handle, int32_t writeFirst) override;
    int32_t GetIniValueInt(int32_t handle, const WString& key, int32_t defaultValue, int32_t& value) override;
    int32_t SetIniValueInt(int32_t handle, const WString& key, int32_t value) override;
    int32_t GetIniValueStr(int32_t handle, const WString& key, const WString& defaultText,
                           WString& text) override;
    int32_t SetIniValueStr(int32_t handle, const WString& key, const WString& text) override;
    int32_t GetKeyCount(int32_t handle, const WString& node, int32_t& count) override;
    int32_t GetKeyNameAt(int32_t handle, const WString& node, int32_t index, WString& name) override;
    int32_t GetArrayCount(int32_t handle, const WString& key, int32_t& count) override;
    int32_t SetArrayCount(int32_t handle, const WString& key, int32_t count) override;
    int32_t GetArrayItemAt(int32_t handle, const WString& key, int32_t index, WString& text) override;
    int32_t SetArrayItemAt(int32_t handle, const WString& key, int32_t index, const WString& text) override;
    int32_t RemoveArrayItemAt(int32_t handle, const WString& key, int32_t index) override;

    bool IsLoaded() const { return mLibrary.IsOpen(); }
    // Loaded with all fifteen exports.
    bool IsComplete() const { return mComplete; }

    // The full path Load takes the library from: the folder ("\" read as "/"), or the executable's
    // folder when it is empty, never a bare name for the system's search. Empty when the executable's
    // folder is unknown.
    static std::string GetLibraryPath(const WString& folder);

private:
    struct Exports
    {
        OpenIniFileFunction openIniFile = nullptr;
        WriteIniFileFunction writeIniFile = nullptr;
        CloseIniFileFunction closeIniFile = nullptr;
        DoesNodeExistFunction doesNodeExist = nullptr;
        GetIniValueIntFunction getIniValueInt = nullptr;
        SetIniValueIntFunction setIniValueInt = nullptr;
        GetIniValueStrFunction getIniValueStr = nullptr;
        SetIniValueStrFunction setIniValueStr = nullptr;
        GetKeyCountFunction getKeyCount = nullptr;
        GetKeyNameAtFunction getKeyNameAt = nullptr;
        GetArrayCountFunction getArrayCount = nullptr;
        SetArrayCountFunction setArrayCount = nullptr;
        GetArrayItemAtFunction getArrayItemAt = nullptr;
        SetArrayItemAtFunction setArrayItemAt = nullptr;
        RemoveArrayItemAtFunction removeArrayItemAt = nullptr;
    };

    // One call of a text-reading export into the given buffer.
    using TextRead = std::function<int32_t(char* buffer, int32_t size, int32_t* sizeNeeded)>;
    static int32_t ReadText(const TextRead& read, WString& text);

    Platform::DynamicLibrary mLibrary;
    Exports mExports;
    bool mComplete = false;
};

} // namespace Orb
