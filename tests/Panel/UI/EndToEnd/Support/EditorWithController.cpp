/*
 * Builds the headless editor fixture and the helpers its tests read results through. SetUp wires
 * up, in this order, the engine, a settings file in a per-process temporary folder, the editor
 * window with its string table, a MIDI manager and a scripted file dialog. TearDown detaches and
 * drops them again, then removes the folder. Engine values come back as byte vectors and controls
 * are read through Shown. ExpectPanelsShow walks the parameter byte layout to compare every panel
 * field with a program, and menus are driven by hit-testing a grid of points for menu rows.
 */
#include "Panel/UI/EndToEnd/Support/EditorWithController.h"

#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Controls/ComboBox/LComboBox.h"
#include "OrbFramework/Controls/MenuItem/LMenuListBoxItem.h"
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Panel/UI/PresetEditorCommon/ParamByteLayout.h"

#include <cmath>
#include <cstdlib>
#include <span>
#include <unistd.h>

namespace OrbTest
{

using namespace Orb;

namespace
{
// Copies the variant's bytes; a null data pointer gives an empty vector.
Bytes BytesOf(const Variant& value)
{
    uint32_t length = 0;
    const uint8_t* data = value.GetData(length);
    return data != nullptr ? Bytes(data, data + length) : Bytes();
}

// The panel that shows a parameter, below the root control.
std::string PanelOf(int32_t id)
{
    if (id == 0)
        return "viewDevice/padCommType";
    if (id == 1)
        return "viewDevice/knobCommType";
    if (id == 2)
        return "viewDevice/transport";
    // Ids 3 to 10 are pads 1 to 8 of the first bank, 11 to 18 pads 1 to 8 of the second, and from
    // 19 the knobs, so id 11 gives padBank2/pad1 and id 26 gives knobBank1/knob8.
    if (id <= 10)
        return "viewDevice/padBank1/pad" + std::to_string(id - 2);
    if (id <= 18)
        return "viewDevice/padBank2/pad" + std::to_string(id - 10);
    return "viewDevice/knobBank1/knob" + std::to_string(id - 18);
}

std::u16string Text(const WString& text)
{
    return std::u16string(text.GetData(), text.GetLength());
}

std::string Narrow(const char16_t* text)
{
    return WString(text).ToUTF8().GetData();
}
} // namespace

// 27 parameters in 98 bytes: 4 for the two channels, 6 for the transport, then 16 pads of 4 and 8
// knobs of 3.
Bytes DistinctProgram()
{
    Bytes program = {9, 0,                 // the pads' channel: item 9
                     3, 0,                 // the knobs' channel: item 3
                     2, 1, 3, 4, 1, 72};   // items 2, 1, 3 and 2 (its byte is offset by 2); tempo 200
    // Pad index 15, for example, gets note 51, program change 15, controller 35 and a last byte of
    // 1; even indices get 0 there.
    for (uint8_t pad = 0; pad < 16; ++pad) // note, program change, controller, momentary/toggle
        for (uint8_t byte : {uint8_t(36 + pad), pad, uint8_t(20 + pad), uint8_t(pad % 2)})
            program.push_back(byte);
    for (uint8_t knob = 0; knob < 8; ++knob) // controller, low, high
        for (uint8_t byte : {uint8_t(70 + knob), knob, uint8_t(127 - knob)})
            program.push_back(byte);
    return program;
}

EditorWithController::EditorWithController(bool withController)
{
    // With withController false the optional stays empty, so nothing on this fixture may
    // dereference controller.
    if (withController)
        controller.emplace(*mBackEnd);
}

void EditorWithController::SetUp()
{
    // The application's engine without a device library: it keeps the values and reports them.
    engine = LRootModuleEngine::Create(
        [] {
            return LDeviceCommunicationInterface::Create(WString(u"/nonexistent/libDeviceControlClient.so"));
        });
    engine->Initialize(0);
    app.SetEngine(engine);

    // The process id keeps concurrent test processes from sharing a settings file or saved
    // programs; TearDown removes the whole folder.
    folder = std::filesystem::temp_directory_path() / ("tavik-editor-e2e-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const char* binaries = std::getenv("ORB_TEST_BIN_DIR");
    // The settings library is loaded from the folder this variable names, so SetUp stops here when
    // it is unset.
    ASSERT_NE(binaries, nullptr);
    settings = LIniFileManager::Create();
    ASSERT_GE(settings->Load(WString(binaries)), 0) << "the settings library beside the tests";
    // OpenIniFile fills settingsHandle, which TearDown closes only when it is nonzero.
    ASSERT_EQ(settings->OpenIniFile(WString((folder / "UserSettings.ini").string().c_str()),
                                    WString(u"1_0_0"), WString(u"Tavik Rededaze Program Editor"),
                                    settingsHandle),
              0);
    app.SetSettings(settings.Get(), settingsHandle);
    // The folder a save chose in an earlier run: kept in the settings, not where this run's dialogs
    // start.
    ASSERT_GE(settings->SetIniValueStr(settingsHandle, WString(u"PresetLastFolderPath"), EarlierFolder()), 0);

    ASSERT_TRUE(StartEditorWindow(ui));
    const RCPtr<LStringTable> texts = ui.Factory().GetStringTable(WString(u"|PresetEditor"));
    ASSERT_TRUE(texts);
    // The lambda holds its own reference to the string table, keeping it alive as long as the
    // application keeps the source.
    app.SetStringSource(
        [texts](const WString& id)
        {
            WString text;
            texts->GetString(id.GetData(), text);
            return text;
        });

    device = ui.FindAs<LDeviceView>("viewDevice");
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->GetFileDialog());
    // Read before the scripted dialog replaces this one, so tests can still check where the
    // editor's own dialog starts.
    firstDialogFolder = Text(device->GetFileDialog()->GetInitialDirectory());
    manager = LMidiManager::Create();
    manager->SetTimeouts(kLongWait, kLongWait);
    device->SetMidiManager(manager);
    auto script = std::make_unique<Platform::ScriptedFileDialog>();
    // Once moved into the LFileDialog, the script lives as long as that dialog does; dialogs only
    // borrows it.
    dialogs = script.get();
    device->SetFileDialog(LFileDialog::Create(WString(folder.string().c_str()), std::move(script)));
    ui.Pump();
}

void EditorWithController::TearDown()
{
    // SetUp in reverse: the manager is detached from the device view before it is dropped, and the
    // engine and settings are cleared from the application before their references go.
    if (device)
        device->SetMidiManager(nullptr);
    device = nullptr;
    manager = nullptr;
    app.SetEngine(nullptr);
    engine = nullptr;
    app.SetSettings(nullptr, 0);
    if (settingsHandle != 0)
        settings->CloseIniFile(settingsHandle, 0);
    settings = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

Bytes EditorWithController::EngineProgram() const
{
    Array<ParamValue> values;
    // Ids 0 to 26 in order; each value's bytes are appended, giving the 98-byte wire layout.
    engine->GetParamValues(ParamRange{0, 27}, values, -1);
    Bytes program;
    for (uint32_t i = 0; i < values.GetCount(); ++i)
    {
        const Bytes value = BytesOf(values.GetAt(i).value);
        program.insert(program.end(), value.begin(), value.end());
    }
    return program;
}

Bytes EditorWithController::EngineValue(int32_t id) const
{
    Array<ParamValue> values;
    engine->GetParamValues(ParamRange{id, 1}, values, -1);
    return values.GetCount() == 1 ? BytesOf(values.GetAt(0).value) : Bytes();
}

int EditorWithController::Shown(const std::string& path) const
{
    const RCPtr<LControl> control = ui.Find(path);
    if (!control)
    {
        ADD_FAILURE() << "no control " << path;
        // A value no field shows, so the caller's comparison fails as well.
        return -1000;
    }
    if (auto* combo = dynamic_cast<LComboBox*>(control.Get()))
        return combo->GetSelectedIndex();
    // Maps the normalized value back into the control's range and rounds, so 35.9999 reads as 36.
    return static_cast<int>(std::lround(control->NormalizedToValue(control->GetNormalizedValue())));
}

void EditorWithController::ExpectPanelsShow(const Bytes& program) const
{
    size_t offset = 0;
    for (int32_t id = 0; id < 27; ++id)
    {
        const ParamLayout* layout = FindParamLayout(id);
        ASSERT_NE(layout, nullptr);
        // Stops at the first parameter the program is too short for; with DistinctProgram's
        // layout, id 3 takes bytes 10 to 13, the first pad.
        ASSERT_LE(offset + size_t(layout->length), program.size());
        const std::span<const uint8_t> value(program.data() + offset, size_t(layout->length));
        for (const ParamField& field : layout->fields)
        {
            const std::string path = PanelOf(id) + "/" + Narrow(field.child);
            EXPECT_EQ(Shown(path), ShownFieldValue(field, value)) << path;
        }
        offset += size_t(layout->length);
    }
}

std::u16string EditorWithController::LastBoxCaption() const
{
    const auto boxes = app.MessageBoxes();
    return boxes.empty() ? std::u16string() : boxes.back().caption;
}

WString EditorWithController::EarlierFolder() const
{
    return WString((folder / "earlier").string().c_str());
}

std::u16string EditorWithController::RememberedFolder() const
{
    WString stored;
    settings->GetIniValueStr(settingsHandle, WString(u"PresetLastFolderPath"), WString(u"<none>"), stored);
    return Text(stored);
}

Platform::FileDialogResult EditorWithController::Chosen(const std::filesystem::path& path)
{
    return Platform::FileDialogResult{Platform::FileDialogStatus::Chosen, {path.string()}};
}

PointI EditorWithController::FindMenuRow(const std::string& text)
{
    // Paints first so the hit test sees the menu as it is laid out now.
    ui.Paint();
    // Scans a grid 24 pixels apart across and 6 down, starting below the menu bar, and returns the
    // first point hit, column by column; the bounds fit the 1200 by 750 window.
    for (int32_t x = 4; x < 1200; x += 24)
        for (int32_t y = 26; y < 740; y += 6)
        {
            PointI local;
            LControl* row = ui.RootWindow().HitTest(PointI(x, y), local, false).Get();
            // Climbs from the hit control to its enclosing menu row; rfind at position 0 is a
            // prefix test.
            while (row && !dynamic_cast<LMenuListBoxItem*>(row))
                row = row->GetParent();
            if (row && std::string(row->GetText().ToUTF8().GetData()).rfind(text, 0) == 0)
                return PointI(x, y);
        }
    return PointI(-1, -1);
}

void EditorWithController::ClickMenu(PointI entry, const std::vector<std::string>& rows)
{
    ui.Click(entry);
    for (const std::string& text : rows)
    {
        // Each row is sought only after the previous click, so a submenu the previous row opened
        // is already on screen.
        const PointI row = FindMenuRow(text);
        ASSERT_GE(row.x, 0) << "no menu row " << text;
        ui.Click(row);
        ui.Pump();
    }
}

} // namespace OrbTest
