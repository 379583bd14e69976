// Key names and key-combination texts: the "VKEY_" names that string tables use for virtual keys, the
// display names that menus show, and the conversions between a combination text such as
// "Ctrl+VKEY_C" and a key code.
#pragma once

#include "OrbFramework/System/Keys/KeyCode.h"
#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>
#include <map>

namespace Orb
{

// The two process-wide tables. In the framework's global order they come after the task pool and
// before the user-interface parameter pools; here they are built together on first use and never
// destroyed, so a late static object may still look a key up.
struct KeyNameTables
{
    // "VKEY_..." (upper case, compared case-sensitively) to the virtual key.
    std::map<WString, uint32_t> virtualKeyByName;
    // Virtual key to its display text.
    std::map<uint32_t, WString> displayNameByKey;
};

// Builds both tables (once) and returns them.
const KeyNameTables& BuildKeyNameTables();

// The virtual key of a key name; 0 for a name in no table.
uint32_t VirtualKeyFromName(const WString& name);
// The display text of a virtual key; empty when it has none.
WString VirtualKeyDisplayName(uint32_t virtualKey);

// The display text of a key word: "Ctrl+", "Alt+", "Shift+", "Cmd+" for its modifiers, in that order,
// then the key: the display name of a virtual key, "Ctrl+" and a letter for the characters 1 to 26, the
// character itself for 33 to 126. A "no key" word gives only its modifier prefixes.
WString KeyCombinationToString(uint32_t keyWord);

// The key code of a combination text: modifier words and the key, joined by "+", e.g. "Ctrl+VKEY_C",
// "Shift+VKEY_DELETE", "Alt+[15]", "Ctrl+S", "+". Modifier words (case-insensitive): Ctrl, Alt, Shift,
// Command; other words before the key are ignored. The key is a "VKEY_" name (case-insensitive; a
// pressed virtual-key code, virtual key 0 for an unknown name), "[n]" (the character of the decimal
// number n) or otherwise the last character of the key text (a character code). Every modifier is
// kept. A text without a key (empty, blanks only, or ending in a modifier word and "+") gives "no key".
KeyCode KeyCombinationFromString(const WString& text);

} // namespace Orb
