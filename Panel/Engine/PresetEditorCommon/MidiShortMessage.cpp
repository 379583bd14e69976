/*
 * Maps a status byte to a short message's byte count, once as the message is sent on the wire and
 * once as it is kept when captured.
 */
#include "Panel/Engine/PresetEditorCommon/MidiShortMessage.h"

namespace Orb
{

uint32_t GetShortMessageLength(uint8_t status)
{
    if (status < 0x80 || status == 0xF0 || status == 0xF7)
        return 0;
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0))
        return 3;
    if (status < 0xE0)
        return 2;
    // Only system bytes F1 to FF reach this switch; F6 and the real-time bytes count one byte.
    switch (status)
    {
    case 0xF1:
    case 0xF3:
    case 0xF4:
    case 0xF5:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

uint32_t GetCapturedShortMessageLength(uint8_t status)
{
    if ((status >= 0x80 && status < 0xC0) || (status >= 0xE0 && status < 0xF0))
        return 3;
    if (status >= 0xC0 && status < 0xE0)
        return 2;
    return 1;
}

} // namespace Orb
