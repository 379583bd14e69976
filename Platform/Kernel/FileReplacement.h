// Replacing a file so that it always holds either its old or its new contents, even when the process
// or the machine stops part-way: what every saved document and settings file of the program relies on.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Platform
{

// Writes contents to a new temporary file beside path, flushes it to the disk, gives it the
// permissions the file at path had (when there is one), renames it over path and flushes the folder.
// False when any step before the rename's end failed: the file at path is then as it was and the
// temporary file is gone. path must name the real file (a symbolic link itself would be replaced).
bool ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> contents);

} // namespace Platform
