// The editor's panels in a test skin: every panel with the children the editor's skin gives it, on the
// fixture's looks, below a root control of the test's own that records what the panels hand to it.
#pragma once

#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace OrbTest
{

using SentValue = std::pair<int32_t, std::vector<uint8_t>>;

// "Test.RootModule": the top of the module tree, keeping every value a panel hands up.
class RecordingRoot : public Orb::LControlClass<RecordingRoot, Orb::LPanel>, public IRootModule
{
public:
    using Orb::LControl::GetParent;
    RecordingRoot(Orb::LControl* parent, const Orb::WString& name) : LControlClass(parent, name) {}

    void OnParamValueChanged(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    Orb::RCPtr<LDeviceCommunicationInterface> GetDeviceCommunicationInterface() override { return {}; }
    Orb::RCPtr<IDevice> GetDevice() override { return {}; }

    std::vector<SentValue> sent;
};

// Registers the editor's classes and "Test.RootModule" with the fixture (before Start).
void AddPanelClasses(class UiFixture& ui);

// A file of the editor's resources, whole ("AppSkins.xml").
std::string ReadEditorResource(const std::string& name);
// The main window as the editor starts it: its skin (or the one given), images, strings and Windows
// hot-key table.
::testing::AssertionResult StartEditorWindow(UiFixture& ui, const std::string& skinXml = "");

std::string PanelBox(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                     const std::string& looks, const std::string& inner = "");
std::string PanelLabel(const std::string& name, int x, int y, int w);
std::string PanelField(const std::string& name, int x, int y);
std::string PanelCombo(const std::string& name, int x, int y, int w);

std::string ChannelPanel(const std::string& name, int x, int y);
std::string TransportPanel(int x, int y);
// A pad without the children named, space-separated ("" for a whole pad);
// "noteMidiNoteSelector/numericUpDown" makes its note selector a plain panel without the note field.
std::string PadPanel(const std::string& name, int x, int y, const std::string& without = "");
// A knob without the children named, space-separated.
std::string KnobPanel(const std::string& name, int x, int y, const std::string& without = "");
std::string PadBank(const std::string& name, int x, int y, const std::string& withoutPad = "");
std::string KnobBank(int x, int y);

// The whole skin: both channels, the transport, one pad bank "padBank2", the knob bank.
std::string AllPanelsSkin();
std::string PanelStrings();
// A skin of the root holding only the given panels.
std::string PanelsSkin(const std::string& panels);

} // namespace OrbTest
