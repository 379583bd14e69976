// Bringing memory that is about to be written whole into the process in one step.
#pragma once

#include <cstddef>

namespace Platform
{

// Makes the pages under [start, start + bytes) present and writable now, in one system call, rather
// than one page fault at a time as they are first written. Contents do not change; pages partly in
// the range (and so shared with neighbouring data) are included. Returns false (and nothing happened)
// where the system cannot do it; the memory works as before either way.
bool PrefaultForWriting(void* start, size_t bytes);

} // namespace Platform
