/*
 * Checks that the reported executable path is absolute and names a regular file called
 * platform_tests, and that the reported folder is that path's prefix with no trailing slash; when
 * ORB_TEST_BIN_DIR is set, the folder must match it.
 */
#include "Platform/Kernel/ProcessPaths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace
{

std::string RealPath(const std::string& path)
{
    // realpath with a null buffer allocates its result, which std::free releases; an unresolvable
    // path gives an empty string.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

TEST(ProcessPaths, ExecutablePathNamesThisTestProgram)
{
    const std::string path = Platform::GetExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ('/', path.front());
    struct stat status
    {
    };
    ASSERT_EQ(0, stat(path.c_str(), &status));
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ("platform_tests", path.substr(path.find_last_of('/') + 1));
}

TEST(ProcessPaths, ExecutableFolderIsTheFolderOfThePath)
{
    const std::string path = Platform::GetExecutablePath();
    const std::string folder = Platform::GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE('/', folder.back());
    // For a folder "/a/b", the path must begin with "/a/b/".
    EXPECT_EQ(folder + "/", path.substr(0, folder.size() + 1));
    if (const char* binaries = std::getenv("ORB_TEST_BIN_DIR"))
    {
        // Both sides are resolved, so links or extra slashes in the variable don't cause a
        // mismatch.
        EXPECT_EQ(RealPath(binaries), RealPath(folder));
    }
}

} // namespace
