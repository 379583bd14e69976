/*
 * Lists the editor's control class names with their creators and registers each with a control
 * factory. GetEditorControlClasses builds a fixed table of twelve entries: ten pair an editor name
 * with CreateFrameworkControl for an editor panel class, and two reuse the creators the framework
 * holds under its own names. RegisterEditorControlClasses walks that table in order and hands each
 * name and creator to the factory.
 */
#include "Panel/Application/EditorControlClasses.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "Panel/UI/DriverCommon/LAboutDlg.h"
#include "Panel/UI/DriverCommon/LDeviceView.h"
#include "Panel/UI/DriverCommon/LMainControl.h"
#include "Panel/UI/Panels/LCommunicationTypeEditPanel.h"
#include "Panel/UI/Panels/LKnobGroupPanel.h"
#include "Panel/UI/Panels/LMidiNoteSelector.h"
#include "Panel/UI/Panels/LPadGroupPanel.h"
#include "Panel/UI/Panels/LTransportEditPanel.h"

#include <array>

using namespace Orb;

// An extra entry without raising the size will not compile; a dropped one leaves a
// value-initialised entry at the end.
std::array<EditorControlClass, 12> GetEditorControlClasses()
{
    return {{
        {u"PresetEditor.MainControl", &CreateFrameworkControl<LMainControl>},
        {u"PresetEditor.DialogAbout", &CreateFrameworkControl<LAboutDlg>},
        {u"PresetEditor.MainControl.DeviceView", &CreateFrameworkControl<LDeviceView>},
        {u"PresetEditor.KnobBank", &CreateFrameworkControl<LKnobGroupPanel>},
        {u"PresetEditor.Knob", &CreateFrameworkControl<LKnobEditPanel>},
        {u"PresetEditor.PadBank", &CreateFrameworkControl<LPadGroupPanel>},
        {u"PresetEditor.Pad", &CreateFrameworkControl<LPadEditPanel>},
        {u"PresetEditor.ChannelCommType", &CreateFrameworkControl<LCommunicationTypeEditPanel>},
        {u"PresetEditor.Transport", &CreateFrameworkControl<LTransportEditPanel>},
        {u"PresetEditor.MidiNoteSelector", &CreateFrameworkControl<LMidiNoteSelector>},
        // Framework classes under the editor's names: the very creators of the framework's names.
        {u"PresetEditor.MainControl.DeviceView.ControllerBody",
         GetFrameworkControlCreator(u"Framework.Label")},
        {u"PresetEditor.ProgramBankPanel", GetFrameworkControlCreator(u"Framework.Panel")},
    }};
}

void RegisterEditorControlClasses(LControlFactory& factory)
{
    // The two framework creators are looked up afresh each time the table is built here.
    for (const EditorControlClass& entry : GetEditorControlClasses())
        factory.RegisterControlClass(entry.name, entry.create);
}
