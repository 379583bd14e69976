// "PresetEditor.MainControl.DeviceView": the editing surface. It is the device of the parameter tree
// (its panels are the device's channels, transport, pad banks and knob bank), binds the program bank's
// buttons and the menu commands and hot keys: get and send programs, open and save program files,
// open the user guide, show the about box and exit.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/System/FileDialog/LFileDialog.h"
#include "Panel/UI/DriverCommon/LStatusView.h"

#include <map>
#include <memory>
#include <vector>

namespace Orb
{

class LMidiManager;
class LPresetManager;
class DocumentViewer;

class LDeviceView : public LControlClass<LDeviceView, LControl>, public IDevice
{
public:
    using LControl::GetParent;
    LDeviceView(LControl* parent, const WString& name);

    int32_t Initialize() override;
    int32_t RegisterNotifications() override;
    // The main menu's command target leaves every item as the menu table defines it.
    int32_t UpdateMenuItem(const IMenuDescription* menu, int32_t itemIndex, const WString& notificationId,
                           LMenuItemState& state) override;

    // The status view made by Initialize (null before).
    RCPtr<LStatusView> GetStatusView() const { return mStatusView; }

    RCPtr<ICommunicationType> GetCommunicationType(int32_t index) override;
    RCPtr<ITransport> GetTransport() override;
    RCPtr<IPadBank> GetPadBank(int32_t index) override;
    RCPtr<IKnobBank> GetKnobBank() override;

    // The commands, also reached through the menus and hot keys.
    int32_t GetProgram(int32_t program);
    int32_t SendProgram(int32_t program);
    int32_t LoadPresetFromFile();
    int32_t SavePresetToFile();
    int32_t ShowAbout();
    // Hands the guide to the desktop's viewer without waiting for it; a hand-over that fails, at once
    // or later (seen at an idle pass), brings the box that says where the guide is.
    int32_t OpenUserGuide();
    // Waits for the hand-overs still running and shows the box of a failed one (the tests).
    void WaitForUserGuide() { CheckUserGuideViewers(true); }
    int32_t OnTick() override;

    // The dialog the program files use; tests give it a scripted back end.
    void SetFileDialog(const RCPtr<LFileDialog>& dialog) { mFileDialog = dialog; }
    const RCPtr<LFileDialog>& GetFileDialog() const { return mFileDialog; }
    // The MIDI manager the transfers use (the application's unless one was set).
    void SetMidiManager(const RCPtr<LMidiManager>& manager);
    RCPtr<LMidiManager> GetMidiManager() const;

    // Both dialogs take this as their default extension, not the wildcard: a saved name without one
    // would end in ".*.tvk".
    static WString GetPresetFileExtension() { return u"tvk"; }
    static WString GetPresetFileWildcard() { return u"*.tvk"; }
    static WString GetPresetFileFilter();
    // The save dialog's choice with ".tvk" added when its name has no extension.
    static WString WithPresetExtension(const WString& path);

protected:
    ~LDeviceView() override;

private:
    int32_t OnProgramButton(const RCPtr<LNotificationDistributor>& sender,
                            const RCPtr<LNotification>& notification);
    int32_t OnCommand(const RCPtr<LNotificationDistributor>& sender,
                      const RCPtr<LNotification>& notification);
    template <class T> RCPtr<T> Child(const char16_t* name);
    void CheckUserGuideViewers(bool wait);
    void ShowUserGuideFailure(const WString& guide);

    std::map<const LNotificationDistributor*, int32_t> mButtonCommands; // button -> command code
    RCPtr<LStatusView> mStatusView;
    RCPtr<LFileDialog> mFileDialog;
    RCPtr<LPresetManager> mPresetManager;
    RCPtr<LMidiManager> mMidiManager;
    bool mRunningCommand = false;
    struct GuideViewer
    {
        WString guide;
        std::unique_ptr<DocumentViewer> viewer;
    };
    std::vector<GuideViewer> mGuideViewers;
};

} // namespace Orb
