/*
 * Holds the library's table of "Framework." class names with their creators.
 * RegisterControlLibraryClasses hands each entry to the framework's creator table and, when given
 * a factory, to that factory too. It reports the first failure but still processes the rest, then
 * installs the menu descriptor builder and the root window's dialog closer.
 * GetControlLibraryClassNames lists the library names that also appear in the framework's class
 * table. GetApplicationString resolves a string id against the application's table, then the
 * framework's.
 */
#include "OrbFramework/Controls/ControlClass/ControlLibrary.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Controls/ListBox/LListBox.h"
#include "OrbFramework/Controls/ListBoxItem/LListBoxItem.h"
#include "OrbFramework/Controls/Dialog/LDialog.h"
#include "OrbFramework/Controls/MenuDescriptor/LMenuDescriptor.h"
#include "OrbFramework/Controls/ScrollBar/LScrollbar.h"
#include "OrbFramework/Controls/ToolTip/LToolTip.h"

namespace Orb
{

namespace
{
struct LibraryClass
{
    const char16_t* name;
    ControlCreateFunction create;
};

// Grows with every class the library gains.
const LibraryClass kLibraryClasses[] = {
    {u"Framework.Button", &CreateFrameworkControl<LButton>},
    {u"Framework.OverlayButton", &CreateFrameworkControl<LListBoxItem>},
    {u"Framework.ListBox", &CreateFrameworkControl<LListBox>},
    {u"Framework.listboxNoScroll", &CreateFrameworkControl<LListBox>},
    {u"Framework.ListBoxItem", &CreateFrameworkControl<LListBoxItem>},
    {u"Framework.ScrollBar", &CreateFrameworkControl<LScrollbar>},
    {u"Framework.ComboBox", &CreateFrameworkControl<LComboBox>},
    {u"Framework.ComboTextBox", &CreateFrameworkControl<LComboBox>},
    {u"Framework.ToolTip", &CreateFrameworkControl<LToolTip>},
};
} // namespace

int32_t RegisterControlLibraryClasses(LControlFactory* factory)
{
    int32_t result = S_OK;
    for (const LibraryClass& entry : kLibraryClasses)
    {
        int32_t step = SetFrameworkControlCreator(entry.name, entry.create);
        // The factory is asked only after the framework accepted the creator, so a refused name is
        // never registered with it.
        if (step >= 0 && factory != nullptr)
            step = factory->RegisterControlClass(entry.name, entry.create);
        // Only the first negative result is kept; later failures neither overwrite it nor stop the
        // loop.
        if (step < 0 && result >= 0)
            result = step;
    }
    // These two installs happen even when some class was refused.
    InstallMenuDescriptorBuilder();
    LRootWindow::SetDialogCloser(&CloseDialogFromWindow);
    return result;
}

std::vector<WString> GetControlLibraryClassNames()
{
    std::vector<WString> names;
    uint32_t count = 0;
    const FrameworkControlClass* table = GetFrameworkControlClasses(count);
    // The outer loop runs over the framework's table, so the result follows the framework's order,
    // not the library table's.
    for (uint32_t i = 0; i < count; ++i)
        for (const LibraryClass& entry : kLibraryClasses)
            if (WString(table[i].name) == WString(entry.name))
                names.emplace_back(entry.name);
    return names;
}

WString GetApplicationString(const WString& id)
{
    LFrameworkApp* app = dynamic_cast<LFrameworkApp*>(GetFrameworkApp());
    if (app == nullptr)
        return WString();
    WString text;
    // The application's table is tried first, so its text overrides the framework's for the same
    // id.
    for (const RCPtr<LStringTable>* table :
         {&app->GetApplicationStringTable(), &app->GetFrameworkStringTable()})
        if (*table && (*table)->GetString(id.GetData(), text))
            return text;
    return WString();
}

} // namespace Orb
