// Which pages of a mapping are in memory, as the system reports them.
#pragma once

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace OrbTest
{

inline std::vector<bool> ResidentPages(const void* start, size_t pages)
{
    std::vector<unsigned char> states(pages);
    EXPECT_EQ(0, mincore(const_cast<void*>(start), pages * size_t(sysconf(_SC_PAGESIZE)), states.data()));
    std::vector<bool> resident;
    for (unsigned char state : states)
        resident.push_back((state & 1) != 0);
    return resident;
}

} // namespace OrbTest
