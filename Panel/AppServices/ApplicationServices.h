// What the engine and the program files use of the editor application: the one engine, the texts of
// the application's string table, modal message boxes and the settings files. The application object
// implements IApplicationServices and registers itself for as long as it exists; the free functions
// below reach it from any thread, and answer as "nothing there" while none is registered. Tests register
// substitutes.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <cstdint>

namespace Orb
{
class IIniFileManager;
}

// Message-box styles and results, with the values the application's message box takes and answers.
inline constexpr uint32_t AppMessageBoxStyleOk = 0x00000000;
inline constexpr uint32_t AppMessageBoxStyleIconError = 0x00000010;
inline constexpr int32_t AppMessageBoxResultOk = 1;

// Kinds of settings file the application keeps open.
inline constexpr int32_t SettingsKindApplication = 0; // "AppSettings.ini", common application data
inline constexpr int32_t SettingsKindUser = 1;        // "UserSettings.ini", local application data

class IApplicationServices
{
public:
    // A new reference to the engine the application holds; null before it has made one.
    virtual Orb::RCPtr<LRootModuleEngine> GetEngine() = 0;
    // The text of a string-table id; empty when the id is missing.
    virtual Orb::WString GetAppString(const Orb::WString& id) = 0;
    // Shows a modal box owned by the active root window, if any; the box's result.
    virtual int32_t AppMessageBox(const Orb::WString& text, const Orb::WString& caption, uint32_t style) = 0;
    // The application's settings manager, alive as long as the application; null when it has none.
    virtual Orb::IIniFileManager* GetIniFileManager() = 0;
    // The open settings file of the kind (opened on first use); 0 for another kind or when it cannot be
    // opened.
    virtual int32_t GetSettingsHandle(int32_t kind) = 0;

protected:
    ~IApplicationServices() = default;
};

// Registers the application (null: none); returns the one registered before. The registered object
// must stay alive until it is unregistered.
IApplicationServices* SetApplicationServices(IApplicationServices* services);

// Null while no application or no engine exists.
Orb::RCPtr<LRootModuleEngine> GetEngine();
// Empty while no application is registered.
Orb::WString GetAppString(const Orb::WString& id);
// 0 (no box shown) while no application is registered. The box is shown outside the registration lock:
// while it is up, its loop may reach the application again and registrations may change.
int32_t AppMessageBox(const Orb::WString& text, const Orb::WString& caption, uint32_t style);
// Null while no application is registered.
Orb::IIniFileManager* GetAppIniFileManager();
// 0 while no application is registered.
int32_t GetAppSettingsHandle(int32_t kind);
