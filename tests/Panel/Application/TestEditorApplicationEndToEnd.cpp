// The editor's own application object, started by the start routine as the executable starts it: its
// settings files in the private home, its engine and its MIDI manager, here on the virtual MIDI back
// end with the simulated controller. A musician's round trip goes through the main window (clicks and
// hot keys) and the desktop's file dialog program (a stand-in first in PATH): get, edit, send, save,
// get another, open.
#include "Panel/Application/Support/EditorTestSupport.h"
#include "Panel/Engine/Support/SimulatedTavikController.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Application/OSWindow.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/System/Keys/KeyCode.h"
#include "OrbFramework/System/Keys/KeyNames.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Platform/Window/HostMessage.h"
#include "Platform/Window/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace Orb;
using Controller = MidiTransferTest::SimulatedTavikController;

namespace
{

// A private "zenity" first in PATH: each run prints the next line of its answer file (a chosen path)
// and records its arguments.
class StandInFileDialog
{
public:
    explicit StandInFileDialog(const std::filesystem::path& folder) : mFolder(folder)
    {
        std::filesystem::create_directories(mFolder / "bin");
        const std::filesystem::path program = mFolder / "bin" / "zenity";
        std::ofstream(program) << "#!/bin/sh\n"
                               << "printf '%s\\n' \"$*\" >> '" << (mFolder / "requests").string() << "'\n"
                               << "answers='" << (mFolder / "answers").string() << "'\n"
                               << "head -n 1 \"$answers\"\nsed -i 1d \"$answers\"\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        std::ofstream(mFolder / "answers");
        const char* path = std::getenv("PATH");
        mOldPath = path != nullptr ? path : "";
        ::setenv("PATH", ((mFolder / "bin").string() + ":" + mOldPath).c_str(), 1);
    }
    ~StandInFileDialog() { ::setenv("PATH", mOldPath.c_str(), 1); }

    void Answer(const std::filesystem::path& chosen)
    {
        std::ofstream(mFolder / "answers", std::ios::app) << chosen.string() << "\n";
    }
    // The dialogs run so far, one line of arguments each.
    std::vector<std::string> Requests() const
    {
        std::ifstream file(mFolder / "requests");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path mFolder;
    std::string mOldPath;
};

// Drives the running application's main window as the desktop would: pointer and keys reach the
// window host as native events do, and each step ends with the idle passes that run what it started.
class MainWindowDriver
{
public:
    MainWindowDriver(LApplication& app, EditorTest::DesktopParts& parts) : mApp(app), mParts(parts) {}

    // The control at the path of names below the root control; null when a name is missing.
    RCPtr<LControl> Find(const std::string& path) const
    {
        RCPtr<LControl> control = mApp.GetMainWindow()->GetRootWindow()->GetRootControl();
        std::stringstream names(path);
        for (std::string name; control && std::getline(names, name, '/');)
            control = control->FindChildByName(WString(name.c_str()));
        return control;
    }

    ::testing::AssertionResult Click(const std::string& path)
    {
        const RCPtr<LControl> control = Find(path);
        if (!control)
            return ::testing::AssertionFailure() << "no control " << path;
        const PointD origin = control->GetRootPosition();
        const Platform::WindowPoint point{int32_t(origin.x + control->GetWidth() / 2),
                                          int32_t(origin.y + control->GetHeight() / 2)};
        Platform::FakeNativeWindow::State& state = mParts.windows.front();
        state.pointer = {state.client.x + point.x, state.client.y + point.y};
        state.pointerOver = true;
        Send(Platform::MakeMoveMessage(0, point));
        state.buttonsDown = Platform::MouseButton::Left;
        Send(Platform::MakeButtonMessage(Platform::HostMessageKind::ButtonDown, 0, 1, point));
        state.buttonsDown = 0;
        Send(Platform::MakeButtonMessage(Platform::HostMessageKind::ButtonUp, 0, 1, point));
        Settle();
        return ::testing::AssertionSuccess();
    }

    // A combination as the hot-key tables write it ("Ctrl+VKEY_S").
    void Key(const char* combination)
    {
        const KeyCode code = KeyCombinationFromString(WString(combination));
        const uint32_t keys =
            (code.GetKeyWord() & KeyCode::CtrlBit) ? Platform::ModifierKeyDown::LeftControl : 0;
        for (const auto kind : {Platform::HostMessageKind::KeyDown, Platform::HostMessageKind::KeyUp})
            Send(Platform::MakeKeyMessage(kind, 0, code.GetVirtualKey(), false, keys));
        Settle();
    }

private:
    void Send(Platform::HostMessage message)
    {
        OSWindow* main = mApp.GetMainWindow();
        message.windowId = main->GetId();
        main->HandleMessage(message);
    }
    // A command started by input runs at the next idle pass; the panels hear of new values at the one
    // after.
    void Settle()
    {
        mApp.OnIdle(true);
        mApp.OnIdle(true);
    }

    LApplication& mApp;
    EditorTest::DesktopParts& mParts;
};

std::vector<uint8_t> EngineProgram()
{
    Array<ParamValue> values;
    GetEngine()->GetParamValues(ParamRange{0, 27}, values, -1);
    std::vector<uint8_t> program;
    for (uint32_t i = 0; i < values.GetCount(); ++i)
    {
        uint32_t length = 0;
        const uint8_t* data = values.GetAt(i).value.GetData(length);
        if (data != nullptr)
            program.insert(program.end(), data, data + length);
    }
    return program;
}

std::vector<uint8_t> Bytes(const Controller::Program& program)
{
    return std::vector<uint8_t>(program.begin(), program.end());
}

} // namespace

TEST(EditorApplicationEndToEnd, GetEditSendSaveAndOpenThroughTheMainWindow)
{
    EditorTest::PrivateHome home;
    EditorTest::DesktopParts parts;
    const auto midi = std::make_shared<Platform::Midi::VirtualBackEnd>();
    Platform::Midi::ScopedCurrentBackEnd current(midi);
    Controller controller(*midi);
    StandInFileDialog dialogs(home.Root() / "dialog");
    const std::filesystem::path saved = home.Documents() / "live set.tvk";

    LFrameworkProcess::Options options = EditorTest::MakeStartOptions(parts, home);
    options.parts = parts.Make(true);
    bool ran = false;
    std::vector<uint8_t> edited;
    options.onRunning = [&](LApplication& app)
    {
        ran = true;
        // The run ends when the steps end, also when one fails.
        struct Exit
        {
            ~Exit()
            {
                GetApplicationNotificationCenter()->Post(
                    ConstRCPtr<LNotification>(LNotification::Create(u"NID_APP_EXIT_REQ")));
            }
        } exit;
        MainWindowDriver window(app, parts);
        const auto boxCaption = [&](const char16_t* id)
        { return EditorTest::Narrow(app.GetAppString(WString(id))); };
        const auto lastBox = [&]
        {
            const auto& boxes = parts.messageBox.GetRequests();
            return boxes.empty() ? std::string() : boxes.back().caption;
        };

        // Get: program 2 comes into the engine.
        ASSERT_TRUE(window.Click("viewDevice/programBankPanel/getProgram2"));
        const auto received = controller.Received();
        ASSERT_FALSE(received.empty()) << "nothing reached the controller";
        EXPECT_EQ(received.back(), Controller::MakeRequest(2));
        ASSERT_EQ(EngineProgram(), Bytes(controller.StoredProgram(2)));
        EXPECT_EQ(lastBox(), boxCaption(u"LABEL_GET_PRESET_SUCEESS_MSGBOX_CAPTION"));

        // Edit: pad 1's note one up with its arrow (the program's byte 10).
        edited = EngineProgram();
        ++edited[10];
        ASSERT_TRUE(window.Click("viewDevice/padBank1/pad1/noteMidiNoteSelector/numericUpDown/buttonUp"));
        ASSERT_EQ(EngineProgram(), edited);

        // Send: the whole edited program reaches slot 3.
        ASSERT_TRUE(window.Click("viewDevice/programBankPanel/sendProgram3"));
        EXPECT_EQ(Bytes(controller.StoredProgram(3)), edited);
        EXPECT_EQ(controller.StoreCount(), 1u);
        EXPECT_EQ(lastBox(), boxCaption(u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_CAPTION"));

        // Save with Ctrl+S; another program comes in; Ctrl+O opens the saved one again.
        dialogs.Answer(saved);
        window.Key("Ctrl+VKEY_S");
        ASSERT_TRUE(std::filesystem::exists(saved));
        ASSERT_TRUE(window.Click("viewDevice/programBankPanel/getProgram1"));
        ASSERT_EQ(EngineProgram(), Bytes(controller.StoredProgram(1)));
        dialogs.Answer(saved);
        window.Key("Ctrl+VKEY_O");
        EXPECT_EQ(EngineProgram(), edited);
        const RCPtr<LControl> note =
            window.Find("viewDevice/padBank1/pad1/noteMidiNoteSelector/numericUpDown");
        ASSERT_TRUE(note);
        EXPECT_EQ(note->NormalizedToValue(note->GetNormalizedValue()), double(edited[10]));
        EXPECT_EQ(dialogs.Requests().size(), 2u);
        // The save's folder is remembered in the application's own user settings file.
        WString remembered;
        app.GetIniFileManager()->GetIniValueStr(app.GetSettingsFile(1), u"PresetLastFolderPath", u"<none>",
                                                remembered);
        EXPECT_EQ(EditorTest::Narrow(remembered), home.Documents().string());
    };
    LFrameworkProcess process(std::move(options));
    EXPECT_EQ(process.Main(), 1);
    EXPECT_TRUE(ran);
}

// The folder of the last save is kept in the user settings, but each start opens the dialogs in the
// working folder again.
TEST(EditorApplicationEndToEnd, EachStartOpensTheDialogsInTheWorkingFolder)
{
    EditorTest::PrivateHome home;
    const auto midi = std::make_shared<Platform::Midi::VirtualBackEnd>();
    Platform::Midi::ScopedCurrentBackEnd current(midi);
    StandInFileDialog dialogs(home.Root() / "dialog");
    const std::filesystem::path saved = home.Documents() / "kept.tvk";
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        EditorTest::DesktopParts parts;
        LFrameworkProcess::Options options = EditorTest::MakeStartOptions(parts, home);
        options.parts = parts.Make(true);
        std::string remembered;
        options.onRunning = [&](LApplication& app)
        {
            MainWindowDriver window(app, parts);
            // A click gives the window the keys.
            EXPECT_TRUE(window.Click("viewDevice/titleLabel"));
            dialogs.Answer(saved);
            window.Key("Ctrl+VKEY_S");
            WString folder;
            app.GetIniFileManager()->GetIniValueStr(app.GetSettingsFile(1), u"PresetLastFolderPath",
                                                    u"<none>", folder);
            remembered = EditorTest::Narrow(folder);
            GetApplicationNotificationCenter()->Post(
                ConstRCPtr<LNotification>(LNotification::Create(u"NID_APP_EXIT_REQ")));
        };
        LFrameworkProcess process(std::move(options));
        EXPECT_EQ(process.Main(), 1);
        EXPECT_TRUE(std::filesystem::exists(saved));
        EXPECT_EQ(remembered, home.Documents().string());
    }
    const std::vector<std::string> requests = dialogs.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string start = "--filename=" + (std::filesystem::current_path() / "Untitled").string();
    for (const std::string& request : requests)
        EXPECT_NE(request.find(start), std::string::npos) << request;
}
