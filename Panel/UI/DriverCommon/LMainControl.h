// "PresetEditor.MainControl": the window's top-level control and the root of the editor's parameter
// tree. It numbers the device view's panels from the engine's first id, applies every value the engine
// reports to the panel that owns it, and hands every edit of a panel to the engine, except the reports
// a panel makes while the main control is applying that same parameter (the echo). A lost connection
// whose device list cannot be read shows the hardware configuration box and ends the program.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"

#include <functional>

class LRootModuleEngine;

namespace Orb
{

class LDeviceView;

class LMainControl : public LControlClass<LMainControl, LPanel>, public IRootModule
{
public:
    using LControl::GetParent;
    LMainControl(LControl* parent, const WString& name);

    int32_t Initialize() override;
    // Called when a skin is applied to the live window again: the device list is polled again.
    int32_t GetInitialWindowRect(RectD& rect) override;

    void OnParamValueChanged(const ParamDescriptor& descriptor, const Variant& value) override;
    RCPtr<LDeviceCommunicationInterface> GetDeviceCommunicationInterface() override;
    RCPtr<IDevice> GetDevice() override;
    // The child "viewDevice" (null before Initialize, or when the skin has none).
    RCPtr<LDeviceView> GetDeviceView() const;
    // The children "viewStatus" and "panelDeviceSelector" when the skin has them as panels beside the
    // device view (the editor's skin has neither); null otherwise.
    RCPtr<LPanel> GetStatusPanel() const;
    RCPtr<LPanel> GetDeviceSelector() const;

    // Applies one value from the engine to the panel that owns its id.
    int32_t ApplyParamValue(const ParamDescriptor& descriptor, const Variant& value);

    // Where edits go: the application's engine unless the tests set their own sink.
    using EditSink = std::function<void(const ParamDescriptor&, const Variant&)>;
    void SetEditSink(EditSink sink) { mEditSink = std::move(sink); }

protected:
    ~LMainControl() override;
    // The control base's start, which Initialize runs first; when it fails, Initialize numbers nothing
    // and subscribes to nothing, and only polls the devices.
    virtual int32_t InitializeBase();

private:
    int32_t OnParamModuleStateChange(const RCPtr<LNotificationDistributor>& sender,
                                     const RCPtr<LNotification>& notification);
    void OnConnectionLost();
    void AskForStatusView();

    ParamDescriptor mApplying;
    RCPtr<LDeviceView> mDeviceView;
    RCPtr<LPanel> mStatusPanel;
    RCPtr<LPanel> mDeviceSelector;
    EditSink mEditSink;
};

} // namespace Orb
