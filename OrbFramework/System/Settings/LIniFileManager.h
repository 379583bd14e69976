// The settings manager the application holds: a reference-counted IIniFileManager that owns the INI
// library's proxy and forwards every operation to it.
#pragma once

#include "OrbFramework/System/Settings/CIniFileManagerProxy.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <memory>

namespace Orb
{

// Virtual inheritance of LRefCountedObject keeps a single count even when other bases derive from
// it too; callers hold the manager through RCPtr, as Create returns it.
class LIniFileManager : public IIniFileManager, public virtual LRefCountedObject
{
public:
    LIniFileManager();
    ~LIniFileManager() override;

    // Copying is refused because the unique_ptr owns the proxy, and the proxy holds an open
    // library that must be released once.
    LIniFileManager(const LIniFileManager&) = delete;
    LIniFileManager& operator=(const LIniFileManager&) = delete;

    // The way the application gets a manager; its proxy starts unloaded.
    static RCPtr<LIniFileManager> Create();

    // These overrides only forward; their results and out-value rules are the proxy's, as
    // IIniFileManager lists them.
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

private:
    // Owned by this manager alone and made in the constructor; it goes away with the manager,
    // taking any loaded library with it.
    std::unique_ptr<CIniFileManagerProxy> mProxy;
};

} // namespace Orb
