// The settings file on disk: where it really is, reading it whole, and replacing it so that the file
// is always either the old or the new settings, even when the process or the machine stops mid-way.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace IniFile
{

// The absolute path the file is written at: its folder resolved (the folder must exist), and a
// symbolic link to the file followed, so that the replacement lands on the real file. Nothing for an
// empty path, a path ending in "/", "." or "..", or a missing folder.
std::optional<std::string> ResolveSettingsPath(std::string_view path);

enum class ReadStatus
{
    Ok,
    Missing,
    Unreadable, // not a regular file, or reading failed
    TooLarge
};

ReadStatus ReadWholeFile(const std::string& path, std::size_t maximumSize, std::string& contents);

// Writes a temporary file beside the target, flushes it to the disk, renames it over the target and
// flushes the folder. The temporary file has the target's permissions from the start, or 0600 (less
// the umask) for a new one. False when any step failed; the target is then as it was and the
// temporary file is gone.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);

} // namespace IniFile
