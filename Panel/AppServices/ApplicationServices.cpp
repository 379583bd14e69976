#include "Panel/AppServices/ApplicationServices.h"

#include <shared_mutex>

namespace
{

// Readers (any thread) hold it shared for the whole call, so the application cannot unregister and go
// while a call into it is under way. The message box is the exception: it is modal, and what its loop
// runs may call in again on the same thread or register on another.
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
    // The box is shown without the lock by the application registered when it was asked for; that
    // application shows its boxes on its own thread and unregisters there once its loop is over, so
    // it outlives every box it shows.
    IApplicationServices* services = nullptr;
    {
        std::shared_lock lock(RegistrationLock());
        services = gServices;
    }
    return services != nullptr ? services->AppMessageBox(text, caption, style) : 0;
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
