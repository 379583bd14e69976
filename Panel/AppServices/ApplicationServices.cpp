#include "Panel/AppServices/ApplicationServices.h"

#include <shared_mutex>

namespace
{

// Readers (any thread) hold it shared for the whole call, so the application cannot unregister and go
// while a call into it is under way.
std::shared_mutex& RegistrationLock()
{
    static std::shared_mutex lock;
    return lock;
}

IApplicationServices* gServices = nullptr;

} // namespace

IApplicationServices* SetApplicationServices(IApplicationServices* services)
{
    std::unique_lock lock(RegistrationLock());
    IApplicationServices* previous = gServices;
    gServices = services;
    return previous;
}

Orb::RCPtr<LRootModuleEngine> GetEngine()
{
    std::shared_lock lock(RegistrationLock());
    return gServices != nullptr ? gServices->GetEngine() : nullptr;
}

Orb::WString GetAppString(const Orb::WString& id)
{
    std::shared_lock lock(RegistrationLock());
    return gServices != nullptr ? gServices->GetAppString(id) : Orb::WString();
}

int32_t AppMessageBox(const Orb::WString& text, const Orb::WString& caption, uint32_t style)
{
    std::shared_lock lock(RegistrationLock());
    return gServices != nullptr ? gServices->AppMessageBox(text, caption, style) : 0;
}

Orb::IIniFileManager* GetAppIniFileManager()
{
    std::shared_lock lock(RegistrationLock());
    return gServices != nullptr ? gServices->GetIniFileManager() : nullptr;
}

int32_t GetAppSettingsHandle(int32_t kind)
{
    std::shared_lock lock(RegistrationLock());
    return gServices != nullptr ? gServices->GetSettingsHandle(kind) : 0;
}
