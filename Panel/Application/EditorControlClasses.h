// The editor's control classes ("PresetEditor." names) as the skin names them, in their registration
// order. The classes of the edit panels, the device view and the about box arrive with the editor's
// surface; until then their names are registered without creator (skins naming them still read, their
// controls are not made), and the main control is a plain container that shows its look and label.
#pragma once

#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"

#include <array>

namespace Orb
{
class LControlFactory;
}

struct EditorControlClass
{
    const char16_t* name;
    Orb::ControlCreateFunction create; // null: the class has not arrived
};

// The twelve classes in order, with the creators known at the time of the call (the control library
// hands its creators in before the application starts).
std::array<EditorControlClass, 12> GetEditorControlClasses();
// Registers them with the factory in order; the results are not looked at.
void RegisterEditorControlClasses(Orb::LControlFactory& factory);
