// The whole editor as a musician uses it, headless: the editor's own skin and texts, the application's
// engine and MIDI manager talking to a simulated controller on the virtual MIDI system, the message
// boxes recorded and the file dialog scripted, the remembered folder in a real settings file. Tests
// start from a click or a key and look at what the engine, the panels, the controller and the files
// hold afterwards.
#pragma once

#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/Engine/Support/SimulatedTavikController.h"
#include "Panel/Engine/Support/VirtualMidiSetup.h"
#include "Support/UiFixture/UiFixture.h"

#include "OrbFramework/System/Settings/LIniFileManager.h"
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DriverCommon/LDeviceView.h"
#include "Platform/Window/FileDialog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace OrbTest
{

using Bytes = std::vector<uint8_t>;

class EditorWithController : public UiTest, protected MidiTransferTest::VirtualMidiSetup
{
protected:
    // A get that must fail waits this long for its dump; one that succeeds returns as the dump is in.
    static constexpr uint32_t kShortWait = 50;
    static constexpr uint32_t kLongWait = 20000;

    // Without the controller, no MIDI port of it exists.
    explicit EditorWithController(bool withController = true);

    void SetUp() override;
    void TearDown() override;

    // The engine's 27 values in wire order (98 bytes).
    Bytes EngineProgram() const;
    Bytes EngineValue(int32_t id) const;
    // What the control at the path shows: a combo box its item index, others their value.
    int Shown(const std::string& path) const;
    // Every field of every panel shows the program's value (reported as test failures).
    void ExpectPanelsShow(const Bytes& program) const;

    std::u16string LastBoxCaption() const;
    size_t BoxCount() const { return app.MessageBoxes().size(); }
    // The folder kept in the user settings after a save ("<none>" when none is); EarlierFolder, as an
    // earlier run left it, before any save.
    std::u16string RememberedFolder() const;
    Orb::WString EarlierFolder() const;

    static Platform::FileDialogResult Chosen(const std::filesystem::path& path);
    // Opens the menu of the bar at the entry, then clicks the row whose text starts with each text in
    // turn (a submenu's head, then its row). Fails the test when a row is not there.
    void ClickMenu(Orb::PointI entry, const std::vector<std::string>& rows);
    // The middle of the visible menu row whose text starts with the text; (-1, -1) when there is none.
    Orb::PointI FindMenuRow(const std::string& text);

    AppServicesTest::TestApplication app;
    std::optional<MidiTransferTest::SimulatedTavikController> controller;
    Orb::RCPtr<LRootModuleEngine> engine;
    Orb::RCPtr<Orb::LMidiManager> manager;
    Orb::RCPtr<Orb::LDeviceView> device;
    Platform::ScriptedFileDialog* dialogs = nullptr;
    Orb::RCPtr<Orb::LIniFileManager> settings;
    int32_t settingsHandle = 0;
    std::filesystem::path folder;
    // Where the device view's own file dialog started, before the tests put a scripted one in.
    std::u16string firstDialogFolder;

    // The menu bar's entries.
    static Orb::PointI FileMenu() { return Orb::PointI(22, 12); }
    static Orb::PointI HelpMenu() { return Orb::PointI(66, 12); }
};

// A program whose every field holds a value of its own, every one inside its field's range.
Bytes DistinctProgram();

} // namespace OrbTest
