/*
 * Builds, on first use, a name-to-virtual-key table and a virtual-key-to-display-text table from
 * fixed lists and numbered series, and converts with them between combination texts and key words.
 * Parsing splits a text at its last "+", reads the modifier words before it, and turns the key
 * into a pressed virtual-key code or a character code. Printing writes modifier prefixes in a
 * fixed order, then the key's display text or its character. Both lookups go through
 * BuildKeyNameTables, so the tables exist before anything reads them.
 */
#include "OrbFramework/System/Keys/KeyNames.h"

#include "OrbFramework/Utilities/Storage/StringArray.h"

#include <iterator>
#include <new>

namespace Orb
{

namespace
{

// One entry of a name list; the same struct serves the VKEY_ names and the display texts.
struct NamedKey
{
    const char16_t* name;
    uint32_t virtualKey;
};

// The names that are not made by a numbered series, in table order. Several names share a key; the
// digits, letters, numpad digits and function keys are added by series in between.
constexpr NamedKey kNamesBeforeDigits[] = {
    {u"VKEY_BACK", 8},        {u"VKEY_TAB", 9},       {u"VKEY_CLEAR", 12},      {u"VKEY_RETURN", 13},
    {u"VKEY_SHIFT", 16},      {u"VKEY_CONTROL", 17},  {u"VKEY_MENU", 18},       {u"VKEY_PAUSE", 19},
    {u"VKEY_CAPITAL", 20},    {u"VKEY_KANA", 21},     {u"VKEY_HANGEUL", 21},    {u"VKEY_HANGUL", 21},
    {u"VKEY_JUNJA", 23},      {u"VKEY_FINAL", 24},    {u"VKEY_HANJA", 25},      {u"VKEY_KANJI", 25},
    {u"VKEY_ESCAPE", 27},     {u"VKEY_CONVERT", 28},  {u"VKEY_NONCONVERT", 29}, {u"VKEY_ACCEPT", 30},
    {u"VKEY_MODECHANGE", 31}, {u"VKEY_SPACE", 32},    {u"VKEY_PAGEUP", 33},     {u"VKEY_PAGEDN", 34},
    {u"VKEY_END", 35},        {u"VKEY_HOME", 36},     {u"VKEY_LEFT", 37},       {u"VKEY_UP", 38},
    {u"VKEY_RIGHT", 39},      {u"VKEY_DOWN", 40},     {u"VKEY_SELECT", 41},     {u"VKEY_PRINT", 42},
    {u"VKEY_EXECUTE", 43},    {u"VKEY_SNAPSHOT", 44}, {u"VKEY_INSERT", 45},     {u"VKEY_DELETE", 46},
    {u"VKEY_HELP", 47}};

constexpr NamedKey kNamesBeforeNumpad[] = {
    {u"VKEY_LWIN", 91}, {u"VKEY_RWIN", 92}, {u"VKEY_APPS", 93}, {u"VKEY_SLEEP", 95}};

constexpr NamedKey kNamesBeforeFunctionKeys[] = {{u"VKEY_MULTIPLY", 106},  {u"VKEY_ADD", 107},
                                                 {u"VKEY_SEPARATOR", 108}, {u"VKEY_SUBTRACT", 109},
                                                 {u"VKEY_DECIMAL", 110},   {u"VKEY_DIVIDE", 111}};

// Keys from 144 up, after the function keys (112 to 135); 146 has two names here, and the name map
// holds both, each giving 146.
constexpr NamedKey kNamesAfterFunctionKeys[] = {{u"VKEY_NUMLOCK", 144},
                                                {u"VKEY_SCROLL", 145},
                                                {u"VKEY_OEM_NEC_EQUAL", 146},
                                                {u"VKEY_OEM_FJ_JISHO", 146},
                                                {u"VKEY_OEM_FJ_MASSHOU", 147},
                                                {u"VKEY_OEM_FJ_TOUROKU", 148},
                                                {u"VKEY_OEM_FJ_LOYA", 149},
                                                {u"VKEY_OEM_FJ_ROYA", 150},
                                                {u"VKEY_LSHIFT", 160},
                                                {u"VKEY_RSHIFT", 161},
                                                {u"VKEY_LCONTROL", 162},
                                                {u"VKEY_RCONTROL", 163},
                                                {u"VKEY_LMENU", 164},
                                                {u"VKEY_RMENU", 165},
                                                {u"VKEY_BROWSER_BACK", 166},
                                                {u"VKEY_BROWSER_FORWARD", 167},
                                                {u"VKEY_BROWSER_REFRESH", 168},
                                                {u"VKEY_BROWSER_STOP", 169},
                                                {u"VKEY_BROWSER_SEARCH", 170},
                                                {u"VKEY_BROWSER_FAVORITES", 171},
                                                {u"VKEY_BROWSER_HOME", 172},
                                                {u"VKEY_VOLUME_MUTE", 173},
                                                {u"VKEY_VOLUME_DOWN", 174},
                                                {u"VKEY_VOLUME_UP", 175},
                                                {u"VKEY_MEDIA_NEXT_TRACK", 176},
                                                {u"VKEY_MEDIA_PREV_TRACK", 177},
                                                {u"VKEY_MEDIA_STOP", 178},
                                                {u"VKEY_MEDIA_PLAY_PAUSE", 179},
                                                {u"VKEY_LAUNCH_MAIL", 180},
                                                {u"VKEY_LAUNCH_MEDIA_SELECT", 181},
                                                {u"VKEY_LAUNCH_APP1", 182},
                                                {u"VKEY_LAUNCH_APP2", 183}};

// Display names that no series makes. The last four lose against the first text of their key.
constexpr NamedKey kDisplayNamesBeforeDigits[] = {
    {u"Clear", 12},       {u"Return", 13},     {u"Shift", 16},    {u"Control", 17},     {u"Menu", 18},
    {u"Pause", 19},       {u"Capital", 20},    {u"Kana", 21},     {u"Junja", 23},       {u"Final", 24},
    {u"Hanja", 25},       {u"Escape", 27},     {u"Convert", 28},  {u"Non-convert", 29}, {u"Accept", 30},
    {u"Mode Change", 31}, {u"Space", 32},      {u"Page Up", 33},  {u"Page Down", 34},   {u"End", 35},
    {u"Home", 36},        {u"Left Arrow", 37}, {u"Up Arrow", 38}, {u"Right Arrow", 39}, {u"Down Arrow", 40},
    {u"Select", 41},      {u"Print", 42},      {u"Execute", 43},  {u"Snapshot", 44},    {u"Insert", 45},
    {u"Del", 46},         {u"Help", 47}};

constexpr NamedKey kDisplayNamesBeforeNumpad[] = {
    {u"Left Win", 91}, {u"Right Win", 92}, {u"Apps", 93}, {u"Sleep", 95}};

// The numpad operators show as symbols, so a word with CtrlBit and virtual key 107 prints as
// "Ctrl++".
constexpr NamedKey kDisplayNamesBeforeFunctionKeys[] = {{u"*", 106}, {u"+", 107}, {u"Separator", 108},
                                                        {u"-", 109}, {u".", 110}, {u"/", 111}};

constexpr NamedKey kDisplayNamesAfterFunctionKeys[] = {{u"Numlock", 144},
                                                       {u"Scroll", 145},
                                                       {u"NEC Equal", 146},
                                                       {u"Masshou", 147},
                                                       {u"Touroku", 148},
                                                       {u"Loya", 149},
                                                       {u"Roya", 150},
                                                       {u"Left Shift", 160},
                                                       {u"Right Shift", 161},
                                                       {u"Left Control", 162},
                                                       {u"Right Control", 163},
                                                       {u"Left Menu", 164},
                                                       {u"Right Menu", 165},
                                                       {u"Browser Back", 166},
                                                       {u"Browser Forward", 167},
                                                       {u"Browser Refresh", 168},
                                                       {u"Browser Stop", 169},
                                                       {u"Browser Search", 170},
                                                       {u"Browser Favorites", 171},
                                                       {u"Browser Home", 172},
                                                       {u"Volume Mute", 173},
                                                       {u"Volume Down", 174},
                                                       {u"Volume Up", 175},
                                                       {u"Media Next Track", 176},
                                                       {u"Media Prev Track", 177},
                                                       {u"Media Stop", 178},
                                                       {u"Media Play Pause", 179},
                                                       {u"Launch Mail", 180},
                                                       {u"Launch Media Select", 181},
                                                       {u"Launch App 1", 182},
                                                       {u"Launch App 2", 183},
                                                       {u"Hangeul", 21},
                                                       {u"Hangul", 21},
                                                       {u"Kanji", 25},
                                                       {u"Jisho", 146}};

// emplace leaves an existing entry alone, so if a name were listed twice the first entry would
// win.
template <class Map, size_t N> void InsertNames(Map& map, const NamedKey (&names)[N])
{
    for (const NamedKey& key : names)
        map.emplace(WString(key.name), key.virtualKey);
}

// Keyed by virtual key, and emplace keeps the text inserted first, so a key with several texts
// always shows as the earliest one: 21 shows as "Kana".
template <size_t N> void InsertDisplayNames(std::map<uint32_t, WString>& map, const NamedKey (&names)[N])
{
    for (const NamedKey& key : names)
        map.emplace(key.virtualKey, WString(key.name));
}

// A numbered series: prefix + the number, or prefix + one character from first.
void InsertSeries(std::map<WString, uint32_t>* names, std::map<uint32_t, WString>* display,
                  const char16_t* prefix, uint32_t firstKey, uint32_t count, char16_t firstCharacter)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // A firstCharacter of 0 selects numbering from 1: ("VKEY_F", 112, 24, 0) gives VKEY_F1 =
        // 112 up to VKEY_F24 = 135, while ("VKEY_", 65, 26, u'A') gives VKEY_A = 65 up to VKEY_Z =
        // 90. A character series therefore cannot start at character 0.
        WString suffix = firstCharacter != 0 ? WString(char16_t(firstCharacter + i))
                                             : WString::Format(u"%u", unsigned(i + 1));
        // Either map may be null. MakeTables fills one at a time, so the name series and the
        // display series each get their own prefix.
        if (names != nullptr)
            names->emplace(WString(prefix) + suffix, firstKey + i);
        if (display != nullptr)
            display->emplace(firstKey + i, WString(prefix) + suffix);
    }
}

// Fills both maps in rising virtual-key order; the order matters only where a key or a name comes
// twice, because the first insertion wins. BuildKeyNameTables calls this once and keeps the object
// for the life of the process.
KeyNameTables* MakeTables()
{
    auto* tables = new KeyNameTables;
    auto& names = tables->virtualKeyByName;
    InsertNames(names, kNamesBeforeDigits);
    InsertSeries(&names, nullptr, u"VKEY_", 48, 10, u'0');
    InsertSeries(&names, nullptr, u"VKEY_", 65, 26, u'A');
    InsertNames(names, kNamesBeforeNumpad);
    InsertSeries(&names, nullptr, u"VKEY_NUMPAD", 96, 10, u'0');
    InsertNames(names, kNamesBeforeFunctionKeys);
    InsertSeries(&names, nullptr, u"VKEY_F", 112, 24, 0);
    InsertNames(names, kNamesAfterFunctionKeys);

    auto& display = tables->displayNameByKey;
    InsertDisplayNames(display, kDisplayNamesBeforeDigits);
    // With an empty prefix, digit and letter keys show as the bare character, "0" to "9" and "A"
    // to "Z".
    InsertSeries(nullptr, &display, u"", 48, 10, u'0');
    InsertSeries(nullptr, &display, u"", 65, 26, u'A');
    InsertDisplayNames(display, kDisplayNamesBeforeNumpad);
    // Numpad digits show as "Numpad 0" to "Numpad 9", and function keys as "F1" to "F24".
    InsertSeries(nullptr, &display, u"Numpad ", 96, 10, u'0');
    InsertDisplayNames(display, kDisplayNamesBeforeFunctionKeys);
    InsertSeries(nullptr, &display, u"F", 112, 24, 0);
    InsertDisplayNames(display, kDisplayNamesAfterFunctionKeys);
    return tables;
}

// Expects a trimmed, upper-case word. "COMMAND" gives Win, which KeyCombinationToString prints as
// "Cmd+". Any other word gives 0 and so adds nothing to the modifier set.
uint32_t ModifierFromWord(const WString& upperWord)
{
    if (upperWord == u"CTRL")
        return ModifierKeys::Ctrl;
    if (upperWord == u"ALT")
        return ModifierKeys::Alt;
    if (upperWord == u"SHIFT")
        return ModifierKeys::Shift;
    if (upperWord == u"COMMAND")
        return ModifierKeys::Win;
    return 0;
}

} // namespace

// A function-local static is initialised exactly once, even when the first calls come from several
// threads at the same time, so every caller sees both tables complete.
const KeyNameTables& BuildKeyNameTables()
{
    // Never destroyed: lookups may come from static objects that die after this file's statics.
    static const KeyNameTables* const tables = MakeTables();
    return *tables;
}

uint32_t VirtualKeyFromName(const WString& name)
{
    // The map compares exactly, so the name must already be upper case; KeyCombinationFromString
    // upper-cases it before calling.
    const auto& names = BuildKeyNameTables().virtualKeyByName;
    const auto found = names.find(name);
    return found == names.end() ? 0 : found->second;
}

WString VirtualKeyDisplayName(uint32_t virtualKey)
{
    // Builds the tables too when it is the first lookup: answering from tables that only a name lookup
    // builds gave every key an empty name (a shortcut shown as "Ctrl+").
    const auto& display = BuildKeyNameTables().displayNameByKey;
    const auto found = display.find(virtualKey);
    return found == display.end() ? WString() : found->second;
}

WString KeyCombinationToString(uint32_t keyWord)
{
    WString text;
    if (keyWord & KeyCode::CtrlBit)
        text += WString(u"Ctrl+");
    if (keyWord & KeyCode::AltBit)
        text += WString(u"Alt+");
    if (keyWord & KeyCode::ShiftBit)
        text += WString(u"Shift+");
    if (keyWord & KeyCode::WinBit)
        text += WString(u"Cmd+");
    // A no-key word stops after its prefixes, whatever its low bits hold.
    if (keyWord & KeyCode::NoKeyBit)
        return text;
    const uint32_t virtualKey = (keyWord & KeyCode::VirtualKeyMask) >> 16;
    // Example: 0x21430000 (CtrlBit, pressed, virtual key 0x43) gives "Ctrl+" followed by the
    // display text "C", that is "Ctrl+C". A virtual key without display text adds nothing after
    // the prefixes.
    if (virtualKey != 0)
        return text += VirtualKeyDisplayName(virtualKey);
    const uint32_t character = keyWord & KeyCode::CharacterMask;
    // Control characters 1 to 26 print as the letter Ctrl types: 3 gives "Ctrl+" and char(3 + 64)
    // = 'C'. Character 0, 27 to 32 (the space included) and anything above 126 add no key text.
    if (character >= 1 && character <= 26)
    {
        text += WString(u"Ctrl+");
        text += char16_t(character + 64);
    }
    else if (character >= 33 && character <= 126)
    {
        text += char16_t(character);
    }
    return text;
}

KeyCode KeyCombinationFromString(const WString& text)
{
    // The key is what follows the last "+"; a text that ends in "+" right after another "+" (or is
    // just "+") names the plus key itself.
    const uint32_t length = text.GetLength();
    // A text without '+' gives ReverseFind -1, so keyStart is 0 and modifiersEnd is -1: the whole
    // text is the key and there are no modifiers.
    int32_t keyStart = text.ReverseFind(u'+') + 1;
    int32_t modifiersEnd = keyStart - 1;
    // Traces: "Ctrl++" has its last '+' at 5, so keyStart 6 equals the length, and the character
    // before it is '+'; keyStart becomes 5 and the modifiers end at 4 ("Ctrl"). "+" alone gives
    // keyStart 0 and no modifiers. "Ctrl+" keeps keyStart 5 and an empty key, which gives no key.
    if (length > 0 && uint32_t(keyStart) == length && (length == 1 || text.GetData()[length - 2] == u'+'))
    {
        keyStart = int32_t(length) - 1;
        modifiersEnd = keyStart - 1;
    }
    // Trimmed, so a key of blanks only, as in "Ctrl+ ", counts as empty.
    const WString key = text.SubString(keyStart).Trim();
    if (key.IsEmpty())
        return KeyCode::NoKey();

    uint32_t modifiers = 0;
    // A modifiersEnd of 0 means the text starts with its only modifier separator, as in "+S", so
    // nothing stands before the key.
    if (modifiersEnd > 0)
    {
        // Each word is trimmed and upper-cased before the lookup, so "ctrl + shift+X" gives
        // Ctrl|Shift with key "X".
        const StringArrayT<char16_t, char> words = text.Left(modifiersEnd).Split(WString(u"+"));
        for (uint32_t i = 0; i < words.GetCount(); ++i)
            modifiers |= ModifierFromWord(words.GetAt(i).Trim().ToUpper());
    }

    const WString upperKey = key.ToUpper();
    // A Find result of 0 means the key starts with "VKEY_" in any case, so "vkey_delete" gives 46
    // as a pressed virtual-key code. ModifierFromWord yields no side bits, so the side set of a
    // parsed code is always 0.
    if (upperKey.Find(WString(u"VKEY_")) == 0)
        return KeyCode(VirtualKeyFromName(upperKey), true, 0, modifiers);

    const uint32_t keyLength = key.GetLength();
    // Example: "Alt+[15]" parses the digits between the brackets, 15, and gives character 15 with
    // Alt. The number is cut to its low 16 bits, so 65601 gives 65 ('A').
    if (keyLength >= 2 && key.GetData()[0] == u'[' && key.GetData()[keyLength - 1] == u']')
    {
        const int32_t number = key.SubString(1, int32_t(keyLength) - 2).ToInt();
        return KeyCode(char16_t(uint32_t(number) & 0xFFFF), modifiers);
    }
    // Otherwise only the last character counts, in its own case: "Ctrl+s" gives 's' with CtrlBit.
    // The key is not empty here, so keyLength is at least 1.
    return KeyCode(key.GetData()[keyLength - 1], modifiers);
}

} // namespace Orb
