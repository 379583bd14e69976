// Keeps programs in program files: writes the engine's 27 current values to a file and reads a file
// back, handing each stored value to the engine. It announces every load to its subscribers, shows the
// error box of a failed load on request, remembers the folder of the last save in the user settings,
// and loads a file when the "application" centre distributes "NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS".
//
// Every operation runs on the caller's thread (the UI thread); the engine guards its own state.
#pragma once

#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/Notification/NotificationHandler.h"
#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Panel/AppServices/FileDialogFolder.h"
#include "Panel/UI/DriverCommon/PresetManagerFileFormat.h"

#include <atomic>
#include <cstdint>

// Distributed on the manager, synchronously: before a file is read (no parameter) and after
// (LPresetFileLoadNotificationData with the load result, also when the load failed).
inline constexpr char16_t NID_PRESETFILE_PRE_LOAD[] = u"NID_PRESETFILE_PRE_LOAD";
inline constexpr char16_t NID_PRESETFILE_POST_LOAD[] = u"NID_PRESETFILE_POST_LOAD";
// Distributed by the "application" centre with the path to load (LWrapperStringable<WString>).
inline constexpr char16_t NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS[] =
    u"NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS";

namespace Orb
{

// The parameter of "NID_PRESETFILE_POST_LOAD".
class LPresetFileLoadNotificationData : public virtual LRefCountedObject
{
public:
    static RCPtr<LPresetFileLoadNotificationData> Create(int32_t result);

    // One of the load results of PresetFile::LoadResult.
    int32_t GetResult() const { return mResult; }

protected:
    explicit LPresetFileLoadNotificationData(int32_t result) : mResult(result) {}

private:
    const int32_t mResult;
};

class LPresetManager : public LNotificationClient, public LNotificationDistributor
{
public:
    // A manager registered for "NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS" on the "application" centre.
    // Throws the failed result when the registration fails.
    static RCPtr<LPresetManager> Create();

    // Announces the load, reads the file and, when the whole file is valid, hands its values to the
    // engine; announces the result and returns it: 0 loaded; -1 older format; -2 newer format; -3
    // unreadable or corrupt (nothing applied); -4 another device; -5 the engine did not take the values
    // (it is not connected, or it refused a value) and holds the program it held before; -6 the engine
    // holds (some of) the file's values but refused others or failed to write them to the device.
    int32_t LoadPresetFile(const WString& path);
    // Writes the engine's 27 current values as a program file, replacing the file only once the new one
    // is complete on the disk. 0, or E_FAIL (the old file as it was) when there is no engine, it does not
    // give 27 valid values, or the file cannot be written.
    int32_t WritePresetFile(const WString& path);

    // The error box of each failed load result.
    void ShowOlderFileMessage() const;
    void ShowNewerFileMessage() const;
    void ShowCorruptFileMessage() const;
    void ShowWrongDeviceMessage() const;
    void ShowTranslationFailureMessage() const;
    // The box that matches a load result from -1 to -6 (-6 shows the translation failure's); nothing
    // for any other result.
    void ShowLoadResultMessage(int32_t result) const;

    // After a save: stores the dialog's folder as "PresetLastFolderPath" in the user settings, when the
    // last WritePresetFile succeeded; lets go of the dialog in every case.
    void SaveLastPresetFolder(RCPtr<IFileDialogFolder> dialog);

    // Handler of "NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS": loads the file the notification names; 1.
    int32_t OnLoadControlPanelSettings(const RCPtr<LNotificationDistributor>& sender,
                                       const RCPtr<LNotification>& notification);

    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override;
    int32_t ReleaseInternalReferences() override;

protected:
    LPresetManager();
    ~LPresetManager() override;

private:
    using Handler = LNotificationHandler<LPresetManager>;

    int32_t ReadPresetFile(const WString& path);
    void ShowMessage(const char16_t* textId) const;

    RCPtr<Handler> mHandler;
    std::atomic<bool> mReceiving{false};
    std::atomic<bool> mLastWriteSucceeded{false};
};

} // namespace Orb
