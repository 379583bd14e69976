/*
 * Runs the editing surface's commands and serves the device's panels to the parameter tree by
 * child name. Initialize binds each program-bank button to a command code in mButtonCommands, and
 * RegisterNotifications routes the menu and hot-key ids in kCommands to OnCommand. Both paths end
 * in the same command methods: program transfers through the MIDI manager, program files through
 * mFileDialog and mPresetManager, the about box, and user-guide viewers. The viewers are polled on
 * OnTick until they finish. mRunningCommand is shared state that stops a second command from
 * starting while one is still running.
 */
#include "Panel/UI/DriverCommon/LDeviceView.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/Dialog/LDialog.h"
#include "OrbFramework/Controls/MainMenu/LMainMenu.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Panel/AppServices/ApplicationServices.h"
#include "Panel/AppServices/FileDialogFolder.h"
#include "Panel/Application/LApplication.h"
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/UI/Commands/ProgramTransfer.h"
#include "Panel/UI/Commands/UserGuide.h"
#include "Panel/UI/DriverCommon/LMainControl.h"
#include "Panel/UI/DriverCommon/PresetManager.h"

#include <string>

namespace Orb
{
namespace
{
// Command codes: transfers carry their program number.
constexpr int32_t kSendBase = 0x100;
// A code at or above kGetBase means "get", and anything lower means "send". The program number is
// the offset from the base, so 0x203 gets program 3 and 0x100 sends program 0.
constexpr int32_t kGetBase = 0x200;
constexpr int32_t kLoad = 1, kSave = 2, kExit = 3, kAbout = 4, kUserGuide = 5;

struct ButtonBinding
{
    const char16_t* name;
    int32_t command;
};
// Every name must exist in "programBankPanel" once that panel is present, or Initialize throws.
constexpr ButtonBinding kButtons[] = {
    {u"sendProgram1", kSendBase + 1}, {u"sendProgram2", kSendBase + 2}, {u"sendProgram3", kSendBase + 3},
    {u"sendProgram4", kSendBase + 4}, {u"sendToRam", kSendBase + 0},    {u"getProgram1", kGetBase + 1},
    {u"getProgram2", kGetBase + 2},   {u"getProgram3", kGetBase + 3},   {u"getProgram4", kGetBase + 4},
};

struct CommandId
{
    const char16_t* id;
    int32_t command;
};
// Ids are matched against the notification's NID name in OnCommand. The first matching entry
// decides the command.
constexpr CommandId kCommands[] = {
    {u"NID_MENU_FILE_LOAD_PRESET_FROM_FILE", kLoad},
    {u"NID_MENU_FILE_SAVE_PRESET_TO_FILE", kSave},
    {u"NID_MENU_FILE_EXIT_REQ", kExit},
    {u"NID_MENU_HELP_ABOUT_REQ", kAbout},
    {u"NID_MENU_HELP_OPEN_USERGUIDE_REQ", kUserGuide},
    {u"NID_MENU_FILE_GET_PRESET0_TO_DEVICE", kGetBase + 0},
    {u"NID_MENU_FILE_GET_PRESET1_TO_DEVICE", kGetBase + 1},
    {u"NID_MENU_FILE_GET_PRESET2_TO_DEVICE", kGetBase + 2},
    {u"NID_MENU_FILE_GET_PRESET3_TO_DEVICE", kGetBase + 3},
    {u"NID_MENU_FILE_GET_PRESET4_TO_DEVICE", kGetBase + 4},
    {u"NID_MENU_FILE_SEND_PRESET0_TO_DEVICE", kSendBase + 0},
    {u"NID_MENU_FILE_SEND_PRESET1_TO_DEVICE", kSendBase + 1},
    {u"NID_MENU_FILE_SEND_PRESET2_TO_DEVICE", kSendBase + 2},
    {u"NID_MENU_FILE_SEND_PRESET3_TO_DEVICE", kSendBase + 3},
    {u"NID_MENU_FILE_SEND_PRESET4_TO_DEVICE", kSendBase + 4},
};

// The file dialog as the program files see it: the folder it starts from.
class DialogFolder : public IFileDialogFolder
{
public:
    // Adapts the file dialog to IFileDialogFolder so the preset manager can read the folder
    // without knowing the dialog type.
    explicit DialogFolder(RCPtr<LFileDialog> dialog) : mDialog(std::move(dialog)) {}
    WString GetInitialDirectory() const override { return mDialog->GetInitialDirectory(); }

private:
    RCPtr<LFileDialog> mDialog;
};
} // namespace

LDeviceView::LDeviceView(LControl* parent, const WString& name) : LControlClass(parent, name) {}

LDeviceView::~LDeviceView() = default;

// Returns null when no child has that name, and also when the child is not a T.
template <class T> RCPtr<T> LDeviceView::Child(const char16_t* name)
{
    return RCPtr<T>(dynamic_cast<T*>(FindChildByName(name).Get()));
}

RCPtr<ICommunicationType> LDeviceView::GetCommunicationType(int32_t index)
{
    // Index 0 selects the pad channel. Every other index selects the knob channel.
    return Child<ICommunicationType>(index == 0 ? u"padCommType" : u"knobCommType");
}
RCPtr<ITransport> LDeviceView::GetTransport()
{
    return Child<ITransport>(u"transport");
}
RCPtr<IPadBank> LDeviceView::GetPadBank(int32_t index)
{
    if (index == 0)
        return Child<IPadBank>(u"padBank1");
    if (index == 1)
        return Child<IPadBank>(u"padBank2");
    // Any index other than 0 or 1 has no pad bank and returns null.
    return {};
}
RCPtr<IKnobBank> LDeviceView::GetKnobBank()
{
    return Child<IKnobBank>(u"knobBank1");
}

int32_t LDeviceView::Initialize()
{
    // Calls the LControl step directly. A negative result returns before any handler, dialog,
    // binding or manager is made.
    const int32_t result = LControl::Initialize();
    if (result < 0)
        return result;
    CreateClassHandler();
    // Each run starts the dialogs in the working folder; the folder kept after a save is not read back.
    if (!mFileDialog)
        mFileDialog = LFileDialog::Create(WString(u"."));
    // Without a program bank the surface still works; its buttons are simply not there.
    mButtonCommands.clear();
    if (const RCPtr<LPanel> bank = Child<LPanel>(u"programBankPanel"))
        for (const ButtonBinding& binding : kButtons)
        {
            LButton* button = dynamic_cast<LButton*>(bank->FindChildByName(binding.name).Get());
            // Inside an existing bank, a missing button is an error rather than a silent gap,
            // unlike a missing bank.
            if (button == nullptr)
                ORB_THROW_RUNTIME_ERROR("Null Pointer : cannot find child " +
                                        std::string(WString(binding.name).ToUTF8().GetData()));
            AddRequiredHandler(&LDeviceView::OnProgramButton, RCPtr<LNotificationDistributor>(button),
                               u"NID_LEFT_CLICK", ORB_THROW_SITE);
            // Keyed by the button's address, because OnProgramButton looks the command up by the
            // sender pointer it receives.
            mButtonCommands[button] = binding.command;
        }
    // The menu bar beside the surface asks it about its items before they show.
    if (auto* main = dynamic_cast<LMainControl*>(GetParent()))
        if (auto* menu = dynamic_cast<LMainMenu*>(main->FindChildByName(u"mainMenu").Get()))
            menu->SetCommandTarget(GetMenuItemUpdater());
    // Both objects are replaced on every Initialize. Only the file dialog survives a
    // re-initialization, or a dialog that was set beforehand.
    mStatusView = RCPtr<LStatusView>(new LStatusView());
    mPresetManager = LPresetManager::Create();
    return result;
}

int32_t LDeviceView::RegisterNotifications()
{
    // Without the class handler from Initialize, no command is subscribed. The base step still
    // runs.
    if (mClassHandler)
    {
        if (const RCPtr<IRootWindowServices> window = GetRootWindow())
            for (const CommandId& command : kCommands)
                mClassHandler->AddHandler(&LDeviceView::OnCommand,
                                          RCPtr<LNotificationDistributor>(window.Get()), command.id);
        // The global hot keys of the application's table arrive through the application centre.
        if (const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter())
            for (const CommandId& command : kCommands)
                if (command.command == kLoad || command.command == kSave)
                    mClassHandler->AddHandler(&LDeviceView::OnCommand,
                                              RCPtr<LNotificationDistributor>(center.Get()), command.id);
    }
    return LControl::RegisterNotifications();
}

int32_t LDeviceView::UpdateMenuItem(const IMenuDescription*, int32_t, const WString&, LMenuItemState&)
{
    // Returning 0 leaves the state unchanged for every item.
    return 0;
}

void LDeviceView::SetMidiManager(const RCPtr<LMidiManager>& manager)
{
    mMidiManager = manager;
}

RCPtr<LMidiManager> LDeviceView::GetMidiManager() const
{
    // A manager set explicitly wins. Otherwise the application's manager is used, and with neither
    // the result is null.
    if (mMidiManager)
        return mMidiManager;
    if (auto* app = dynamic_cast<LApplication*>(GetApplication()))
        return app->GetMidiManager();
    return {};
}

int32_t LDeviceView::OnProgramButton(const RCPtr<LNotificationDistributor>& sender,
                                     const RCPtr<LNotification>&)
{
    const auto found = mButtonCommands.find(sender.Get());
    // A sender that is not a bound button is left unhandled (0).
    if (found == mButtonCommands.end())
        return 0;
    const int32_t command = found->second;
    // Example: getProgram2 holds 0x202 and becomes GetProgram(2). sendToRam holds 0x100 and
    // becomes SendProgram(0).
    if (command >= kGetBase)
        GetProgram(command - kGetBase);
    else
        SendProgram(command - kSendBase);
    return 1;
}

int32_t LDeviceView::OnCommand(const RCPtr<LNotificationDistributor>&,
                               const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 0;
    const WString name = GetNIDName(notification->GetId());
    // One key may be bound both in the window's and in the application's table: while a command runs
    // (its dialog or box is up) a second delivery of any command is dropped.
    if (mRunningCommand)
        return 1;
    for (const CommandId& command : kCommands)
    {
        if (name != WString(command.id))
            continue;
        // Holds a reference to the view, so a command that runs a dialog or posts exit cannot free
        // it while it is still running.
        const RCPtr<LControl> hold(this);
        mRunningCommand = true;
        try
        {
            switch (command.command)
            {
            case kLoad:
                LoadPresetFromFile();
                break;
            case kSave:
                SavePresetToFile();
                break;
            case kAbout:
                ShowAbout();
                break;
            case kUserGuide:
                OpenUserGuide();
                break;
            case kExit:
                if (const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter())
                    center->Post(u"NID_APP_EXIT_REQ", nullptr);
                break;
            default:
                // Menu transfer ids use the same coding as the buttons. For example, SEND_PRESET0
                // maps to 0x100 and then to SendProgram(0).
                if (command.command >= kGetBase)
                    GetProgram(command.command - kGetBase);
                else
                    SendProgram(command.command - kSendBase);
            }
        }
        catch (...)
        {
            // The flag is cleared on the exception path as well, or every later command would be
            // dropped.
            mRunningCommand = false;
            throw;
        }
        mRunningCommand = false;
        return 1;
    }
    // No entry matched, so the notification is left for other handlers.
    return 0;
}

int32_t LDeviceView::GetProgram(int32_t program)
{
    const RCPtr<LMidiManager> manager = GetMidiManager();
    // The manager can be null here. The reference is held until the transfer returns.
    return GetProgramFromDevice(manager.Get(), program);
}

int32_t LDeviceView::SendProgram(int32_t program)
{
    const RCPtr<LMidiManager> manager = GetMidiManager();
    return SendProgramToDevice(manager.Get(), program);
}

WString LDeviceView::GetPresetFileFilter()
{
    // Builds the dialog's filter as segment 1, then "tvk)|*.tvk", then segment 2. The ".tvk"
    // pattern sits between the two localized pieces.
    const std::u16string filter =
        std::u16string(GetAppString(u"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_1").GetData()) + u"tvk)|*.tvk" +
        GetAppString(u"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_2").GetData();
    return WString(filter.c_str());
}

WString LDeviceView::WithPresetExtension(const WString& path)
{
    const std::u16string text(path.GetData());
    const size_t slash = text.find_last_of(u'/');
    const size_t dot = text.find_last_of(u'.');
    // Keeps the path when a dot follows its last '/' by at least one character. "dir/prog" becomes
    // "dir/prog.tvk", "dir.x/prog" becomes "dir.x/prog.tvk", and "dir/.tvk" becomes
    // "dir/.tvk.tvk".
    if (dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash + 1))
        return path;
    return WString((text + u".tvk").c_str());
}

int32_t LDeviceView::LoadPresetFromFile()
{
    if (!mFileDialog || !mPresetManager)
        return E_FAIL;
    const int32_t chosen = mFileDialog->ShowOpenDialog(GetPresetFileFilter(), GetPresetFileExtension(),
                                                       GetAppString(u"LOAD_PRESET_DIALOG_TITLE"), false);
    // A negative result from the dialog, such as a cancel, is passed back unchanged and nothing is
    // loaded.
    if (chosen < 0)
        return chosen;
    const int32_t result = mPresetManager->LoadPresetFile(mFileDialog->GetFileName());
    // Only failures bring a box. ShowLoadResultMessage decides which codes have one.
    if (result < 0)
        mPresetManager->ShowLoadResultMessage(result);
    return result;
}

int32_t LDeviceView::SavePresetToFile()
{
    if (!mFileDialog || !mPresetManager)
        return E_FAIL;
    const int32_t chosen = mFileDialog->ShowSaveDialog(GetPresetFileFilter(), GetPresetFileExtension(),
                                                       GetAppString(u"SAVE_PRESET_DIALOG_TITLE"));
    if (chosen < 0)
        return chosen;
    // Writes to the chosen name with ".tvk" added when it has no extension.
    const int32_t result = mPresetManager->WritePresetFile(WithPresetExtension(mFileDialog->GetFileName()));
    // A failed write is shown, and its folder not kept: unreported, the user takes the program for saved.
    if (result < 0)
    {
        AppMessageBox(GetAppString(u"LABEL_SAVE_PRESET_FAILED_MSGBOX_TEXT"),
                      GetAppString(u"LABEL_SAVE_PRESET_FAILED_MSGBOX_CAPTION"), AppMessageBoxStyleIconError);
        return result;
    }
    // The folder is read through the wrapper. The manager stores it only when its last write
    // succeeded.
    mPresetManager->SaveLastPresetFolder(RCPtr<IFileDialogFolder>(new DialogFolder(mFileDialog)));
    return result;
}

int32_t LDeviceView::ShowAbout()
{
    LFrameworkApp* app = GetApplication();
    if (app == nullptr)
        return E_FAIL;
    RCPtr<LControl> dialog;
    const int32_t made = app->CreateTopLevelControl(dialog, u"dialogAbout");
    if (made < 0 || !dialog)
        return made < 0 ? made : E_FAIL;
    // Blocks until the modal about box is closed, and returns its result.
    return app->RunModal(dialog, 1);
}

int32_t LDeviceView::OpenUserGuide()
{
    LFrameworkApp* app = GetApplication();
    // Without an application, the guide path is built from an empty folder.
    const WString guide = UserGuidePath(app != nullptr ? app->GetFolder(0) : WString());
    auto viewer = std::make_unique<DocumentViewer>();
    if (!viewer->Start(guide))
    {
        ShowUserGuideFailure(guide);
        return E_FAIL;
    }
    // Idle is requested only when the list goes from empty to one viewer, so one request matches
    // the single ReleaseIdle made when the list empties again.
    if (mGuideViewers.empty())
        RequestIdle();
    mGuideViewers.push_back({guide, std::move(viewer)});
    return S_OK;
}

int32_t LDeviceView::OnTick()
{
    CheckUserGuideViewers(false);
    return LControl::OnTick();
}

void LDeviceView::CheckUserGuideViewers(bool wait)
{
    // A failure box shown in the loop can run other code, so the view is held until the loop ends.
    const RCPtr<LControl> hold(this);
    for (size_t i = 0; i < mGuideViewers.size();)
    {
        const DocumentViewer::Outcome outcome =
            wait ? mGuideViewers[i].viewer->Wait() : mGuideViewers[i].viewer->Poll();
        // Only a running viewer advances the index. Erasing a finished one moves the next entry
        // into slot i.
        if (outcome == DocumentViewer::Outcome::Running)
        {
            ++i;
            continue;
        }
        // The path is copied before the erase, which destroys the entry and its viewer.
        const WString guide = mGuideViewers[i].guide;
        mGuideViewers.erase(mGuideViewers.begin() + static_cast<ptrdiff_t>(i));
        // Idle is released before a failure box is shown, so the box does not run with polling
        // still requested for an empty list.
        if (mGuideViewers.empty())
            ReleaseIdle();
        if (outcome == DocumentViewer::Outcome::Failed)
            ShowUserGuideFailure(guide);
    }
}

void LDeviceView::ShowUserGuideFailure(const WString& guide)
{
    const WString failed = GetAppString(u"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_TEXT");
    const WString where = GetAppString(u"LABEL_OPEN_USERGUIDE_FILE_LOCATION_MSGBOX_TEXT");
    // The box reads: the failure text, a blank line, the location label, then the guide's full
    // path on its own line.
    const std::u16string text =
        std::u16string(failed.GetData()) + u"\n\n" + where.GetData() + u"\n" + guide.GetData();
    AppMessageBox(WString(text.c_str()), GetAppString(u"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_CAPTION"),
                  AppMessageBoxStyleOk);
}

} // namespace Orb
