// The settings store as the rest of the system sees it: INI files opened by path and read and written
// key by key through a settings handle. Texts are wide; the store beneath takes them as UTF-8.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>

namespace Orb
{

class IIniFileManager
{
public:
    // Loads the INI library from the folder (empty: the executable's folder). 0 loaded, 1 loaded
    // already, E_FAIL when the library or one of its exports is missing.
    virtual int32_t Load(const WString& folder) = 0;
    // 1 when nothing was loaded; else 0 when the library was released, E_FAIL when the system refused.
    virtual int32_t Unload() = 0;

    // The operations below answer E_FAIL (DoesNodeExist false) while the library or their export is
    // missing; each out value is set to its default before anything else. Other results come from the
    // library unchanged.
    virtual int32_t OpenIniFile(const WString& path, const WString& formatVersion, const WString& productName,
                                int32_t& handle) = 0;
    virtual int32_t WriteIniFile(int32_t handle) = 0;
    virtual bool DoesNodeExist(int32_t handle, const WString& node) = 0;
    virtual int32_t CloseIniFile(int32_t handle, int32_t writeFirst) = 0;
    virtual int32_t GetIniValueInt(int32_t handle, const WString& key, int32_t defaultValue,
                                   int32_t& value) = 0;
    virtual int32_t SetIniValueInt(int32_t handle, const WString& key, int32_t value) = 0;
    virtual int32_t GetIniValueStr(int32_t handle, const WString& key, const WString& defaultText,
                                   WString& text) = 0;
    virtual int32_t SetIniValueStr(int32_t handle, const WString& key, const WString& text) = 0;
    virtual int32_t GetKeyCount(int32_t handle, const WString& node, int32_t& count) = 0;
    virtual int32_t GetKeyNameAt(int32_t handle, const WString& node, int32_t index, WString& name) = 0;
    virtual int32_t GetArrayCount(int32_t handle, const WString& key, int32_t& count) = 0;
    virtual int32_t SetArrayCount(int32_t handle, const WString& key, int32_t count) = 0;
    virtual int32_t GetArrayItemAt(int32_t handle, const WString& key, int32_t index, WString& text) = 0;
    virtual int32_t SetArrayItemAt(int32_t handle, const WString& key, int32_t index,
                                   const WString& text) = 0;
    virtual int32_t RemoveArrayItemAt(int32_t handle, const WString& key, int32_t index) = 0;

protected:
    ~IIniFileManager() = default;
};

} // namespace Orb
