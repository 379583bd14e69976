// The framework's half of the control-class table: the 37 class names beginning with "Framework." and
// their creators. The control classes arrive with the control library, which hands its creators in
// (SetFrameworkControlCreator) before the application starts; a name whose class has not arrived is
// registered without creator, so skins naming it still read and its controls are simply not made.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"

#include <cstdint>

namespace Orb
{

class LControlFactory;

struct FrameworkControlClass
{
    const char16_t* name;
    // The line a failed registration of the entry names in its exception text.
    int32_t line;
};

// The table in registration order.
const FrameworkControlClass* GetFrameworkControlClasses(uint32_t& count);

// The creator of a "Framework." class name (null: none yet). Unknown names are refused (E_INVALIDARG).
int32_t SetFrameworkControlCreator(const WString& className, ControlCreateFunction create);
ControlCreateFunction GetFrameworkControlCreator(const WString& className);

// Registers every name of the table in order; a refused registration throws the failed-result
// exception naming the entry's line.
void RegisterFrameworkControlClasses(LControlFactory& factory);

// The one creation sequence of every control class: construct (parent, the descriptor's name), apply
// the descriptor, create the children, initialise, the class's last set-up step, then the created mark
// and its notifications switched on. A step that throws leaves a control made with a parent out of
// that parent's child list again, so no half-built control stays in the tree. A parent that already
// has a child of the descriptor's name refuses the new control: then nothing is built and the result is
// a null reference, as for a class without creator, never a detached control passed off as made.
template <class T>
RCPtr<LControl>& CreateFrameworkControl(RCPtr<LControl>& out, const RCPtr<LControl>& parent,
                                        const RCPtr<LControlDescriptor>& descriptor)
{
    RCPtr<T> control(new T(parent.Get(), descriptor->GetName()));
    if (parent && control->GetParent() != parent.Get())
    {
        out = RCPtr<LControl>();
        return out;
    }
    control->template DeclarePaintHooksOf<T>();
    try
    {
        control->ApplyDescriptor(descriptor);
        control->CreateChildren(descriptor);
        control->Initialize();
        control->OnCreated();
    }
    catch (...)
    {
        if (parent && control->GetParent() == parent.Get())
            control->SetParent(nullptr);
        throw;
    }
    control->SetCreated(true);
    control->SetNotificationsEnabled(true);
    out = RCPtr<LControl>(control.Get());
    return out;
}

} // namespace Orb
