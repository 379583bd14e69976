// Replacing a file so that it always holds either its old or its new contents, even when the process
// or the machine stops part-way: what every saved document and settings file of the program relies on.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Platform
{

// Writes contents to a new temporary file beside path, flushes it to the disk, renames it over path and
// flushes the folder. The temporary file is created with the permissions the file at path has (when
// there is one) or newFileMode (less the process's umask), never wider ones while it is written.
// False when any step before the rename's end failed: the file at path is then as it was and the
// temporary file is gone. path must name the real file (a symbolic link itself would be replaced).
// Leftover temporary files of path from processes that were killed mid-save are removed first.
bool ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> contents,
                           unsigned newFileMode = 0666);

// Removes the temporary files beside path that saves of path by processes no longer running left
// behind (a save killed between writing and renaming). Those of running processes, this one included,
// are left alone: their saves may still be under way. Returns how many were removed.
int RemoveAbandonedTemporaryFiles(const std::string& path);

} // namespace Platform
