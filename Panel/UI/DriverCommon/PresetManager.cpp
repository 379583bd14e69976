/*
 * Moves programs between preset files and the root engine. LoadPresetFile wraps ReadPresetFile
 * between pre-load and post-load notifications, and the post-load one carries the result code.
 * ReadPresetFile decodes the file, writes each record to the engine, and compares snapshots to
 * tell a load that changed nothing from one that changed part of the program. WritePresetFile
 * encodes the engine's current values and records success in mLastWriteSucceeded, which
 * SaveLastPresetFolder checks before storing the folder. Loads can also arrive as global
 * notifications through the handler, which dispatches only once Create has registered it.
 */
#include "Panel/UI/DriverCommon/PresetManager.h"

#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/System/Settings/IIniFileManager.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"
#include "Panel/AppServices/ApplicationServices.h"
#include "Panel/UI/DriverCommon/PresetManagerFileAccess.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace Orb
{

RCPtr<LPresetFileLoadNotificationData> LPresetFileLoadNotificationData::Create(int32_t result)
{
    return RCPtr<LPresetFileLoadNotificationData>(new LPresetFileLoadNotificationData(result));
}

LPresetManager::LPresetManager()
{
    try
    {
        mHandler = Handler::Create(this);
    }
    catch (const std::bad_alloc&)
    {
        mHandler = nullptr;
    }
}

LPresetManager::~LPresetManager() = default;

RCPtr<LPresetManager> LPresetManager::Create()
{
    RCPtr<LPresetManager> manager(new LPresetManager());
    if (manager->mHandler)
    {
        const int32_t registered = manager->mHandler->AddHandler(&LPresetManager::OnLoadControlPanelSettings,
                                                                 GetApplicationNotificationCenter(),
                                                                 NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS, 0);
        // A failed registration throws, so Create returns no manager.
        if (registered < 0)
            ORB_THROW_FAILED_RESULT(registered);
        // Notifications are passed on only after registration has succeeded.
        manager->mReceiving.store(true);
    }
    return manager;
}

int32_t LPresetManager::LoadPresetFile(const WString& path)
{
    if (const RCPtr<LNotification> before = LNotification::Create(NID_PRESETFILE_PRE_LOAD))
        Distribute(before);
    const int32_t result = ReadPresetFile(path);
    if (const RCPtr<LNotification> after =
            LNotification::Create(NID_PRESETFILE_POST_LOAD, LPresetFileLoadNotificationData::Create(result)))
        Distribute(after);
    return result;
}

int32_t LPresetManager::ReadPresetFile(const WString& path)
{
    // One byte more than the largest valid file, so a longer file shows as such.
    std::array<uint8_t, 1024> bytes{};
    const size_t capacity = PresetFile::GetCompleteFileSize() + 1;
    // Reads at most the smaller of that size and the buffer's 1024 bytes. A read error is reported
    // as a corrupt file.
    const int64_t length = PresetFile::ReadFileStart(path, bytes.data(), std::min(capacity, bytes.size()));
    if (length < 0)
        return PresetFile::Corrupt;
    std::vector<PresetFile::Record> records;
    const int32_t decoded = PresetFile::DecodeFile(bytes.data(), static_cast<size_t>(length), records);
    if (decoded != PresetFile::Loaded || records.empty())
        return decoded;

    // A disconnected engine refuses every value: the file is fine, but nothing of it reaches the program.
    const RCPtr<LRootModuleEngine> engine = GetEngine();
    if (!engine || engine->GetDeviceConnectionState() != LRootModuleEngine::Connected)
        return PresetFile::TranslationFailure;
    const int32_t firstId = engine->GetRootFirstParamID();
    const ParamRange range{firstId, static_cast<int32_t>(PresetFile::ParameterCount)};
    Array<ParamValue> before;
    // Snapshot of the program's current values, taken before any write, for the comparison below.
    const bool known = engine->GetParamValues(range, before, -1) >= 0;
    // A value the engine does not take (its write to the device failed, or the connection went
    // meanwhile) means the program is not the file's: the load must not be reported as done.
    bool refused = false;
    for (const PresetFile::Record& record : records)
    {
        // Record indexes are offsets from the engine's first id: with first id 100, index 5 writes
        // id 105. Every record is attempted, even after a refusal.
        if (engine->SetParamValue(ParamDescriptor(firstId + static_cast<int32_t>(record.index)),
                                  record.value) < 0)
            refused = true;
    }
    if (!refused && engine->GetDeviceConnectionState() == LRootModuleEngine::Connected)
        return PresetFile::Loaded;
    // The engine may have kept values it then failed to hand on: the result says whether the
    // editor's program changed.
    Array<ParamValue> after;
    // An unreadable before or after snapshot counts as changed.
    if (known && engine->GetParamValues(range, after, -1) >= 0 && after.IsEqual(before))
        return PresetFile::TranslationFailure;
    // Some values may have been kept, so the program is no longer what it was, but it is not the
    // file's either.
    return PresetFile::AppliedNotTaken;
}

int32_t LPresetManager::WritePresetFile(const WString& path)
{
    // Cleared first, so any early return leaves the folder unsaved.
    mLastWriteSucceeded.store(false);
    const RCPtr<LRootModuleEngine> engine = GetEngine();
    if (!engine)
        return E_FAIL;
    Array<ParamValue> values;
    // The returned status is not checked. Whatever values are returned are encoded.
    engine->GetParamValues(ParamRange{engine->GetRootFirstParamID(), PresetFile::ParameterCount}, values, -1);
    std::vector<uint8_t> bytes;
    if (PresetFile::EncodeFile(values, bytes) < 0)
        return E_FAIL;
    if (PresetFile::ReplaceFile(path, bytes.data(), bytes.size()) < 0)
        return E_FAIL;
    mLastWriteSucceeded.store(true);
    return S_OK;
}

void LPresetManager::ShowMessage(const char16_t* textId) const
{
    // Every load message uses the same caption.
    AppMessageBox(GetAppString(WString(textId)), GetAppString(WString(u"SETTINGS_FILE_LOAD_CAPTION")),
                  AppMessageBoxStyleIconError);
}

void LPresetManager::ShowOlderFileMessage() const
{
    ShowMessage(u"SETTINGS_FILE_LOAD_OLDER_MESSAGE");
}

void LPresetManager::ShowNewerFileMessage() const
{
    ShowMessage(u"SETTINGS_FILE_LOAD_NEWER_MESSAGE");
}

void LPresetManager::ShowCorruptFileMessage() const
{
    ShowMessage(u"SETTINGS_FILE_LOAD_CORRUPT_MESSAGE");
}

void LPresetManager::ShowWrongDeviceMessage() const
{
    ShowMessage(u"SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE");
}

void LPresetManager::ShowTranslationFailureMessage() const
{
    ShowMessage(u"SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE");
}

void LPresetManager::ShowLoadResultMessage(int32_t result) const
{
    switch (result)
    {
    case PresetFile::OlderFormat:
        ShowOlderFileMessage();
        break;
    case PresetFile::NewerFormat:
        ShowNewerFileMessage();
        break;
    case PresetFile::Corrupt:
        ShowCorruptFileMessage();
        break;
    case PresetFile::OtherDevice:
        ShowWrongDeviceMessage();
        break;
    case PresetFile::TranslationFailure:
    // Both outcomes show the translation-failure text. Loaded and any unlisted code show no box.
    case PresetFile::AppliedNotTaken:
        ShowTranslationFailureMessage();
        break;
    default:
        break;
    }
}

void LPresetManager::SaveLastPresetFolder(RCPtr<IFileDialogFolder> dialog)
{
    if (dialog && mLastWriteSucceeded.load())
    {
        IIniFileManager* settings = GetAppIniFileManager();
        const int32_t handle = GetAppSettingsHandle(SettingsKindUser);
        // The folder is kept only when the settings manager exists and the user settings handle is
        // nonzero.
        if (settings != nullptr && handle != 0)
            settings->SetIniValueStr(handle, WString(u"PresetLastFolderPath"), dialog->GetInitialDirectory());
    }
    dialog = nullptr;
}

int32_t LPresetManager::OnLoadControlPanelSettings(const RCPtr<LNotificationDistributor>&,
                                                   const RCPtr<LNotification>& notification)
{
    using PathParameter = LWrapperStringable<WString>;
    if (const RCPtr<PathParameter> path = DynamicCast<PathParameter>(notification->GetParameter()))
    {
        // A copy of the path is taken before loading, so the load does not depend on the
        // notification's parameter.
        const WString copy(path->GetValue());
        LoadPresetFile(copy);
    }
    // A parameter that is not a wide-string wrapper loads nothing, and the notification still
    // counts as handled.
    return 1;
}

int32_t LPresetManager::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                            const RCPtr<LNotification>& notification)
{
    // Before Create's registration, or without a handler, notifications are not handled (0).
    if (!mHandler || !mReceiving.load())
        return 0;
    return mHandler->HandleNotification(sender, notification);
}

int32_t LPresetManager::Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name)
{
    // The handler's entry is removed before the base subscription is dropped.
    if (mHandler)
        mHandler->RemoveHandler(distributor, name);
    return LNotificationClient::Unsubscribe(distributor, name);
}

int32_t LPresetManager::ReleaseInternalReferences()
{
    return LNotificationClient::ReleaseInternalReferences();
}

} // namespace Orb
