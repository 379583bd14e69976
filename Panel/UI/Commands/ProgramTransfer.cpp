/*
 * Both program transfers go through one template. The lambda calls the MIDI manager, and its
 * result picks the caption and text from the get or send table. The manager is held by a reference
 * for the call, a thrown std::exception becomes E_FAIL, and the result is returned unchanged after
 * the box.
 */
#include "Panel/UI/Commands/ProgramTransfer.h"

#include "OrbFramework/objectbase/OrbResult.h"
#include "Panel/AppServices/ApplicationServices.h"
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"

#include <exception>

namespace Orb
{
namespace
{
// String-table ids, looked up with GetAppString only when the box is about to be shown.
struct TransferTexts
{
    const char16_t* successCaption;
    const char16_t* successText;
    const char16_t* failedCaption;
    const char16_t* midiErrorText;
    const char16_t* firmwareErrorText;
};

// The ids keep the string table's own spelling.
constexpr TransferTexts kGetTexts{
    u"LABEL_GET_PRESET_SUCEESS_MSGBOX_CAPTION", u"LABEL_GET_PRESET_SUCEESS_MSGBOX_TEXT",
    u"LABEL_GET_PRESET_FAILED_MSGBOX_CAPTION", u"LABEL_GET_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
    u"LABEL_GET_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT"};
constexpr TransferTexts kSendTexts{
    u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_CAPTION", u"LABEL_SEND_PRESET_SUCEESS_MSGBOX_TEXT",
    u"LABEL_SEND_PRESET_FAILED_MSGBOX_CAPTION", u"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
    u"LABEL_SEND_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT"};

template <class Transfer>
int32_t RunTransfer(LMidiManager* manager, const TransferTexts& texts, Transfer transfer)
{
    int32_t result = E_FAIL;
    if (manager != nullptr)
    {
        // Holds a reference, so the manager stays alive for the transfer even if its other owners
        // release it meanwhile.
        const RCPtr<LMidiManager> hold(manager);
        try
        {
            result = transfer(*manager);
        }
        catch (const std::exception&)
        {
            result = E_FAIL;
        }
    }
    const char16_t* caption = texts.successCaption;
    const char16_t* text = texts.successText;
    if (result < 0)
    {
        caption = texts.failedCaption;
        // Only the manager's FirmwareUnusable result picks the firmware text; every other negative
        // result picks the MIDI text.
        text = result == LMidiManager::FirmwareUnusable ? texts.firmwareErrorText : texts.midiErrorText;
    }
    const WString message = GetAppString(text);
    // A text id whose string is empty shows no box, and the caption is looked up only when one is
    // shown.
    if (!message.IsEmpty())
        AppMessageBox(message, GetAppString(caption), AppMessageBoxStyleOk);
    return result;
}
} // namespace

int32_t GetProgramFromDevice(LMidiManager* manager, int32_t program)
{
    return RunTransfer(manager, kGetTexts,
                       [program](LMidiManager& m) { return m.GetPresetFromMidiDevice(program); });
}

int32_t SendProgramToDevice(LMidiManager* manager, int32_t program)
{
    return RunTransfer(manager, kSendTexts,
                       [program](LMidiManager& m) { return m.SendPresetToMidiDevice(program); });
}

} // namespace Orb
