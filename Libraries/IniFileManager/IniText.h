// Text rules of the INI store: UTF-8 checks, what a key or node name may hold, and the escaping that
// lets any value (line breaks, edge blanks, bytes that are not UTF-8) sit on one line of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace IniFile
{

// Length of the well-formed UTF-8 sequence starting at text[position], 0 when none starts there
// (overlong forms, surrogates and code points above U+10FFFF are not well-formed).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t position);
bool IsValidUtf8(std::string_view text);

// Spaces and tabs at both ends removed.
std::string_view TrimBlanks(std::string_view text);

// A key or node name: non-empty UTF-8 without control characters, "=", "[", "]", "/" or "\", without
// blanks at either end and not starting with a comment mark or a byte-order mark (U+FEFF).
bool IsValidName(std::string_view name);
// Names joined by "/"; the empty path is the root.
bool IsValidNodePath(std::string_view path);

struct KeyPath
{
    std::string_view node;
    std::string_view key;
};
// Splits "node/path/key" at its last "/"; nothing when either part is malformed.
std::optional<KeyPath> SplitKeyPath(std::string_view path);

std::string EscapeValue(std::string_view value);
// Nothing when the text holds an unknown escape, a truncated one or an escaped zero byte.
std::optional<std::string> UnescapeValue(std::string_view text);

std::string FormatInt(int32_t value);
// A decimal 32-bit integer with an optional sign and nothing else.
std::optional<int32_t> ParseInt(std::string_view text);

} // namespace IniFile
