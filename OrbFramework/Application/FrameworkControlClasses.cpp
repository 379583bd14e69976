/*
 * Keeps a fixed table of the Framework control class names, each paired with the line its failed
 * registration reports, and a map from class name to creator that is built on first use. The map
 * starts with creators for four names, using the panel and label classes, and
 * SetFrameworkControlCreator can add or replace creators only for names in the table.
 * RegisterFrameworkControlClasses walks the table in order and asks the map for each creator,
 * getting null for names never set. Creators must therefore be set before registration to take
 * effect.
 */
#include "OrbFramework/Application/FrameworkControlClasses.h"

#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Controls/Label/LLabel.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "OrbFramework/objectbase/Exception.h"

#include <map>

namespace Orb
{

namespace
{
constexpr FrameworkControlClass kClasses[] = {
    {u"Framework.Button", 93},
    {u"Framework.OverlayButton", 96},
    {u"Framework.ListBox", 98},
    {u"Framework.listboxNoScroll", 99},
    {u"Framework.ListBoxItem", 100},
    {u"Framework.CheckedListBox", 101},
    {u"Framework.CheckedListBoxItem", 102},
    {u"Framework.ListBoxWithIcons", 103},
    {u"Framework.listbox2ColumnSortable", 104},
    {u"Framework.ScrollBar", 105},
    {u"Framework.ScrollChannel", 106},
    {u"Framework.ComboBox", 107},
    {u"Framework.ComboTextBox", 108},
    {u"Framework.CheckedComboBox", 109},
    {u"Framework.ComboBoxWithIcons", 110},
    {u"Framework.ComboSlider", 111},
    {u"Framework.ComboSlider.DropDownPanel", 112},
    {u"Framework.Slider", 113},
    {u"Framework.Knob", 114},
    {u"Framework.TabControl", 115},
    {u"Framework.Label", 116},
    {u"Framework.TextBox", 117},
    {u"Framework.NumericUpDown", 118},
    {u"Framework.Panel", 119},
    {u"Framework.ToolTip", 120},
    {u"Framework.PopupMenu", 121},
    {u"Framework.MenuItem", 122},
    {u"Framework.ComboMenu", 123},
    {u"Framework.MainMenu", 124},
    {u"Framework.FileDropper", 125},
    {u"Framework.StatusBar", 126},
    {u"Framework.SplitterH", 127},
    {u"Framework.SplitterV", 128},
    {u"Framework.LevelMeter", 129},
    {u"Framework.ProgressBar", 130},
    {u"Framework.TreeView", 131},
    {u"Framework.TreeViewItem", 132},
};

// The creators handed in so far, by class name, starting with the UI core's own classes (panel and
// label). Built on first use, never destroyed; UI-layer global, after the framework core's globals.
std::map<WString, ControlCreateFunction>& Creators()
{
    // The function-local static is built once on first call and never freed, so the map stays
    // valid for callers during static destruction.
    static auto* creators = new std::map<WString, ControlCreateFunction>{
        {WString(u"Framework.ScrollChannel"), &CreateFrameworkControl<LPanel>},
        {WString(u"Framework.ComboSlider.DropDownPanel"), &CreateFrameworkControl<LPanel>},
        {WString(u"Framework.Label"), &CreateFrameworkControl<LLabel>},
        {WString(u"Framework.Panel"), &CreateFrameworkControl<LPanel>},
    };
    return *creators;
}

bool IsFrameworkClass(const WString& name)
{
    // A linear scan with exact, case-sensitive matches, so "Framework.listbox2ColumnSortable" is
    // found while "Framework.Listbox2ColumnSortable" is refused.
    for (const FrameworkControlClass& entry : kClasses)
        if (name == WString(entry.name))
            return true;
    return false;
}
} // namespace

const FrameworkControlClass* GetFrameworkControlClasses(uint32_t& count)
{
    count = uint32_t(std::size(kClasses));
    return kClasses;
}

int32_t SetFrameworkControlCreator(const WString& className, ControlCreateFunction create)
{
    if (!IsFrameworkClass(className))
        return E_INVALIDARG;
    // A later call for the same name replaces the earlier creator, including the preset panel and
    // label ones. A null creator is stored as given.
    Creators()[className] = create;
    return S_OK;
}

ControlCreateFunction GetFrameworkControlCreator(const WString& className)
{
    const auto found = Creators().find(className);
    // Any name not in the map gives null, whether it is in the table or not.
    return found == Creators().end() ? nullptr : found->second;
}

void RegisterFrameworkControlClasses(LControlFactory& factory)
{
    for (const FrameworkControlClass& entry : kClasses)
    {
        const int32_t result =
            factory.RegisterControlClass(entry.name, GetFrameworkControlCreator(entry.name));
        // The first refused registration throws. Entries before it stay registered and the entries
        // after it are not attempted. The thrown site names RunApplicationStartup and the entry's
        // line.
        if (result < 0)
            ThrowFailedResult(ThrowSite{"Orb::LFrameworkApp::RunApplicationStartup", __FILE__, entry.line},
                              result);
    }
}

} // namespace Orb
