/*
 * Starts the editor window for panel tests and builds skin XML for small test panels.
 * StartEditorWindow registers the editor's control classes plus a recording root, sizes the window
 * and loads either the editor's own skin from the resource folder or one the test passes. The
 * builders nest SubControl strings through PanelBox: fields, combos and labels go into pads, knobs
 * and channel or transport panels, those go into banks, and PanelsSkin places everything under a
 * root of class Test.RootModule. PanelStrings supplies the item texts in string tables keyed by
 * class and child name.
 */
#include "Panel/UI/Panels/Support/PanelSkin.h"

#include "Support/UiFixture/UiFixture.h"
#include "Support/UiFixture/UiSkin.h"

#include "Panel/Application/EditorControlClasses.h"

#include <fstream>
#include <sstream>

namespace OrbTest
{

// Each value the root is told of is kept with its parameter id, in call order, as a byte copy that
// outlives the Variant.
void RecordingRoot::OnParamValueChanged(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value)
{
    uint32_t length = 0;
    const uint8_t* data = value.GetData(length);
    sent.emplace_back(descriptor.id, std::vector<uint8_t>(data, data + length));
}

void AddPanelClasses(UiFixture& ui)
{
    // Entries without a create function are skipped; Test.RootModule is added last, as
    // RecordingRoot.
    for (const EditorControlClass& entry : GetEditorControlClasses())
        if (entry.create)
            ui.AddClass(entry.name, entry.create);
    ui.AddClass(u"Test.RootModule", &Orb::CreateFrameworkControl<RecordingRoot>);
}

std::string ReadEditorResource(const std::string& name)
{
    // TAVIK_RESOURCE_DIR is fixed at build time; a file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream file(std::string(TAVIK_RESOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

::testing::AssertionResult StartEditorWindow(UiFixture& ui, const std::string& skinXml)
{
    // Registers the classes ahead of Start, whose skin refers to controls by class name.
    AddPanelClasses(ui);
    // 1200 by 750 is the area FindMenuRow scans for menu rows.
    ui.SetWindowSize(1200, 750);
    ui.SetResourceFolderPrefix(u"::");
    ui.SetHotKeyTable(u"GHK_WIN");
    // An empty skinXml means the editor's own AppSkins.xml; the strings come from AppStrings.xml
    // either way.
    return ui.Start(skinXml.empty() ? ReadEditorResource("AppSkins.xml") : skinXml,
                    ReadEditorResource("AppStrings.xml"));
}

std::string PanelBox(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                     const std::string& looks, const std::string& inner)
{
    // Values are pasted in without XML escaping, so names and looks must not hold quotes,
    // ampersands or angle brackets; every box gets one skin named "s", with the inner XML as its
    // children.
    return "<SubControl Class=\"" + cls + "\" Name=\"" + name + "\" XPositionAbs=\"" + std::to_string(x) +
           "\" YPositionAbs=\"" + std::to_string(y) + "\" XSizeAbs=\"" + std::to_string(w) +
           "\" YSizeAbs=\"" + std::to_string(h) + "\"><Skin Name=\"s\" LookList=\"" + looks + "\"/>" + inner +
           "</SubControl>";
}

std::string PanelLabel(const std::string& name, int x, int y, int w)
{
    // Labels are 18 high at the given width and have no children.
    return PanelBox("Framework.Label", name, x, y, w, 18, "Fixture.ToolTip");
}

std::string PanelField(const std::string& name, int x, int y)
{
    // A 60 by 20 box: a 44-wide textBox on the left, with buttonUp and buttonDown stacked in the
    // right 16 pixels, 10 high each; the tests click these child names.
    return PanelBox("Framework.NumericUpDown", name, x, y, 60, 20, "Fixture.Panel",
                    PanelBox("Framework.TextBox", "textBox", 0, 0, 44, 20, "Fixture.Button") +
                        PanelBox("Framework.Button", "buttonUp", 44, 0, 16, 10, "Fixture.Button") +
                        PanelBox("Framework.Button", "buttonDown", 44, 10, 16, 10, "Fixture.Button"));
}

std::string PanelCombo(const std::string& name, int x, int y, int w)
{
    // One template row, 16 high, stretched to the list's client width by XSizeRel 1 with XSizeAbs
    // 0.
    const std::string row = "<SubControl Class=\"Framework.ListBoxItem\" Name=\"templateItem\" "
                            "XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"16\">"
                            "<Skin Name=\"s\" LookList=\"Fixture.Button\"/></SubControl>";
    // The list sits at y 20, right under the 20-high box, with ClipToParent off and ZOrder 100 so
    // it can draw outside the combo and above its neighbours.
    const std::string list = "<SubControl Class=\"Framework.ListBox\" Name=\"listBox\" XPositionAbs=\"0\" "
                             "YPositionAbs=\"20\" XSizeAbs=\"" +
                             std::to_string(w) +
                             "\" YSizeAbs=\"20\" ClipToParent=\"False\" ZOrder=\"100\">"
                             "<Skin Name=\"s\" LookList=\"Fixture.Panel\"/>" +
                             row + "</SubControl>";
    return PanelBox("Framework.ComboBox", name, x, y, w, 20, "Fixture.Button", list);
}

std::string ChannelPanel(const std::string& name, int x, int y)
{
    // A 200 by 30 box: the label at x 0, 80 wide, and the channel combo at x 90, 100 wide.
    return PanelBox("PresetEditor.ChannelCommType", name, x, y, 200, 30, "Fixture.Panel",
                    PanelLabel("midiChannelLabel", 0, 0, 80) + PanelCombo("midiChannelComboBox", 90, 0, 100));
}

std::string TransportPanel(int x, int y)
{
    // Children sit at x 0, 75, 150, 225 and 290 in a 420-wide row, the last being the tempo field.
    return PanelBox("PresetEditor.Transport", "transport", x, y, 420, 30, "Fixture.Panel",
                    PanelCombo("noteRepeatTimeDivisionComboBox", 0, 0, 70) +
                        PanelCombo("noteRepeatClockComboBox", 75, 0, 70) +
                        PanelCombo("swingTypeComboBox", 150, 0, 70) +
                        PanelCombo("tapTempComoBox", 225, 0, 50) + PanelField("tempoNumericUpDown", 290, 0));
}

namespace
{
// Whether a space-separated list names the child.
bool Lists(const std::string& without, const std::string& child)
{
    // Padding both strings with spaces matches whole entries only: "ccNumericUpDown" is found in
    // "ccNumericUpDown maxNumericUpDown" but "cc" is not, and an empty list matches nothing.
    return (" " + without + " ").find(" " + child + " ") != std::string::npos;
}
} // namespace

std::string PadPanel(const std::string& name, int x, int y, const std::string& without)
{
    std::string inner;
    const std::string noteNames =
        PanelLabel("noteNameLabel", 62, 0, 22) + PanelLabel("octaveNameLabel", 86, 0, 22);
    // Three cases for the note selector: listing "noteMidiNoteSelector/numericUpDown" keeps a
    // plain Framework.Panel with only the two name labels, listing "noteMidiNoteSelector" drops
    // it, and otherwise the MidiNoteSelector gets its field and labels. Whole-entry matching keeps
    // the first entry from also matching the second.
    if (Lists(without, "noteMidiNoteSelector/numericUpDown"))
        inner +=
            PanelBox("Framework.Panel", "noteMidiNoteSelector", 0, 0, 110, 20, "Fixture.Panel", noteNames);
    else if (!Lists(without, "noteMidiNoteSelector"))
        inner += PanelBox("PresetEditor.MidiNoteSelector", "noteMidiNoteSelector", 0, 0, 110, 20,
                          "Fixture.Panel", PanelField("numericUpDown", 0, 0) + noteNames);
    // The remaining children fill rows at y 22 and 44 of the 115 by 66 pad; any child listed in
    // without is left out.
    if (!Lists(without, "programChangeNumericUpDown"))
        inner += PanelField("programChangeNumericUpDown", 0, 22);
    if (!Lists(without, "ccNumericUpDown"))
        inner += PanelField("ccNumericUpDown", 62, 22);
    if (!Lists(without, "ccTypeComboBox"))
        inner += PanelCombo("ccTypeComboBox", 0, 44, 100);
    return PanelBox("PresetEditor.Pad", name, x, y, 115, 66, "Fixture.Panel", inner);
}

std::string KnobPanel(const std::string& name, int x, int y, const std::string& without)
{
    // The name label is always kept; each listed field is dropped, leaving its row empty rather
    // than moving the others up.
    std::string inner = PanelLabel("knobNameLabel", 0, 0, 60);
    const std::pair<const char*, int> fields[] = {
        {"ccNumericUpDown", 20}, {"minNumericUpDown", 42}, {"maxNumericUpDown", 64}};
    for (const auto& [field, top] : fields)
        if (!Lists(without, field))
            inner += PanelField(field, 0, top);
    return PanelBox("PresetEditor.Knob", name, x, y, 64, 86, "Fixture.Panel", inner);
}

std::string PadBank(const std::string& name, int x, int y, const std::string& withoutPad)
{
    std::string pads;
    // Two rows of four, 118 apart across and 70 down, so index 5 becomes pad6 at (118, 70); a pad
    // named by withoutPad is left out whole, and the rest are built with no without list.
    for (int i = 0; i < 8; ++i)
    {
        const std::string pad = "pad" + std::to_string(i + 1);
        if (pad != withoutPad)
            pads += PadPanel(pad, (i % 4) * 118, (i / 4) * 70);
    }
    return PanelBox("PresetEditor.PadBank", name, x, y, 472, 140, "Fixture.Panel", pads);
}

std::string KnobBank(int x, int y)
{
    std::string knobs;
    // Knobs are 66 apart, so knob8 starts at 462 and ends at 526 inside the 530-wide bank, which
    // is always named knobBank1.
    for (int i = 0; i < 8; ++i)
        knobs += KnobPanel("knob" + std::to_string(i + 1), i * 66, 0);
    return PanelBox("PresetEditor.KnobBank", "knobBank1", x, y, 530, 88, "Fixture.Panel", knobs);
}

std::string PanelsSkin(const std::string& panels)
{
    // The root, mainControl, has class Test.RootModule, so it is built as a RecordingRoot, whose
    // sent list records each OnParamValueChanged.
    return UiSkinDocument("<SubControl Class=\"Test.RootModule\" Name=\"mainControl\" XSizeAbs=\"1000\" "
                          "YSizeAbs=\"400\"><Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
                          panels + "</SubControl>");
}

std::string AllPanelsSkin()
{
    // The channel panels sit at x 0 and 210 and the transport at 420 on the top row, then one pad
    // bank, padBank2, at y 40 and the knob bank at y 200.
    return PanelsSkin(ChannelPanel("padCommType", 0, 0) + ChannelPanel("knobCommType", 210, 0) +
                      TransportPanel(420, 0) + PadBank("padBank2", 0, 40) + KnobBank(0, 200));
}

std::string PanelStrings()
{
    // Each table is keyed "class|child", and item n of a combo takes ITEM.nn, so channel index 9
    // is ITEM.09, "Channel 10"; the note names give 12 entries and the octave names 11.
    return UiStringsDocument(
        UiStringTable("PresetEditor.ChannelCommType|midiChannelComboBox", {{"ITEM.00", "Channel 1"},
                                                                           {"ITEM.01", "Channel 2"},
                                                                           {"ITEM.02", "Channel 3"},
                                                                           {"ITEM.03", "Channel 4"},
                                                                           {"ITEM.04", "Channel 5"},
                                                                           {"ITEM.05", "Channel 6"},
                                                                           {"ITEM.06", "Channel 7"},
                                                                           {"ITEM.07", "Channel 8"},
                                                                           {"ITEM.08", "Channel 9"},
                                                                           {"ITEM.09", "Channel 10"},
                                                                           {"ITEM.10", "Channel 11"},
                                                                           {"ITEM.11", "Channel 12"},
                                                                           {"ITEM.12", "Channel 13"},
                                                                           {"ITEM.13", "Channel 14"},
                                                                           {"ITEM.14", "Channel 15"},
                                                                           {"ITEM.15", "Channel 16"}}) +
        UiStringTable("PresetEditor.Transport|noteRepeatTimeDivisionComboBox",
                      {{"ITEM.00", "1/8"},
                       {"ITEM.01", "1/8 Triplet"},
                       {"ITEM.02", "1/16"},
                       {"ITEM.03", "1/16 Triplet"},
                       {"ITEM.04", "1/32"},
                       {"ITEM.05", "1/32 Triplet"}}) +
        UiStringTable("PresetEditor.Transport|noteRepeatClockComboBox",
                      {{"ITEM.00", "Internal"}, {"ITEM.01", "External"}}) +
        UiStringTable("PresetEditor.Transport|swingTypeComboBox", {{"ITEM.00", "50% (Off)"},
                                                                   {"ITEM.01", "56%"},
                                                                   {"ITEM.02", "58 %"},
                                                                   {"ITEM.03", "60 %"},
                                                                   {"ITEM.04", "62 %"}}) +
        UiStringTable("PresetEditor.Transport|tapTempComoBox",
                      {{"ITEM.00", "2"}, {"ITEM.01", "3"}, {"ITEM.02", "4"}}) +
        UiStringTable("PresetEditor.Pad|ccTypeComboBox", {{"ITEM.00", "Momentary"}, {"ITEM.01", "Toggle"}}) +
        UiStringTable("PresetEditor.MidiNoteSelector|noteNameLabel", {{"ITEM.00", "C"},
                                                                      {"ITEM.01", "C#"},
                                                                      {"ITEM.02", "D"},
                                                                      {"ITEM.03", "D#"},
                                                                      {"ITEM.04", "E"},
                                                                      {"ITEM.05", "F"},
                                                                      {"ITEM.06", "F#"},
                                                                      {"ITEM.07", "G"},
                                                                      {"ITEM.08", "G#"},
                                                                      {"ITEM.09", "A"},
                                                                      {"ITEM.10", "A#"},
                                                                      {"ITEM.11", "B"}}) +
        UiStringTable("PresetEditor.MidiNoteSelector|octaveNameLabel", {{"ITEM.00", "-1"},
                                                                        {"ITEM.01", "0"},
                                                                        {"ITEM.02", "1"},
                                                                        {"ITEM.03", "2"},
                                                                        {"ITEM.04", "3"},
                                                                        {"ITEM.05", "4"},
                                                                        {"ITEM.06", "5"},
                                                                        {"ITEM.07", "6"},
                                                                        {"ITEM.08", "7"},
                                                                        {"ITEM.09", "8"},
                                                                        {"ITEM.10", "9"}}) +
        UiStringTable("PresetEditor.Knob|knobNameLabel", {{"LABEL", "K%d"}}));
}

} // namespace OrbTest
