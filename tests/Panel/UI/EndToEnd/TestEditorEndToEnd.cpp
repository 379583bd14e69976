// The editor against the simulated controller, driven as a musician drives it: the program bank's
// buttons, the menus, the hot keys and the panels' own controls.
#include "Panel/UI/EndToEnd/Support/EditorWithController.h"
#include "Panel/UI/Support/StandInViewer.h"

#include "Panel/UI/Commands/UserGuide.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Controls/TextBox/LTextBox.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"
#include "Platform/Window/HostMessage.h"

#include <gtest/gtest.h>

#include <fstream>

namespace OrbTest
{
namespace
{

using namespace Orb;
using Controller = MidiTransferTest::SimulatedTavikController;
using Answer = Controller::Answer;
using AppServicesTest::Text;

Controller::Program ToProgram(const Bytes& bytes)
{
    Controller::Program program{};
    std::copy_n(bytes.begin(), program.size(), program.begin());
    return program;
}

Bytes ToBytes(const Controller::Program& program)
{
    return Bytes(program.begin(), program.end());
}

class EditorEndToEnd : public EditorWithController
{
protected:
    std::u16string TextOf(const char16_t* id) { return Text(app.GetAppString(WString(id))); }
};

TEST_F(EditorEndToEnd, GettingAProgramFromTheBankFillsTheEngineAndEveryPanel)
{
    controller->StoreProgram(2, ToProgram(DistinctProgram()));
    ui.Click("viewDevice/programBankPanel/getProgram2");
    ui.Pump();

    EXPECT_EQ(controller->Received().back(), Controller::MakeRequest(2));
    EXPECT_EQ(EngineProgram(), DistinctProgram());
    ExpectPanelsShow(DistinctProgram());
    // A few read off by hand: pad 1 plays C1 (36), pad 16 is a toggle, knob 8 spans 7..120, tempo 200.
    EXPECT_EQ(Shown("viewDevice/padBank1/pad1/noteMidiNoteSelector/numericUpDown"), 36);
    EXPECT_EQ(ui.Find("viewDevice/padBank1/pad1/noteMidiNoteSelector/noteNameLabel")->GetText(),
              WString(u"C"));
    EXPECT_EQ(Shown("viewDevice/padBank2/pad8/ccTypeComboBox"), 1);
    EXPECT_EQ(Shown("viewDevice/knobBank1/knob8/minNumericUpDown"), 7);
    EXPECT_EQ(Shown("viewDevice/knobBank1/knob8/maxNumericUpDown"), 120);
    EXPECT_EQ(Shown("viewDevice/transport/tempoNumericUpDown"), 200);
    EXPECT_EQ(Shown("viewDevice/padCommType/midiChannelComboBox"), 9);
    ASSERT_EQ(BoxCount(), 1u);
    EXPECT_EQ(LastBoxCaption(), TextOf(u"LABEL_GET_PRESET_SUCEESS_MSGBOX_CAPTION"));
    EXPECT_FALSE(LastBoxCaption().empty());
}

TEST_F(EditorEndToEnd, AnEditedPadIsSentToTheSlotWithTheWholeProgram)
{
    controller->StoreProgram(2, ToProgram(DistinctProgram()));
    ui.Click("viewDevice/programBankPanel/getProgram2");
    ui.Pump();
    // Pad 1's note one up with its arrow: C1 becomes C#1, the pad's other bytes stay.
    ui.Click("viewDevice/padBank1/pad1/noteMidiNoteSelector/numericUpDown/buttonUp");
    ui.Pump();
    EXPECT_EQ(EngineValue(3), (Bytes{37, 0, 20, 0}));
    EXPECT_EQ(ui.Find("viewDevice/padBank1/pad1/noteMidiNoteSelector/noteNameLabel")->GetText(),
              WString(u"C#"));

    ui.Click("viewDevice/programBankPanel/sendProgram3");
    Bytes expected = DistinctProgram();
    expected[10] = 37; // the first pad's note: after the channels (4 bytes) and the transport (6)
    EXPECT_EQ(ToBytes(controller->StoredProgram(3)), expected);
    EXPECT_EQ(EngineProgram(), expected);
    EXPECT_EQ(controller->StoreCount(), 1u);
    EXPECT_EQ(LastBoxCaption(), TextOf(u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_CAPTION"));
}

TEST_F(EditorEndToEnd, SaveThenOpenThroughTheFileMenuAndItsKeysBringsTheProgramBack)
{
    // Each run starts the dialogs in the working folder, whatever folder an earlier save left in the
    // settings.
    EXPECT_EQ(firstDialogFolder, u".");

    controller->StoreProgram(2, ToProgram(DistinctProgram()));
    ui.Click("viewDevice/programBankPanel/getProgram2");
    dialogs->Push(Chosen(folder / "live set"));
    ClickMenu(FileMenu(), {"Save Program"});
    ASSERT_TRUE(std::filesystem::exists(folder / "live set.tvk"));
    EXPECT_EQ(RememberedFolder(), Text(WString(folder.string().c_str())));

    // Another program comes in; Ctrl+O opens the saved one again.
    ui.Click("viewDevice/programBankPanel/getProgram1");
    ui.Pump();
    ASSERT_NE(EngineProgram(), DistinctProgram());
    dialogs->Push(Chosen(folder / "live set.tvk"));
    ui.Key("Ctrl+VKEY_O");
    // The key's command runs at the next idle pass, the panels hear of the new values at the one after.
    ui.Pump();
    ui.Pump();
    EXPECT_EQ(EngineProgram(), DistinctProgram());
    ExpectPanelsShow(DistinctProgram());

    const auto& requests = dialogs->GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_FALSE(requests[1].save);
    // Both offer the program files and all files, with the texts of the editor's string table.
    for (const Platform::FileDialogRequest& request : requests)
    {
        ASSERT_EQ(request.filters.size(), 2u);
        EXPECT_EQ(request.filters[0].description, "Tavik Rededaze Program Editor (*.tvk)");
        EXPECT_EQ(request.filters[0].patterns, std::vector<std::string>{"*.tvk"});
        EXPECT_EQ(request.filters[1].description, "All Files (*.*)");
        EXPECT_EQ(request.filters[1].patterns, std::vector<std::string>{"*.*"});
        EXPECT_EQ(request.title, request.save ? "Select Save Location" : "Select Preset File");
    }
    // Both start where the user was last; Ctrl+S saves as well.
    EXPECT_EQ(requests[1].initialFolder, folder.string());
    dialogs->Push(Chosen(folder / "second.tvk"));
    ui.Key("Ctrl+VKEY_S");
    ui.Pump();
    EXPECT_TRUE(std::filesystem::exists(folder / "second.tvk"));
    EXPECT_EQ(dialogs->GetRequests().size(), 3u);
}

// A command started by its key takes the value typed into the focused field (no Enter), as one
// started from the menu does: Ctrl+S saves what the window shows, and a program that Ctrl+O opens
// replaces the typed value even where the file holds the value the field had before.
TEST_F(EditorEndToEnd, AKeysCommandTakesTheValueTypedIntoTheFocusedField)
{
    const std::string note = "viewDevice/padBank1/pad1/noteMidiNoteSelector/numericUpDown";
    const auto typeNote = [&](const std::u16string& text)
    {
        ui.Click(note + "/textBox");
        ui.FindAs<LTextBox>(note + "/textBox")->SetSelectionRange(0, -1);
        ui.Type(text);
    };
    const auto open = [&](const std::filesystem::path& file, bool byKey)
    {
        dialogs->Push(Chosen(file));
        if (byKey)
            ui.Key("Ctrl+VKEY_O");
        else
            ClickMenu(FileMenu(), {"Open Program"});
        ui.Pump();
        ui.Pump();
    };
    controller->StoreProgram(2, ToProgram(DistinctProgram()));
    ui.Click("viewDevice/programBankPanel/getProgram2");
    ui.Pump();
    ASSERT_EQ(int(EngineValue(3)[0]), 36);

    typeNote(u"99");
    dialogs->Push(Chosen(folder / "typed.tvk"));
    ui.Key("Ctrl+VKEY_S");
    ui.Pump();
    ui.Click("viewDevice/programBankPanel/getProgram2");
    ui.Pump();
    ASSERT_EQ(int(EngineValue(3)[0]), 36);
    open(folder / "typed.tvk", false);
    EXPECT_EQ(int(EngineValue(3)[0]), 99) << "the file holds what the window showed";

    typeNote(u"50");
    open(folder / "typed.tvk", true);
    EXPECT_EQ(Text(ui.Find(note + "/textBox")->GetText()), u"99");
    ui.Click("viewDevice/padBank1/pad2/ccNumericUpDown/textBox");
    EXPECT_EQ(int(EngineValue(3)[0]), 99) << "the opened program's note stays";
}

// Every failure shows its box and leaves the editor's program, the controller's slots and the
// remembered folder as they were.
TEST_F(EditorEndToEnd, FailuresShowTheirBoxAndChangeNothing)
{
    std::ofstream(folder / "cut.tvk", std::ios::binary) << "TVK\x01";
    const struct
    {
        const char* what;
        std::function<void()> act;
        const char16_t* caption;
    } cases[] = {
        {"no reply",
         [&]
         {
             controller->SetAnswer(Answer::Never);
             manager->SetTimeouts(kShortWait, kLongWait);
             ui.Click("viewDevice/programBankPanel/getProgram1");
         },
         u"LABEL_GET_PRESET_FAILED_MSGBOX_CAPTION"},
        {"a reply cut short",
         [&]
         {
             controller->SetAnswer(Answer::Truncated);
             manager->SetTimeouts(kShortWait, kLongWait);
             ui.Click("viewDevice/programBankPanel/getProgram4");
         },
         u"LABEL_GET_PRESET_FAILED_MSGBOX_CAPTION"},
        {"a corrupt program file",
         [&]
         {
             dialogs->Push(Chosen(folder / "cut.tvk"));
             ClickMenu(FileMenu(), {"Open Program"});
         },
         u"SETTINGS_FILE_LOAD_CAPTION"},
        {"a file that cannot be written",
         [&]
         {
             dialogs->Push(Chosen(folder / "no such folder" / "x.tvk"));
             ui.Key("Ctrl+VKEY_S");
         },
         u"LABEL_SAVE_PRESET_FAILED_MSGBOX_CAPTION"},
    };
    const Bytes program = EngineProgram();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t boxes = BoxCount();
        c.act();
        ui.Pump();
        EXPECT_EQ(BoxCount(), boxes + 1);
        EXPECT_EQ(LastBoxCaption(), TextOf(c.caption));
        EXPECT_EQ(EngineProgram(), program);
        ExpectPanelsShow(program);
        EXPECT_EQ(controller->StoreCount(), 0u);
        EXPECT_EQ(RememberedFolder(), Text(EarlierFolder()));
        manager->SetTimeouts(kLongWait, kLongWait);
        controller->SetAnswer(Answer::Dump);
    }
}

class EditorWithoutController : public EditorWithController
{
protected:
    EditorWithoutController() : EditorWithController(false) {}
};

TEST_F(EditorWithoutController, TransfersWithoutThePortsShowTheMidiErrorAndChangeNothing)
{
    const Bytes program = EngineProgram();
    ui.Click("viewDevice/programBankPanel/getProgram3");
    ASSERT_EQ(BoxCount(), 1u);
    EXPECT_EQ(Text(WString(app.MessageBoxes()[0].text.c_str())),
              Text(app.GetAppString(u"LABEL_GET_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT")));
    ui.Click("viewDevice/programBankPanel/sendToRam");
    ASSERT_EQ(BoxCount(), 2u);
    EXPECT_EQ(app.MessageBoxes()[1].text,
              Text(app.GetAppString(u"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT")));
    EXPECT_EQ(EngineProgram(), program);
}

TEST_F(EditorEndToEnd, TheFileMenusTransfersReachTheirSlots)
{
    const struct
    {
        std::vector<std::string> rows;
        bool send;
        uint8_t slot;
    } cases[] = {{{"Get Program", "Program 4"}, false, 4},
                 {{"Send Program", "Ram"}, true, 0},
                 {{"Get Program", "Program 1"}, false, 1},
                 {{"Send Program", "Program 2"}, true, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rows.back());
        ClickMenu(FileMenu(), c.rows);
        if (c.send)
            EXPECT_EQ(ToBytes(controller->StoredProgram(c.slot)), EngineProgram());
        else
        {
            EXPECT_EQ(controller->Received().back(), Controller::MakeRequest(c.slot));
            EXPECT_EQ(EngineProgram(), ToBytes(controller->StoredProgram(c.slot)));
        }
    }
    EXPECT_EQ(controller->StoreCount(), 2u);
    EXPECT_EQ(controller->RequestCount(), 2u);
}

TEST_F(EditorEndToEnd, AboutUserGuideAndExitFromTheMenus)
{
    // The guide lies beside the executables; Help hands it to the desktop's viewer.
    const std::u16string guide = Text(UserGuidePath(ui.App().GetFolder(0)));
    StandInViewer viewer;
    viewer.Install(0);
    ClickMenu(HelpMenu(), {"Open User Guide"});
    device->WaitForUserGuide();
    EXPECT_EQ(viewer.TakeArguments(),
              UserGuidePath(ui.App().GetFolder(0)).ToUTF8().GetData() + std::string("\n"));
    EXPECT_EQ(BoxCount(), 0u);
    // The window does not wait for a viewer that runs on; one that fails in the end brings the box that
    // says so and where the guide is.
    viewer.Install(3, true);
    ClickMenu(HelpMenu(), {"Open User Guide"});
    ui.Pump();
    EXPECT_EQ(BoxCount(), 0u) << "the window waited for the viewer";
    viewer.Release();
    device->WaitForUserGuide();
    ASSERT_EQ(BoxCount(), 1u);
    EXPECT_EQ(LastBoxCaption(), TextOf(u"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_CAPTION"));
    EXPECT_EQ(app.MessageBoxes().back().text,
              TextOf(u"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_TEXT") + u"\n\n" +
                  TextOf(u"LABEL_OPEN_USERGUIDE_FILE_LOCATION_MSGBOX_TEXT") + u"\n" + guide);

    // The about box is a modal window over the main one; its close box ends it.
    std::string shown;
    ui.After(100,
             [&]
             {
                 const RCPtr<LControl> root = ui.TopWindow()->GetRootWindow()->GetRootControl();
                 shown = root ? root->GetName().ToUTF8().GetData() : "";
                 ui.SendTo(ui.TopWindow(),
                           Platform::MakeWindowMessage(Platform::HostMessageKind::CloseBox, 0));
             });
    ClickMenu(HelpMenu(), {"About"});
    EXPECT_EQ(shown, "dialogAbout");
    EXPECT_TRUE(ui.TopWindow()->GetNative().IsDestroyed());

    const auto exit = ui.Record("", {});
    exit->Watch(GetApplicationNotificationCenter().Get(), u"NID_APP_EXIT_REQ");
    ClickMenu(FileMenu(), {"Exit"});
    ui.Pump();
    EXPECT_EQ(exit->Count("NID_APP_EXIT_REQ"), 1u);
}

// Ctrl+O bound in the window's table and in the application's: one press opens one dialog, whether a
// field has the focus or none does.
TEST_F(EditorEndToEnd, AKeyBoundForTheWindowAndTheApplicationRunsItsCommandOnce)
{
    const RCPtr<LStringTable> texts = ui.Factory().GetStringTable(WString(u"|PresetEditor"));
    ui.RootWindow().GetHotKeyManager()->LoadFromStringTable(texts, u"GHK_WIN");
    ui.Key("Ctrl+VKEY_O");
    ui.Pump();
    EXPECT_EQ(dialogs->GetRequests().size(), 1u);
    ui.Click("viewDevice/padBank1/pad2/ccNumericUpDown/textBox");
    ui.Key("Ctrl+VKEY_O");
    ui.Pump();
    EXPECT_EQ(dialogs->GetRequests().size(), 2u);
}

// The file dialog belongs to the main window: a click on the window while it is open is dropped, and
// is not run once the dialog has gone.
TEST_F(EditorEndToEnd, NothingClickedUnderTheFileDialogRunsACommand)
{
    Platform::EventLoop& loop = ui.App().GetEventLoop();
    bool windowTookInput = true;
    dialogs->SetWhileOpen(
        [&](const Platform::FileDialogRequest&)
        {
            windowTookInput = ui.Window().IsEnabled();
            const PointI button = ui.CenterOf("viewDevice/programBankPanel/getProgram1");
            for (const auto kind :
                 {Platform::HostMessageKind::ButtonDown, Platform::HostMessageKind::ButtonUp})
                loop.Post(Platform::MakeButtonMessage(kind, ui.Window().GetId(), 1, {button.x, button.y}));
        });
    ui.Key("Ctrl+VKEY_O");
    ui.Pump();
    ASSERT_EQ(dialogs->GetRequests().size(), 1u);
    // What is still queued runs as the loop would run it.
    loop.PostQuit(0);
    loop.Run();
    EXPECT_FALSE(windowTookInput);
    EXPECT_TRUE(ui.Window().IsEnabled());
    EXPECT_EQ(controller->RequestCount(), 0u);
    EXPECT_EQ(BoxCount(), 0u);
}

// The engine reports the connection state as parameter -2: "false" with the MIDI devices unreadable
// ends the editor with a box that says why; "true" does nothing.
TEST_F(EditorEndToEnd, ALostConnectionWithUnreadableDevicesEndsTheEditorWithItsBox)
{
    const auto exit = ui.Record("", {});
    exit->Watch(GetApplicationNotificationCenter().Get(), u"NID_APP_EXIT_REQ");
    const auto report = [&](bool connected)
    {
        Variant state;
        state.SetBool(connected);
        GetApplicationNotificationCenter()->Post(
            NID_PARAM_MODULE_STATE_CHANGE,
            LRootModuleEngine::ParamValuePair::Create(ParamDescriptor(-2), state));
        ui.Pump();
        ui.Pump();
    };
    report(true);
    EXPECT_EQ(BoxCount(), 0u);
    EXPECT_EQ(exit->Count("NID_APP_EXIT_REQ"), 0u);
    report(false);
    ASSERT_EQ(BoxCount(), 1u);
    // The main control's own texts.
    EXPECT_EQ(LastBoxCaption(), u"Controller Not Available");
    EXPECT_EQ(app.MessageBoxes()[0].text,
              u"The MIDI devices of this computer cannot be read, so the editor cannot "
              u"reach the Tavik Rededaze. The editor will now close.");
    EXPECT_EQ(exit->Count("NID_APP_EXIT_REQ"), 1u);
}

} // namespace
} // namespace OrbTest
