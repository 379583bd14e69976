/*
 * Gives the reference-counted settings manager its behaviour by passing each IIniFileManager call,
 * with its arguments and out values untouched, to a CIniFileManagerProxy made with the object. It
 * keeps no state of its own, so loading, defaults on failure and UTF-8 conversion all happen in
 * the proxy.
 */
#include "OrbFramework/System/Settings/LIniFileManager.h"

namespace Orb
{

// The proxy is made here and never replaced, so mProxy is non-null in every method below; a new
// manager has nothing loaded until Load runs.
LIniFileManager::LIniFileManager() : mProxy(std::make_unique<CIniFileManagerProxy>()) {}

// Destroying the proxy releases any library it still holds.
LIniFileManager::~LIniFileManager() = default;

RCPtr<LIniFileManager> LIniFileManager::Create()
{
    // Built on the heap and handed straight to an RCPtr, so the reference count decides its
    // lifetime.
    return RCPtr<LIniFileManager>(new LIniFileManager());
}

int32_t LIniFileManager::Load(const WString& folder)
{
    // S_FALSE when a complete library is already loaded; an incomplete one is reloaded by the
    // proxy.
    return mProxy->Load(folder);
}

int32_t LIniFileManager::Unload()
{
    return mProxy->Unload();
}

int32_t LIniFileManager::OpenIniFile(const WString& path, const WString& formatVersion,
                                     const WString& productName, int32_t& handle)
{
    return mProxy->OpenIniFile(path, formatVersion, productName, handle);
}

int32_t LIniFileManager::WriteIniFile(int32_t handle)
{
    return mProxy->WriteIniFile(handle);
}

bool LIniFileManager::DoesNodeExist(int32_t handle, const WString& node)
{
    return mProxy->DoesNodeExist(handle, node);
}

int32_t LIniFileManager::CloseIniFile(int32_t handle, int32_t writeFirst)
{
    return mProxy->CloseIniFile(handle, writeFirst);
}

int32_t LIniFileManager::GetIniValueInt(int32_t handle, const WString& key, int32_t defaultValue,
                                        int32_t& value)
{
    return mProxy->GetIniValueInt(handle, key, defaultValue, value);
}

int32_t LIniFileManager::SetIniValueInt(int32_t handle, const WString& key, int32_t value)
{
    return mProxy->SetIniValueInt(handle, key, value);
}

int32_t LIniFileManager::GetIniValueStr(int32_t handle, const WString& key, const WString& defaultText,
                                        WString& text)
{
    // On failure text holds defaultText, set by the proxy before anything else.
    return mProxy->GetIniValueStr(handle, key, defaultText, text);
}

int32_t LIniFileManager::SetIniValueStr(int32_t handle, const WString& key, const WString& text)
{
    return mProxy->SetIniValueStr(handle, key, text);
}

int32_t LIniFileManager::GetKeyCount(int32_t handle, const WString& node, int32_t& count)
{
    return mProxy->GetKeyCount(handle, node, count);
}

int32_t LIniFileManager::GetKeyNameAt(int32_t handle, const WString& node, int32_t index, WString& name)
{
    return mProxy->GetKeyNameAt(handle, node, index, name);
}

int32_t LIniFileManager::GetArrayCount(int32_t handle, const WString& key, int32_t& count)
{
    return mProxy->GetArrayCount(handle, key, count);
}

int32_t LIniFileManager::SetArrayCount(int32_t handle, const WString& key, int32_t count)
{
    return mProxy->SetArrayCount(handle, key, count);
}

int32_t LIniFileManager::GetArrayItemAt(int32_t handle, const WString& key, int32_t index, WString& text)
{
    return mProxy->GetArrayItemAt(handle, key, index, text);
}

int32_t LIniFileManager::SetArrayItemAt(int32_t handle, const WString& key, int32_t index,
                                        const WString& text)
{
    return mProxy->SetArrayItemAt(handle, key, index, text);
}

int32_t LIniFileManager::RemoveArrayItemAt(int32_t handle, const WString& key, int32_t index)
{
    // No range check here: index goes to the library as given, and whatever it answers comes back.
    return mProxy->RemoveArrayItemAt(handle, key, index);
}

} // namespace Orb
