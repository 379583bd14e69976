// The two program transfer commands of the editor: fetch one of the controller's stored programs into
// the editor, send the editor's program to the controller's working memory (0) or a slot (1-4). Each
// tells the user how it went in a message box (a text left empty in the string table shows none).
//
// Any result of 0 or above is a success (a send answers the number of bytes it sent); every negative
// result is a failure and shows the error box, the firmware text for the firmware result and the MIDI
// text for all others. A MIDI manager that throws counts as a MIDI failure: the command catches it.
#pragma once

#include <cstdint>

namespace Orb
{

class LMidiManager;

// The transfer's result, E_FAIL when the manager threw or there is none.
int32_t GetProgramFromDevice(LMidiManager* manager, int32_t program);
int32_t SendProgramToDevice(LMidiManager* manager, int32_t program);

} // namespace Orb
