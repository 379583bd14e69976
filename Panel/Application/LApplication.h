// The editor's application object: the one LApplicationBase<LApplication>, made by the start routine
// and published as the application through which the framework, the engine and the program files reach
// the editor. It registers the editor's control classes, creates the MIDI manager and the device
// engine (and releases them in the opposite order), keeps the two settings files open, and answers the
// names and folders the framework asks for.
#pragma once

#include "OrbFramework/Application/LApplicationBase.h"
#include "OrbFramework/System/Settings/LIniFileManager.h"
#include "Panel/AppServices/ApplicationServices.h"
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class LRootModuleEngine;

class LApplication : public Orb::LApplicationBase<LApplication>, public IApplicationServices
{
public:
    // What the editor's start-up may be given in place of the real parts (tests).
    struct Parts
    {
        Orb::LDesktopApplication::Services desktop;
        // The folder the settings library is loaded from; empty: the system's search (beside the
        // executable first).
        Orb::WString iniLibraryFolder;
        // False: no MIDI manager and no engine (tests of the application alone).
        bool createEngine = true;
        // Makers of the MIDI manager and the engine; null: the real ones.
        std::function<Orb::RCPtr<Orb::LMidiManager>()> makeMidiManager;
        std::function<Orb::RCPtr<LRootModuleEngine>()> makeEngine;
    };

    LApplication(const Orb::RCPtr<Orb::LControlFactory>& factory,
                 const Orb::RCPtr<Orb::LStringTable>& frameworkStrings, const Orb::NString& commandLine,
                 uint16_t languageId);
    LApplication(const Orb::RCPtr<Orb::LControlFactory>& factory,
                 const Orb::RCPtr<Orb::LStringTable>& frameworkStrings, const Orb::NString& commandLine,
                 uint16_t languageId, Parts parts);

    // ---- Names ----
    Orb::WString GetCompanyName() override;
    Orb::WString GetProductName() override;
    Orb::WString GetVersion() override;
    Orb::WString GetProductVersion() { return GetVersion(); }
    Orb::WString GetSettingsVersion() override { return u"1_0_0"; }
    Orb::WString GetApplicationName() override { return GetProductName(); }
    Orb::WString GetRootControlName() override { return u"mainControl"; }
    uint16_t GetLanguageId() override { return mLanguageId; }
    bool CanExit() const { return true; }

    // ---- Services ----
    Orb::CursorHandle GetCursor(const Orb::WString& name) override;
    // 0 the executable's folder, 1 "::" (the embedded resources), 2 and 3 the shared and the user's
    // application data folders under the company and product names (made when missing), 4 to 6 the
    // documents folder; any other id throws an out-of-range error "Unknown Path ID.".
    Orb::WString GetFolder(int32_t pathId) override;
    // Seconds since the application object was made.
    double GetElapsedSeconds() override;
    double GetTime() { return GetElapsedSeconds(); }
    int32_t RunModalWindow(const Orb::RCPtr<Orb::LControl>& control, int32_t flags)
    {
        return RunModal(control, flags);
    }
    Orb::LIniFileManager* GetApplicationIniFileManager() override { return mIniFiles.Get(); }
    Orb::IIniFileManager* GetIniFileManagerInterface() { return GetIniFileManager(); }
    // 0 the application settings, 1 the user settings, opened on first use and then kept; 0 for any
    // other id or when the file cannot be opened (a later call tries again).
    int32_t GetSettingsFile(int32_t fileId) override;
    Orb::RCPtr<Orb::LMidiManager> GetMidiManager() const { return mMidiManager; }
    const Orb::RCPtr<LRootModuleEngine>& GetEngineMember() const { return mEngine; }

    // The main control's position and size from the skin, moved into the work area where it would
    // stand partly outside it.
    Orb::RectI GetInitialMainWindowRect() override;

    // The main window for the skin's root control; a skin without the root control throws a runtime
    // error.
    int32_t CreateMainWindow(int32_t rendererKind) override;

    // The piece-by-piece start-up: the framework's, the "GHK_WIN" hot keys, the editor's control
    // classes, the MIDI manager and the engine.
    int32_t RunApplicationStartup() override;
    int32_t ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>& sender,
                                const Orb::RCPtr<Orb::LNotification>& notification) override;
    bool OnIdle(bool first) override;

    // The operations' names of the start routine for the same operations.
    int32_t HandleStartupCommandLine(const Orb::WString& text)
    {
        return HandleCommandLineBeforeStartup(text);
    }
    int32_t HandleStartedCommandLine(const Orb::WString& text) { return HandleCommandLineAfterStartup(text); }
    int32_t HandleSecondInstanceCommandLine(const Orb::WString& text)
    {
        return HandleForwardedCommandLine(text);
    }

    // A later instance's hand-over (any thread): at the next idle pass the main window is restored,
    // raised with its last modal window, and given the text.
    void QueueHandOver(std::string utf8CommandLine);

    // Runs once, at the first idle pass with a main window: by then its first frame is presented.
    void SetFirstFrameAction(std::function<void()> action) { mFirstFrameAction = std::move(action); }

    // ---- IApplicationServices ----
    Orb::RCPtr<LRootModuleEngine> GetEngine() override { return mEngine; }
    Orb::WString GetAppString(const Orb::WString& id) override;
    int32_t AppMessageBox(const Orb::WString& text, const Orb::WString& caption, uint32_t style) override;
    Orb::IIniFileManager* GetIniFileManager() override { return mIniFiles.Get(); }
    int32_t GetSettingsHandle(int32_t kind) override { return GetSettingsFile(kind); }

protected:
    ~LApplication() override;

private:
    void DeliverHandOvers();

    uint16_t mLanguageId;
    bool mCreateEngine;
    std::function<Orb::RCPtr<Orb::LMidiManager>()> mMakeMidiManager;
    std::function<Orb::RCPtr<LRootModuleEngine>()> mMakeEngine;
    Orb::RCPtr<Orb::LIniFileManager> mIniFiles;
    Orb::RCPtr<LRootModuleEngine> mEngine;
    int32_t mApplicationSettings = 0;
    int32_t mUserSettings = 0;
    Orb::RCPtr<Orb::LMidiManager> mMidiManager;
    uint32_t mLastTick;
    double mElapsedSeconds = 0.0;
    std::mutex mHandOverLock;
    std::vector<std::string> mHandOvers;
    // Set with each hand-over queued, taken by the delivery.
    std::atomic<bool> mHandOverWaiting{false};
    std::function<void()> mFirstFrameAction;
};
