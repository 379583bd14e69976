// Reading a program file into a buffer of bounded size, and replacing a program file so that a failed
// save leaves the old file as it was.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstddef>
#include <cstdint>

namespace Orb::PresetFile
{

// Reads at most capacity bytes from the start of the regular file at path; the number read, or -1 when
// the file cannot be opened or read (also for a folder or a device).
int64_t ReadFileStart(const WString& path, uint8_t* buffer, size_t capacity);

// Writes the bytes to a new file in the target's folder, checking every write and the close, flushes
// it to the disk and renames it over the target (over a link's target when the path is a symbolic
// link; an existing file's permissions are kept). 0, or E_FAIL with the target untouched and no
// temporary file left behind.
int32_t ReplaceFile(const WString& path, const uint8_t* data, size_t size);

} // namespace Orb::PresetFile
