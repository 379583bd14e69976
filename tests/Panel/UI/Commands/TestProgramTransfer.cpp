// The get and send commands: which box each result shows, a send of 107 bytes is a success, every
// negative result is an error, and a manager that throws shows the MIDI error box.
#include "Panel/AppServices/Support/TestApplication.h"

#include "OrbFramework/objectbase/OrbResult.h"
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/UI/Commands/ProgramTransfer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using namespace Orb;
using AppServicesTest::TestApplication;

// An answer the scripted manager never returns: when it is set, Answer throws instead, so a row
// can stand for a manager that fails with an exception.
constexpr int32_t kThrows = 0x7FFF;

// A manager answering each transfer with a scripted result (kThrows: it throws).
class ScriptedMidiManager : public LMidiManager
{
public:
    ScriptedMidiManager() : LMidiManager(nullptr) {}
    int32_t SendPresetToMidiDevice(int32_t program) override { return Answer(program); }
    int32_t GetPresetFromMidiDevice(int32_t program) override { return Answer(program); }

    int32_t answer = 0;
    std::vector<int32_t> programs;

private:
    // Records the program before it decides to throw, so even a throwing transfer shows which
    // program the command asked for.
    int32_t Answer(int32_t program)
    {
        programs.push_back(program);
        if (answer == kThrows)
            throw std::runtime_error("Failed Result : OrbRESULT = 80004005 : capture handler");
        return answer;
    }
};

// Gives each caption and text id its own short string, so a box's caption and text tell exactly
// which id the command looked up.
void SetTransferTexts(TestApplication& app)
{
    const std::pair<const char16_t*, const char16_t*> texts[] = {
        {u"LABEL_GET_PRESET_SUCEESS_MSGBOX_CAPTION", u"Retrieve Successful"},
        {u"LABEL_GET_PRESET_SUCEESS_MSGBOX_TEXT", u"got"},
        {u"LABEL_GET_PRESET_FAILED_MSGBOX_CAPTION", u"Retrieve Program Error"},
        {u"LABEL_GET_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT", u"get midi"},
        {u"LABEL_GET_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT", u"get firmware"},
        {u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_CAPTION", u"Send Sucess"},
        {u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_TEXT", u"sent"},
        {u"LABEL_SEND_PRESET_FAILED_MSGBOX_CAPTION", u"Send Preset Error"},
        {u"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT", u"send midi"},
        {u"LABEL_SEND_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT", u"send firmware"},
    };
    for (const auto& [id, text] : texts)
        app.SetString(id, text);
}

TEST(ProgramTransfer, EachResultShowsItsBox)
{
    // One row per transfer: direction, scripted answer, and the expected caption, text and
    // returned result. For example, a get that answers -2 shows "get firmware" and returns -2,
    // while -1, -3 and -4 show "get midi". A send of 107 counts as a success, and a kThrows row
    // returns E_FAIL with the MIDI box.
    const struct
    {
        bool send;
        int32_t answer;
        const char16_t* caption;
        const char16_t* text;
        int32_t result;
    } cases[] = {
        {false, 0, u"Retrieve Successful", u"got", 0},
        {false, -1, u"Retrieve Program Error", u"get midi", -1},
        {false, -2, u"Retrieve Program Error", u"get firmware", -2},
        {false, -3, u"Retrieve Program Error", u"get midi", -3},
        {false, -4, u"Retrieve Program Error", u"get midi", -4},
        {false, kThrows, u"Retrieve Program Error", u"get midi", E_FAIL},
        {true, 107, u"Send Sucess", u"sent", 107},
        {true, 0, u"Send Sucess", u"sent", 0},
        {true, -1, u"Send Preset Error", u"send midi", -1},
        {true, -2, u"Send Preset Error", u"send firmware", -2},
        {true, E_FAIL, u"Send Preset Error", u"send midi", E_FAIL},
        {true, kThrows, u"Send Preset Error", u"send midi", E_FAIL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.send ? "send " : "get ") << c.answer);
        // A fresh application for each row, so the box list holds only what this transfer showed.
        TestApplication app;
        SetTransferTexts(app);
        const RCPtr<ScriptedMidiManager> midi(new ScriptedMidiManager());
        midi->answer = c.answer;
        const int32_t result =
            c.send ? SendProgramToDevice(midi.Get(), 3) : GetProgramFromDevice(midi.Get(), 2);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(midi->programs, std::vector<int32_t>{c.send ? 3 : 2});
        const auto boxes = app.MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.text);
    }
}

TEST(ProgramTransfer, AnEmptyTextShowsNoBoxAndNoManagerIsAMidiFailure)
{
    TestApplication app;
    SetTransferTexts(app);
    // Only the send success text is emptied, so the 107-byte send still succeeds and returns 107
    // while no box is shown.
    app.SetString(u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_TEXT", u"");
    const RCPtr<ScriptedMidiManager> midi(new ScriptedMidiManager());
    midi->answer = 107;
    EXPECT_EQ(SendProgramToDevice(midi.Get(), 0), 107);
    EXPECT_TRUE(app.MessageBoxes().empty());

    // No manager at all is treated like a failed MIDI transfer: the result is E_FAIL and the one
    // box carries the get MIDI error text.
    EXPECT_EQ(GetProgramFromDevice(nullptr, 1), E_FAIL);
    ASSERT_EQ(app.MessageBoxes().size(), 1u);
    EXPECT_EQ(app.MessageBoxes()[0].text, u"get midi");
}

} // namespace
