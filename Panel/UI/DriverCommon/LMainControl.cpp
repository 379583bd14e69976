/*
 * Connects the window's parameter tree to the root engine. Initialize numbers the tree from the
 * engine's first id and subscribes to the engine's module-state notifications, then starts device
 * polling whether setup succeeded or not. Each reported value, single or in a list, goes through
 * ApplyParamValue. It records the parameter in mApplying while it writes, so OnParamValueChanged
 * can drop the panel's echo of that same write and pass every other edit to the edit sink or the
 * engine. A reported disconnect leads to OnConnectionLost.
 */
#include "Panel/UI/DriverCommon/LMainControl.h"

#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Utilities/Storage/ParamValuesCursor.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Panel/AppServices/ApplicationServices.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DriverCommon/LDeviceView.h"

namespace Orb
{

LMainControl::LMainControl(LControl* parent, const WString& name) : LControlClass(parent, name) {}

LMainControl::~LMainControl() = default;

int32_t LMainControl::InitializeBase()
{
    return LPanel::Initialize();
}

int32_t LMainControl::Initialize()
{
    int32_t result = InitializeBase();
    // A base that failed leaves the tree unnumbered; the devices are still polled.
    if (result >= 0)
    {
        CreateClassHandler();
        // A missing class handler turns success into E_FAIL, which skips the lookups and numbering
        // below.
        if (!mClassHandler)
            result = E_FAIL;
    }
    if (result >= 0)
    {
        // Without a device view the window still opens; no panel is ever updated, so nothing listens
        // for the engine's changes.
        mDeviceView = RCPtr<LDeviceView>(dynamic_cast<LDeviceView*>(FindChildByName(u"viewDevice").Get()));
        if (mDeviceView)
        {
            mStatusPanel = RCPtr<LPanel>(dynamic_cast<LPanel*>(FindChildByName(u"viewStatus").Get()));
            mDeviceSelector =
                RCPtr<LPanel>(dynamic_cast<LPanel*>(FindChildByName(u"panelDeviceSelector").Get()));
            if (const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter())
                AddRequiredHandler(&LMainControl::OnParamModuleStateChange,
                                   RCPtr<LNotificationDistributor>(center.Get()),
                                   NID_PARAM_MODULE_STATE_CHANGE, ORB_THROW_SITE);
        }
        const RCPtr<LRootModuleEngine> engine = GetEngine();
        // Without an engine, numbering starts at 0.
        SetFirstParamID(nullptr, engine ? engine->GetRootFirstParamID() : 0, 0);
    }
    // Runs even after a failed start, so the device list is always polled.
    if (const RCPtr<LRootModuleEngine> engine = GetEngine())
        engine->SetDeviceListPolling(true);
    AskForStatusView();
    return result;
}

int32_t LMainControl::GetInitialWindowRect(RectD&)
{
    if (const RCPtr<LRootModuleEngine> engine = GetEngine())
        engine->SetDeviceListPolling(true);
    AskForStatusView();
    return 0;
}

RCPtr<LDeviceView> LMainControl::GetDeviceView() const
{
    return mDeviceView;
}

RCPtr<LPanel> LMainControl::GetStatusPanel() const
{
    return mStatusPanel;
}

RCPtr<LPanel> LMainControl::GetDeviceSelector() const
{
    return mDeviceSelector;
}

void LMainControl::AskForStatusView()
{
    // Only the request is made; the returned view is not used here.
    if (mDeviceView)
        mDeviceView->GetStatusView();
}

RCPtr<LDeviceCommunicationInterface> LMainControl::GetDeviceCommunicationInterface()
{
    // Always null: this root has no communication interface of its own.
    return {};
}

RCPtr<IDevice> LMainControl::GetDevice()
{
    return RCPtr<IDevice>(mDeviceView.Get());
}

int32_t LMainControl::OnParamModuleStateChange(const RCPtr<LNotificationDistributor>&,
                                               const RCPtr<LNotification>& notification)
{
    LRefCountedObject* parameter = notification ? notification->GetParameter().Get() : nullptr;
    // The parameter is either one descriptor-value pair or a wrapped list of records. Any other
    // parameter, or none, applies nothing and is still reported as handled.
    if (auto* pair = dynamic_cast<LRootModuleEngine::ParamValuePair*>(parameter))
        ApplyParamValue(pair->first, pair->second);
    else if (auto* values = dynamic_cast<LRootModuleEngine::ParamValuesWrapper*>(parameter))
    {
        // Every entry in the list's order; one that cannot be read applies nothing and the rest go on.
        ParamValuesCursor records(values->GetValue());
        ParamValue record;
        while (!records.AtEnd())
        {
            records.Next(record);
            ApplyParamValue(record.descriptor, record.value);
        }
    }
    return 1;
}

int32_t LMainControl::ApplyParamValue(const ParamDescriptor& descriptor, const Variant& value)
{
    // Holds the control, because a lost connection can show a box and post exit while this runs.
    const RCPtr<LControl> hold(this);
    // While this is set, OnParamValueChanged ignores a report with the same descriptor, so the
    // value does not go straight back to the engine.
    mApplying = descriptor;
    // Id -2 carries the connection state rather than a parameter.
    if (descriptor.id == -2)
    {
        // The connection state: false (or no value) means the device went away.
        const bool connected = value.GetType() != 0 && value.GetInt32() != 0;
        if (!connected)
            OnConnectionLost();
    }
    else if (descriptor.id >= 0 && value.GetType() != 0)
    {
        if (const RCPtr<LParameterizedModule> module = GetModule(descriptor.id))
            if (module.Get() != static_cast<LParameterizedModule*>(this))
                module->SetParamValueLocal(descriptor, value, true);
    }
    // Reset to the default descriptor so that later edits of this parameter are forwarded again.
    mApplying = ParamDescriptor();
    return S_OK;
}

void LMainControl::OnConnectionLost()
{
    const RCPtr<LRootModuleEngine> engine = GetEngine();
    LRootModuleEngine::DeviceList devices;
    // A readable device list means the device is still reachable, so only the status view is asked
    // for and the program keeps running.
    if (engine && engine->GetRemoteDeviceList(devices) >= 0)
    {
        AskForStatusView();
        return;
    }
    const RCPtr<LStringTable> table = GetStringTable();
    WString text;
    WString caption;
    // Without a string table the error box appears with empty text and an empty caption.
    if (table)
    {
        table->GetString(u"HARDWARE_CONFIG_ERROR_MESSAGE", text);
        table->GetString(u"HARDWARE_CONFIG_ERROR_TITLE", caption);
    }
    AppMessageBox(text, caption, AppMessageBoxStyleIconError);
    if (const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter())
        center->Post(u"NID_APP_EXIT_REQ", nullptr);
}

void LMainControl::OnParamValueChanged(const ParamDescriptor& descriptor, const Variant& value)
{
    if (descriptor == mApplying)
        return;
    // A sink set by tests takes the edit instead of the engine, so the engine never receives it.
    if (mEditSink)
    {
        mEditSink(descriptor, value);
        return;
    }
    if (const RCPtr<LRootModuleEngine> engine = GetEngine())
        engine->SetParamValue(descriptor, value);
}

} // namespace Orb
