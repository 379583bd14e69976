#include "Panel/Application/EditorControlClasses.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include <array>

using namespace Orb;

namespace
{
// A control with nothing of its own: its look, its label and its children.
class PlainContainer : public LControl
{
public:
    PlainContainer(LControl* parent, const WString& name) : LControl(parent, name) {}
};

} // namespace

std::array<EditorControlClass, 12> GetEditorControlClasses()
{
    return {{
        {u"PresetEditor.MainControl", &CreateFrameworkControl<PlainContainer>},
        {u"PresetEditor.DialogAbout", nullptr},
        {u"PresetEditor.MainControl.DeviceView", nullptr},
        {u"PresetEditor.KnobBank", nullptr},
        {u"PresetEditor.Knob", nullptr},
        {u"PresetEditor.PadBank", nullptr},
        {u"PresetEditor.Pad", nullptr},
        {u"PresetEditor.ChannelCommType", nullptr},
        {u"PresetEditor.Transport", nullptr},
        {u"PresetEditor.MidiNoteSelector", nullptr},
        // Framework classes under the editor's names: the very creators of the framework's names.
        {u"PresetEditor.MainControl.DeviceView.ControllerBody",
         GetFrameworkControlCreator(u"Framework.Label")},
        {u"PresetEditor.ProgramBankPanel", GetFrameworkControlCreator(u"Framework.Panel")},
    }};
}

void RegisterEditorControlClasses(LControlFactory& factory)
{
    for (const EditorControlClass& entry : GetEditorControlClasses())
        factory.RegisterControlClass(entry.name, entry.create);
}
