// The editor's surface on its own skin with a real engine: the program bank's buttons run the
// transfers with their boxes (and a skin without the bank still starts), the surface answers the menu
// bar's questions and hands out its status view, a skin applied again polls the devices again, engine
// reports reach the panels without echoing back, edits reach the engine, and programs go to files and
// back through the file dialog.
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include "OrbFramework/ControlBase/Control/LMenuItemState.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Controls/MainMenu/LMainMenu.h"
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DriverCommon/LDeviceView.h"
#include "Panel/UI/DriverCommon/LMainControl.h"
#include "Platform/Window/FileDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace OrbTest
{
namespace
{

using namespace Orb;
using AppServicesTest::TestApplication;
using Bytes = std::vector<uint8_t>;

// Stands in for the device link and records the program numbers each send and fetch was asked for,
// in call order, so a test can check which button reached which program.
class RecordingMidiManager : public LMidiManager
{
public:
    RecordingMidiManager() : LMidiManager(nullptr) {}
    // Answers every send with sendAnswer, so a test can turn the next sends from success into
    // failure by changing that field between clicks.
    int32_t SendPresetToMidiDevice(int32_t program) override
    {
        sent.push_back(program);
        return sendAnswer;
    }
    // Fetches are only recorded and always answer 0, which the bank test sees as a success.
    int32_t GetPresetFromMidiDevice(int32_t program) override
    {
        fetched.push_back(program);
        return 0;
    }
    std::vector<int32_t> sent, fetched;
    // With this default a send shows the success box; the bank test sets -1 to get the error box
    // instead.
    int32_t sendAnswer = 107;
};

// Starts the editor's whole window on a live engine, then swaps in the recording MIDI manager and
// a scripted file dialog, so each test drives real panels without a device or a person at the
// dialog.
class DeviceViewTest : public UiTest
{
protected:
    void SetUp() override
    {
        // These strings are set before the window starts; the tests compare box captions against
        // them character for character, so a caption changed here must change in the tests too.
        for (const auto& [id, text] : std::initializer_list<std::pair<const char16_t*, const char16_t*>>{
                 {u"LABEL_GET_PRESET_SUCEESS_MSGBOX_CAPTION", u"Retrieve Successful"},
                 {u"LABEL_GET_PRESET_SUCEESS_MSGBOX_TEXT", u"The program has been successfully retreived."},
                 {u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_CAPTION", u"Send Sucess"},
                 {u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_TEXT",
                  u"Preset has been sent sucessfully to the device."},
                 {u"LABEL_SEND_PRESET_FAILED_MSGBOX_CAPTION", u"Send Preset Error"},
                 {u"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT", u"Error connecting to device."},
                 {u"LABEL_SAVE_PRESET_FAILED_MSGBOX_CAPTION", u"Save Program Error"},
                 {u"LABEL_SAVE_PRESET_FAILED_MSGBOX_TEXT", u"The program could not be written."},
                 {u"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_1", u"Tavik Rededaze Program Editor (*."},
                 {u"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_2", u"|All Files (*.*)|*.*"}})
            app.SetString(id, text);
        // The engine is created, initialized and handed to the application before the window
        // starts, so the skin is built with that engine already in place.
        engine = LRootModuleEngine::Create();
        ASSERT_EQ(engine->Initialize(0), 0);
        app.SetEngine(engine);
        // SkinXml is virtual and is called only here, after construction, so a derived fixture's
        // override is the skin that actually starts.
        ASSERT_TRUE(StartEditorWindow(ui, SkinXml()));
        device = ui.FindAs<LDeviceView>("viewDevice");
        ASSERT_TRUE(device);
        // The fixture keeps its own typed pointer to read the recordings, while the device view
        // gets a base-class pointer to the same object.
        midi = RCPtr<RecordingMidiManager>(new RecordingMidiManager());
        device->SetMidiManager(RCPtr<LMidiManager>(midi.Get()));
        // The raw pointer stays usable after ownership moves into the file dialog, because the
        // device view keeps that dialog alive until TearDown; results pushed through it are handed
        // out in order, and once they run out the dialogs are cancelled.
        auto script = std::make_unique<Platform::ScriptedFileDialog>();
        dialogs = script.get();
        device->SetFileDialog(LFileDialog::Create(u".", std::move(script)));
        // The process id in the name keeps test runs in parallel processes from sharing or
        // deleting each other's folder.
        folder = std::filesystem::temp_directory_path() / ("tavik-device-view-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        ui.Pump();
    }
    virtual std::string SkinXml() { return ReadEditorResource("AppSkins.xml"); }
    // The device view is released and the engine detached from the application before the engine
    // pointer is dropped, and only then is the scratch folder removed with everything in it.
    void TearDown() override
    {
        device = nullptr;
        app.SetEngine(nullptr);
        engine = nullptr;
        std::filesystem::remove_all(folder);
    }

    // Reads one parameter's raw bytes straight from the engine, bypassing the panels; any answer
    // other than exactly one value gives an empty vector, so a missing parameter fails the byte
    // comparisons instead of crashing.
    Bytes EngineValue(int32_t id)
    {
        Array<ParamValue> values;
        engine->GetParamValues(ParamRange{id, 1}, values, -1);
        if (values.GetCount() != 1)
            return {};
        uint32_t length = 0;
        const uint8_t* data = values.GetAt(0).value.GetData(length);
        return Bytes(data, data + length);
    }
    // Writes through the engine as a device report would, then pumps so the change has reached the
    // panels before the test reads them.
    void SetEngineValue(int32_t id, const Bytes& bytes)
    {
        Variant value;
        value.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_GE(engine->SetParamValue(ParamDescriptor(id), value), 0);
        ui.Pump();
    }
    // Combo boxes are read by selected index; every other control has its normalized value turned
    // back into its own range and rounded to the nearest whole number, so a stored 59.9999 reads
    // as 60.
    int Shown(const std::string& path)
    {
        const RCPtr<LControl> control = ui.Find(path);
        if (auto* combo = dynamic_cast<LComboBox*>(control.Get()))
            return combo->GetSelectedIndex();
        return static_cast<int>(std::lround(control->NormalizedToValue(control->GetNormalizedValue())));
    }
    // Gives an empty string when no box has been shown, so a test that expects a caption fails
    // cleanly instead of reading past the end.
    std::u16string LastBoxCaption() const
    {
        const auto boxes = app.MessageBoxes();
        return boxes.empty() ? std::u16string() : boxes.back().caption;
    }
    Platform::FileDialogResult Chosen(const std::filesystem::path& path)
    {
        return Platform::FileDialogResult{Platform::FileDialogStatus::Chosen, {path.string()}};
    }

    TestApplication app;
    RCPtr<LRootModuleEngine> engine;
    RCPtr<LDeviceView> device;
    RCPtr<RecordingMidiManager> midi;
    Platform::ScriptedFileDialog* dialogs = nullptr;
    std::filesystem::path folder;
};

// Each button carries its program number in its name: getProgram2 fetches 2, sendProgram3 sends 3,
// and sendToRam sends 0, so the recorded sends read {3, 0}.
TEST_F(DeviceViewTest, TheProgramBankButtonsRunTheTransfersWithTheirBoxes)
{
    ui.Click("viewDevice/programBankPanel/getProgram2");
    EXPECT_EQ(midi->fetched, std::vector<int32_t>{2});
    EXPECT_EQ(LastBoxCaption(), u"Retrieve Successful");
    ui.Click("viewDevice/programBankPanel/sendProgram3");
    EXPECT_EQ(LastBoxCaption(), u"Send Sucess");
    midi->sendAnswer = -1;
    ui.Click("viewDevice/programBankPanel/sendToRam");
    EXPECT_EQ(midi->sent, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(LastBoxCaption(), u"Send Preset Error");
}

// The same skin with the program bank under another name.
class DeviceViewWithoutProgramBankTest : public DeviceViewTest
{
protected:
    // Only the first match is renamed; if the name is not found, the skin is returned unchanged.
    std::string SkinXml() override
    {
        std::string skin = DeviceViewTest::SkinXml();
        const std::string name = "Name=\"programBankPanel\"";
        const size_t at = skin.find(name);
        if (at != std::string::npos)
            skin.replace(at, name.size(), "Name=\"programButtons\"");
        return skin;
    }
};

// With the panel under another name the buttons stay unbound, so their clicks reach neither the
// manager nor a box, while the view's own send command still works.
TEST_F(DeviceViewWithoutProgramBankTest, StartsWithTheProgramButtonsUnbound)
{
    ASSERT_FALSE(ui.Find("viewDevice/programBankPanel"));
    ui.Click("viewDevice/programButtons/getProgram2");
    ui.Click("viewDevice/programButtons/sendToRam");
    EXPECT_TRUE(midi->fetched.empty());
    EXPECT_TRUE(midi->sent.empty());
    EXPECT_TRUE(app.MessageBoxes().empty());
    // The commands themselves still work.
    EXPECT_GE(device->SendProgram(0), 0);
    EXPECT_EQ(midi->sent, std::vector<int32_t>{0});
}

// The status view is created once and the same instance is handed out on every call.
TEST_F(DeviceViewTest, TheSurfaceAnswersTheMenuBarAndHandsOutItsStatusView)
{
    const auto main = DynamicCast<LMainControl>(ui.Root());
    ASSERT_TRUE(main);
    EXPECT_EQ(main->GetDeviceView().Get(), device.Get());
    const RCPtr<LStatusView> status = device->GetStatusView();
    ASSERT_TRUE(status);
    EXPECT_EQ(device->GetStatusView().Get(), status.Get());

    // The menu bar asks the surface about every item before a popup shows; the surface answers and
    // leaves the item as the menu table made it, a disabled one included.
    const auto menu = ui.FindAs<LMainMenu>("mainMenu");
    ASSERT_TRUE(menu);
    // Both states are tried so that an answer which forced items on, or forced them off, would
    // fail one of the two passes.
    for (const int32_t enabled : {1, 0})
    {
        LMenuItemState state;
        state.enabled = enabled;
        EXPECT_EQ(menu->UpdateMenuItem(nullptr, 0, u"NID_MENU_FILE_EXIT_REQ", state), 0);
        EXPECT_EQ(state.enabled, enabled);
    }
}

// Polling is on after start-up; after it is switched off, applying skin 0 again must switch it
// back on.
TEST_F(DeviceViewTest, ApplyingTheSkinAgainPollsTheDevicesAgain)
{
    EXPECT_TRUE(engine->IsDeviceListPolling());
    engine->SetDeviceListPolling(false);
    ASSERT_FALSE(engine->IsDeviceListPolling());
    ASSERT_EQ(ui.App().SetSkin(0), 0);
    EXPECT_TRUE(engine->IsDeviceListPolling());
}

// Pads are numbered on from 3, eight to a bank, so bank B's third pad is 3 + 8 + 2 = 13; its bytes
// are note, an undisplayed byte, CC number and CC type.
TEST_F(DeviceViewTest, EngineReportsReachThePanelsAndEditsReachTheEngine)
{
    // Pad 3 of bank B is parameter 13.
    SetEngineValue(13, {60, 0x90, 0, 1});
    EXPECT_EQ(Shown("viewDevice/padBank2/pad3/noteMidiNoteSelector/numericUpDown"), 60);
    EXPECT_EQ(Shown("viewDevice/padBank2/pad3/ccTypeComboBox"), 1);
    EXPECT_EQ(ui.Find("viewDevice/padBank2/pad3/noteMidiNoteSelector/noteNameLabel")->GetText(),
              WString(u"C"));
    // Showing the value wrote nothing back: the byte the field cannot show is still in the engine.
    EXPECT_EQ(EngineValue(13), (Bytes{60, 0x90, 0, 1}));
    // Setting the CC field to 64 changes only the third byte; the other three come back exactly as
    // the engine reported them.
    const RCPtr<LControl> cc = ui.Find("viewDevice/padBank2/pad3/ccNumericUpDown");
    cc->SetNormalizedValue(cc->ValueToNormalized(64));
    EXPECT_EQ(EngineValue(13), (Bytes{60, 0x90, 64, 1}));
    // The knob bank and the channels take part too.
    SetEngineValue(22, {7, 90, 10});
    EXPECT_EQ(Shown("viewDevice/knobBank1/knob4/minNumericUpDown"), 90);
    // Channel index 9 is written as the first byte of parameter 1, the knobs' channel.
    ui.FindAs<LComboBox>("viewDevice/knobCommType/midiChannelComboBox")->SetSelectedIndex(9);
    EXPECT_EQ(EngineValue(1)[0], 9);
}

// Parameter 19 is the first knob. The save dialog answers with a name without an extension, so the
// file on disk is mine.tvk; then the load brings back 11, 22, 33 over 1, 2, 3 without any box.
TEST_F(DeviceViewTest, SaveThenOpenBringsTheProgramBack)
{
    SetEngineValue(19, {11, 22, 33});
    dialogs->Push(Chosen(folder / "mine"));
    EXPECT_GE(device->SavePresetToFile(), 0);
    ASSERT_TRUE(std::filesystem::exists(folder / "mine.tvk"));
    ASSERT_EQ(dialogs->GetRequests().size(), 1u);
    EXPECT_TRUE(dialogs->GetRequests()[0].save);
    EXPECT_EQ(dialogs->GetRequests()[0].filters.size(), 2u);

    SetEngineValue(19, {1, 2, 3});
    EXPECT_EQ(Shown("viewDevice/knobBank1/knob1/ccNumericUpDown"), 1);
    dialogs->Push(Chosen(folder / "mine.tvk"));
    EXPECT_GE(device->LoadPresetFromFile(), 0);
    ui.Pump();
    EXPECT_EQ(EngineValue(19), (Bytes{11, 22, 33}));
    EXPECT_EQ(Shown("viewDevice/knobBank1/knob1/ccNumericUpDown"), 11);
    EXPECT_TRUE(app.MessageBoxes().empty());
}

// A file inside a folder that does not exist cannot be written, so the save fails and shows its
// error box; after that, with no answers left, both dialogs are cancelled, the calls fail and no
// further box appears.
TEST_F(DeviceViewTest, AFailedSaveShowsItsBoxAndACancelShowsNothing)
{
    dialogs->Push(Chosen(folder / "missing-folder" / "x.tvk"));
    EXPECT_LT(device->SavePresetToFile(), 0);
    EXPECT_EQ(LastBoxCaption(), u"Save Program Error");
    // The script is used up: the dialogs are cancelled, nothing else happens (the name a cancelled
    // save dialog leaves, "Untitled", is written nowhere).
    const size_t boxes = app.MessageBoxes().size();
    EXPECT_LT(device->LoadPresetFromFile(), 0);
    EXPECT_LT(device->SavePresetToFile(), 0);
    EXPECT_EQ(app.MessageBoxes().size(), boxes);
    EXPECT_FALSE(std::filesystem::exists("Untitled.tvk"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Untitled.tvk"));
}

// .tvk is added only when the last path part has no extension of its own: a dot in a folder name
// does not count, a leading-dot name still gets .tvk, and another extension such as .syx is kept.
TEST(DeviceViewFiles, ASaveNameWithoutExtensionGetsTvk)
{
    const struct
    {
        const char16_t* chosen;
        const char16_t* written;
    } cases[] = {{u"/a/b/prog", u"/a/b/prog.tvk"},
                 {u"/a/b/prog.tvk", u"/a/b/prog.tvk"},
                 {u"/a/b.d/prog", u"/a/b.d/prog.tvk"},
                 {u"/a/b/.hidden", u"/a/b/.hidden.tvk"},
                 {u"/a/b/prog.syx", u"/a/b/prog.syx"}};
    for (const auto& c : cases)
        EXPECT_EQ(LDeviceView::WithPresetExtension(c.chosen), WString(c.written));
}

} // namespace
} // namespace OrbTest
