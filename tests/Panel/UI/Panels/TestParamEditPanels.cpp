// The editor's panels on the UI fixture: what each hands up when the user changes one child, what each
// shows for a value from the engine, bytes the children cannot show going back unchanged, the note
// names, the knob names and the checks of missing children.
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Controls/NumericUpDown/LNumericUpDown.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Panel/UI/Panels/LCommunicationTypeEditPanel.h"
#include "Panel/UI/Panels/LKnobGroupPanel.h"
#include "Panel/UI/Panels/LPadGroupPanel.h"
#include "Panel/UI/Panels/LTransportEditPanel.h"

#include <gmock/gmock.h>

#include <cmath>

namespace OrbTest
{
namespace
{

using namespace Orb;
using Bytes = std::vector<uint8_t>;

// Wraps raw parameter bytes in a Variant of the bytes type, the form SetParamValueLocal takes in
// Apply; the values here are at most six bytes, so the narrowing to uint32_t cannot overflow.
Variant BytesValue(const Bytes& bytes)
{
    Variant value;
    value.SetFromBytes(Variant::TypeBytes, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return value;
}

// Runs on the full skin of AllPanelsSkin; root is the RecordingRoot whose sent list collects, in
// order, every id and value a panel hands up, which is how the tests read edits.
class PanelTest : public UiTest
{
protected:
    // Panel classes are registered before Start, and the first ids are set after it because the
    // panels are looked up in the started skin. padBank2 starts at 11, so its pad3 carries 13;
    // knobBank1 starts at 19, so its knob4 carries 22, the ids the tests expect.
    void SetUp() override
    {
        AddPanelClasses(ui);
        ui.SetWindowSize(1000, 400);
        ASSERT_TRUE(ui.Start(AllPanelsSkin(), PanelStrings()));
        // The empty path is tried first; if it yields no RecordingRoot, the fixture's root control
        // is cast instead, and the assert stops the test when neither works.
        root = ui.FindAs<RecordingRoot>("");
        if (!root)
            root = RCPtr<RecordingRoot>(dynamic_cast<RecordingRoot*>(ui.Root().Get()));
        ASSERT_TRUE(root);
        // Numbered as the device view numbers them.
        Module<LCommunicationTypeEditPanel>("padCommType").SetFirstParamID(root.Get(), 0, 0);
        Module<LCommunicationTypeEditPanel>("knobCommType").SetFirstParamID(root.Get(), 1, 1);
        Module<LTransportEditPanel>("transport").SetFirstParamID(root.Get(), 2, 2);
        Module<LPadGroupPanel>("padBank2").SetFirstParamID(root.Get(), 11, 4);
        Module<LKnobGroupPanel>("knobBank1").SetFirstParamID(root.Get(), 19, 5);
    }

    // The expectation reports the path that failed, so a misspelt child path in a test names
    // itself in the failure.
    template <class T> T& Module(const std::string& path)
    {
        RCPtr<T> found = ui.FindAs<T>(path);
        EXPECT_TRUE(found) << path;
        return *found;
    }
    LParamEditPanel& Panel(const std::string& path) { return Module<LParamEditPanel>(path); }

    // Reads a child as a plain number: a combo gives its selected index, which is -1 when no item
    // is selected, as a later test expects; any other control has its normalized value mapped back
    // into its range and rounded to the nearest integer, so floating error in the round trip
    // cannot break the equality checks.
    int Shown(const std::string& path)
    {
        const RCPtr<LControl> control = ui.Find(path);
        EXPECT_TRUE(control) << path;
        if (auto* combo = dynamic_cast<LComboBox*>(control.Get()))
            return combo->GetSelectedIndex();
        return static_cast<int>(std::lround(control->NormalizedToValue(control->GetNormalizedValue())));
    }
    std::string Text(const std::string& path) { return ui.Find(path)->GetText().ToUTF8().GetData(); }

    // What the user does: a choice in a combo box, a number in a field.
    void Choose(const std::string& path, int index) { ui.FindAs<LComboBox>(path)->SetSelectedIndex(index); }
    // Goes through the control's own ValueToNormalized, the way a user edit arrives, so the
    // panel's change handling runs and hands a value up.
    void Enter(const std::string& path, int number)
    {
        const RCPtr<LControl> field = ui.Find(path);
        field->SetNormalizedValue(field->ValueToNormalized(number));
    }

    // Puts bytes into a panel by id, as a value from the engine would arrive; the tests expect 0
    // when the value is accepted and E_FAIL when its length does not fit the panel.
    int32_t Apply(const std::string& path, const Bytes& bytes, int32_t id)
    {
        auto* module = dynamic_cast<LParameterizedModule*>(ui.Find(path).Get());
        EXPECT_NE(module, nullptr);
        return module->SetParamValueLocal(ParamDescriptor(id), BytesValue(bytes), true);
    }

    RCPtr<RecordingRoot> root;
};

// Each edit hands up the panel's whole current value: the edited child's bytes change, and every
// other byte keeps what was applied or edited before. For example, the transport starts at
// {0,0,0,2,0,0x78}; tempo 200 writes 1*128+72 into the last two bytes, tap item 2 writes 4 into
// byte 3, and time division 5 goes into byte 0.
TEST_F(PanelTest, AnEditHandsUpTheWholeValueWithThePanelsId)
{
    ASSERT_EQ(Apply("padBank2/pad3", {42, 5, 6, 0}, 13), 0);
    ASSERT_EQ(Apply("knobBank1/knob4", {3, 9, 127}, 22), 0);
    ASSERT_EQ(Apply("knobCommType", {0, 2}, 1), 0);
    ASSERT_EQ(Apply("transport", {0, 0, 0, 2, 0, 0x78}, 2), 0);
    // Showing a value hands nothing up.
    EXPECT_TRUE(root->sent.empty());

    Choose("padBank2/pad3/ccTypeComboBox", 1);
    Enter("knobBank1/knob4/maxNumericUpDown", 100);
    Choose("knobCommType/midiChannelComboBox", 9);
    Enter("transport/tempoNumericUpDown", 200);
    Choose("transport/tapTempComoBox", 2);
    Choose("transport/noteRepeatTimeDivisionComboBox", 5);
    // The note edit builds on pad3's earlier mode edit, so byte 3 is still 1 and only byte 0
    // becomes 61.
    Enter("padBank2/pad3/noteMidiNoteSelector/numericUpDown", 61);
    EXPECT_THAT(root->sent,
                ::testing::ElementsAre(SentValue{13, {42, 5, 6, 1}}, SentValue{22, {3, 9, 100}},
                                       SentValue{1, {9, 2}}, SentValue{2, {0, 0, 0, 2, 1, 72}},
                                       SentValue{2, {0, 0, 0, 4, 1, 72}}, SentValue{2, {5, 0, 0, 4, 1, 72}},
                                       SentValue{13, {61, 5, 6, 1}}));
}

// Pad bytes are note, program change, controller and mode; knob bytes are controller, low limit
// and high limit; transport bytes are division, clock, swing, taps, then tempo high and low.
TEST_F(PanelTest, AValueIsShownInEveryChild)
{
    struct Case
    {
        std::string panel;
        int32_t id;
        Bytes value;
        std::vector<std::pair<std::string, int>> shown;
    } cases[] = {
        {"padBank2/pad1",
         11,
         {60, 0, 0, 1},
         {{"noteMidiNoteSelector/numericUpDown", 60},
          {"programChangeNumericUpDown", 0},
          {"ccNumericUpDown", 0},
          {"ccTypeComboBox", 1}}},
        {"padBank2/pad2",
         12,
         {0x90, 0x90, 0x7F, 0},
         {{"noteMidiNoteSelector/numericUpDown", 0},
          {"programChangeNumericUpDown", 0},
          {"ccNumericUpDown", 127},
          {"ccTypeComboBox", 0}}},
        {"knobBank1/knob1",
         19,
         {7, 90, 10},
         {{"ccNumericUpDown", 7}, {"minNumericUpDown", 90}, {"maxNumericUpDown", 10}}},
        {"padCommType", 0, {3, 2}, {{"midiChannelComboBox", 3}}},
        {"transport",
         2,
         {3, 1, 4, 3, 2, 0},
         {{"noteRepeatTimeDivisionComboBox", 3},
          {"noteRepeatClockComboBox", 1},
          {"swingTypeComboBox", 4},
          {"tapTempComoBox", 1},
          {"tempoNumericUpDown", 240}}},
        {"transport", 2, {0, 0, 0, 2, 0, 0x0A}, {{"tapTempComoBox", 0}, {"tempoNumericUpDown", 30}}},
    };
    // Traced cases: 0x90 in the pad's note and program bytes shows 0; a transport tap byte of 3
    // shows item 1; tempo bytes 2,0 make 256 and show the top, 240, while 0,10 make 10 and show
    // the bottom, 30. Knob limits of 90 over 10 are shown as they came.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.panel);
        ASSERT_EQ(Apply(c.panel, c.value, c.id), 0);
        for (const auto& [child, shown] : c.shown)
            EXPECT_EQ(Shown(c.panel + "/" + child), shown) << child;
    }
    // Note 60 is named C, in octave 4.
    EXPECT_EQ(Text("padBank2/pad1/noteMidiNoteSelector/noteNameLabel"), "C");
    EXPECT_EQ(Text("padBank2/pad1/noteMidiNoteSelector/octaveNameLabel"), "4");
    EXPECT_TRUE(root->sent.empty());
}

TEST_F(PanelTest, BytesTheChildrenCannotShowGoBackUnchanged)
{
    // A hidden byte, a number out of range, choices no item matches: the next edit of another child
    // sends them exactly as they came.
    ASSERT_EQ(Apply("padCommType", {3, 2}, 0), 0);
    // Only the first byte becomes 9; the hidden second byte 2 comes back unchanged, so {9,2} is
    // sent.
    Choose("padCommType/midiChannelComboBox", 9);
    ASSERT_EQ(Apply("knobCommType", {0x10, 0x7F}, 1), 0);
    // 0x10 matches no channel item, so the combo shows no selection (-1).
    EXPECT_EQ(Shown("knobCommType/midiChannelComboBox"), -1);
    ASSERT_EQ(Apply("padBank2/pad5", {0x90, 0x81, 12, 2}, 15), 0);
    Enter("padBank2/pad5/ccNumericUpDown", 64);
    // Tempo 128 is stored as 1 and 0 in the last two bytes, while the unmatched choices 6, 2, 5
    // and 5 go out as they came.
    ASSERT_EQ(Apply("transport", {6, 2, 5, 5, 0, 0x78}, 2), 0);
    Enter("transport/tempoNumericUpDown", 128);
    ASSERT_EQ(Apply("transport", {0, 0, 0, 1, 2, 0}, 2), 0);
    // Tempo bytes 2,0 (256, above the range) and tap byte 1 (below the first item) stay as they
    // came when only the swing byte changes to 3.
    Choose("transport/swingTypeComboBox", 3);
    EXPECT_THAT(root->sent,
                ::testing::ElementsAre(SentValue{0, {9, 2}}, SentValue{15, {0x90, 0x81, 64, 2}},
                                       SentValue{2, {6, 2, 5, 5, 1, 0}}, SentValue{2, {0, 0, 3, 1, 2, 0}}));
}

// Each refused value is one byte longer or shorter than its panel takes (pad 4, channel 2,
// transport 6, knob 3). The later controller edit sends {50,1,3,0}, which proves the value
// accepted first is still the one held.
TEST_F(PanelTest, AValueOfAnotherLengthIsRefusedAndChangesNothing)
{
    ASSERT_EQ(Apply("padBank2/pad1", {50, 1, 2, 0}, 11), 0);
    const struct
    {
        std::string panel;
        Bytes value;
    } cases[] = {{"padBank2/pad1", {1, 2, 3}},
                 {"padCommType", {4}},
                 {"transport", {0, 0, 0, 2, 0}},
                 {"knobBank1/knob2", {1, 2, 3, 4}}};
    for (const auto& c : cases)
        EXPECT_EQ(Apply(c.panel, c.value, 0), E_FAIL) << c.panel;
    EXPECT_EQ(Shown("padBank2/pad1/noteMidiNoteSelector/numericUpDown"), 50);
    EXPECT_EQ(Shown("padBank2/pad1/ccNumericUpDown"), 2);
    Enter("padBank2/pad1/ccNumericUpDown", 3);
    EXPECT_THAT(root->sent, ::testing::ElementsAre(SentValue{11, {50, 1, 3, 0}}));
}

// Children whose byte is offset or limited get their minimum and maximum when the panel is set up.
// The tap combo's range 2..4 is the tap byte of its items, so item 0 stores 2. Every child has a
// linear taper (0), so Shown and Enter map numbers evenly.
TEST_F(PanelTest, ChildrenThatCarryValuesGetTheirRangeAtSetUp)
{
    // Combos whose byte is the bare item index keep the new control's empty range.
    const struct
    {
        std::string child;
        double minimum;
        double maximum;
    } cases[] = {
        {"transport/tapTempComoBox", 2, 4},
        {"transport/tempoNumericUpDown", 30, 240},
        {"transport/noteRepeatTimeDivisionComboBox", 0, 0},
        {"transport/swingTypeComboBox", 0, 0},
        {"padCommType/midiChannelComboBox", 0, 0},
        {"padBank2/pad3/ccTypeComboBox", 0, 0},
        {"padBank2/pad3/noteMidiNoteSelector/numericUpDown", 0, 127},
        {"padBank2/pad3/programChangeNumericUpDown", 0, 127},
        {"knobBank1/knob2/minNumericUpDown", 0, 127},
    };
    for (const auto& c : cases)
    {
        const RCPtr<LControl> control = ui.Find(c.child);
        ASSERT_TRUE(control) << c.child;
        EXPECT_EQ(control->GetMinValue(), c.minimum) << c.child;
        EXPECT_EQ(control->GetMaxValue(), c.maximum) << c.child;
        EXPECT_EQ(control->GetTaper(), 0) << c.child << ": linear";
    }
}

// Octave is note / 12 - 1 and the name comes from note % 12: 61 is 5*12+1, C# in octave 4; 127 is
// 10*12+7, G in octave 9; 0 is C in octave -1.
TEST_F(PanelTest, TheNoteSelectorNamesNoteAndOctave)
{
    const struct
    {
        int note;
        const char* name;
        const char* octave;
    } cases[] = {{0, "C", "-1"},  {60, "C", "4"},  {61, "C#", "4"},
                 {119, "B", "8"}, {120, "C", "9"}, {127, "G", "9"}};
    for (const auto& c : cases)
    {
        Enter("padBank2/pad8/noteMidiNoteSelector/numericUpDown", c.note);
        EXPECT_EQ(Text("padBank2/pad8/noteMidiNoteSelector/noteNameLabel"), c.name) << c.note;
        EXPECT_EQ(Text("padBank2/pad8/noteMidiNoteSelector/octaveNameLabel"), c.octave) << c.note;
    }
}

// A bank gives member i its own first id plus i, and knob i shows "K" followed by i + 1; indices
// outside 0..7 give no member.
TEST_F(PanelTest, BanksNumberTheirMembersAndKnobsReadTheirNumbers)
{
    auto& pads = Module<LPadGroupPanel>("padBank2");
    auto& knobs = Module<LKnobGroupPanel>("knobBank1");
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_TRUE(pads.GetPad(i));
        EXPECT_EQ(pads.GetPad(i)->GetFirstParamID(), 11 + i);
        ASSERT_TRUE(knobs.GetKnob(i));
        EXPECT_EQ(knobs.GetKnob(i)->GetFirstParamID(), 19 + i);
        EXPECT_EQ(Text("knobBank1/knob" + std::to_string(i + 1) + "/knobNameLabel"),
                  "K" + std::to_string(i + 1));
    }
    EXPECT_FALSE(pads.GetPad(8));
    EXPECT_FALSE(knobs.GetKnob(-1));
}

// One skin holding a single incomplete panel, and the text its failure must contain.
struct MissingCase
{
    const char* what;
    std::string panels;
    const char* error; // what the failure names
};

// gtest prints a test parameter through PrintTo, so a failing case is named by its what text
// rather than dumped as bytes.
void PrintTo(const MissingCase& c, std::ostream* out)
{
    *out << c.what;
}

// No SetUp here: each case starts the fixture itself on a skin of its own.
class MissingChildTest : public UiTest, public ::testing::WithParamInterface<MissingCase>
{
};

// A start that throws, returns false or succeeds leaves a different text in error, so only a
// thrown message naming the expected child passes the HasSubstr check.
TEST_P(MissingChildTest, APanelWithoutAChildIsNotMade)
{
    AddPanelClasses(ui);
    ui.SetWindowSize(1000, 400);
    // Making the root control fails with the error of the panel that lacks its child.
    std::string error = "the start did not fail";
    try
    {
        if (!ui.Start(PanelsSkin(GetParam().panels), PanelStrings()))
            error = "the start failed without an error";
    }
    catch (const std::exception& thrown)
    {
        error = thrown.what();
    }
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().error));
    // After the failed start, no control by any of the names the cases build may exist.
    EXPECT_FALSE(ui.Find("pad") || ui.Find("knob") || ui.Find("padBank1") || ui.Find("padCommType") ||
                 ui.Find("noteMidiNoteSelector"));
}

// The note selector's field is reported as noteNumericUpDown, although the skin names it
// noteMidiNoteSelector/numericUpDown; a bank without a pad is reported by a result code rather
// than a child name.
INSTANTIATE_TEST_SUITE_P(
    Panels, MissingChildTest,
    ::testing::Values(
        MissingCase{"pad without mode", PadPanel("pad", 0, 0, "ccTypeComboBox"),
                    "Can not find child ccTypeComboBox"},
        MissingCase{"pad without note selector", PadPanel("pad", 0, 0, "noteMidiNoteSelector"),
                    "Can not find child noteNumericUpDown"},
        MissingCase{"pad whose note selector has no field",
                    PadPanel("pad", 0, 0, "noteMidiNoteSelector/numericUpDown"),
                    "Can not find child noteNumericUpDown"},
        MissingCase{"pad without program change", PadPanel("pad", 0, 0, "programChangeNumericUpDown"),
                    "Can not find child programChangeNumericUpDown"},
        // Children are looked up mode, note, controller, program change: the first missing is named.
        MissingCase{"pad without note selector and mode",
                    PadPanel("pad", 0, 0, "noteMidiNoteSelector ccTypeComboBox"),
                    "Can not find child ccTypeComboBox"},
        MissingCase{"pad without program change and controller",
                    PadPanel("pad", 0, 0, "programChangeNumericUpDown ccNumericUpDown"),
                    "Can not find child ccNumericUpDown"},
        MissingCase{"pad without program change and note selector",
                    PadPanel("pad", 0, 0, "programChangeNumericUpDown noteMidiNoteSelector"),
                    "Can not find child noteNumericUpDown"},
        // A knob's: controller, low limit, high limit.
        MissingCase{"knob without low limit and controller",
                    KnobPanel("knob", 0, 0, "minNumericUpDown ccNumericUpDown"),
                    "Can not find child ccNumericUpDown"},
        MissingCase{"knob without high limit and low limit",
                    KnobPanel("knob", 0, 0, "maxNumericUpDown minNumericUpDown"),
                    "Can not find child minNumericUpDown"},
        MissingCase{"bank without pad5", PadBank("padBank1", 0, 0, "pad5"), "OrbRESULT = 80004005"},
        MissingCase{"channel without combo",
                    PanelBox("PresetEditor.ChannelCommType", "padCommType", 0, 0, 100, 20, "Fixture.Panel",
                             PanelLabel("midiChannelLabel", 0, 0, 80)),
                    "Can not find child midiChannelComboBox"},
        MissingCase{"note selector without labels",
                    PanelBox("PresetEditor.MidiNoteSelector", "noteMidiNoteSelector", 0, 0, 100, 20,
                             "Fixture.Panel", PanelField("numericUpDown", 0, 0)),
                    "Can not find child noteNameLabel"}),
    [](const ::testing::TestParamInfo<MissingCase>& info)
    {
        // gtest accepts only letters, digits and underscores in parameter names, so every other
        // character becomes '_'; "pad without mode" becomes "pad_without_mode".
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// A sanity check of the skin the other tests use: it really is complete.
TEST(PanelSkin, TheCompleteSkinStarts)
{
    // A whole pad starts, so each failure above comes from the child its case leaves out and not
    // from the skin builders.
    UiFixture ui;
    AddPanelClasses(ui);
    ui.SetWindowSize(1000, 400);
    EXPECT_TRUE(ui.Start(PanelsSkin(PadPanel("pad", 0, 0)), PanelStrings()));
}

} // namespace
} // namespace OrbTest
