/*
 * Tests Platform::ReplaceFileAtomically and Platform::RemoveAbandonedTemporaryFiles on real files,
 * each test in a fresh temporary folder that TearDown deletes. The tests check that the contents
 * are replaced whole, that an existing file's mode is kept, that a new file's mode follows the
 * request and umask, and that a failed replacement leaves the old file alone. They also check that
 * leftover temporary files named like ".<name>.<pid>.<n>.tmp" are removed only when they belong to
 * this target and to a process that has ended.
 */
#include "Platform/Kernel/FileReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ostream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the buffer itself becomes the new folder's
        // name.
        std::string pattern = (fs::temp_directory_path() / "orb-replace-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
    }
    // remove_all also runs after a failed test, so every test starts with an empty folder.
    void TearDown() override { fs::remove_all(mFolder); }

    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file in binary mode; a file that cannot be opened reads as empty.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Replace(const fs::path& path, const std::string& text)
    {
        // Passes the string's bytes, without a terminator, as a span of uint8_t.
        return Platform::ReplaceFileAtomically(
            path.string(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // Everything in the folder: a replacement leaves no temporary file behind, whatever happened.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mFolder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path mFolder;
};

TEST_F(FileReplacementTest, CreatesAndThenReplacesTheWholeFile)
{
    const fs::path file = mFolder / "program.tvk";
    ASSERT_TRUE(Replace(file, "first, longer contents"));
    EXPECT_EQ(Contents(file), "first, longer contents");
    ASSERT_TRUE(Replace(file, "second"));
    EXPECT_EQ(Contents(file), "second");
    // Empty contents are allowed and truncate the file.
    ASSERT_TRUE(Replace(file, ""));
    EXPECT_EQ(Contents(file), "");
    // Only the target remains, so no temporary file was left beside it.
    EXPECT_EQ(Names(), std::vector<std::string>{"program.tvk"});
}

TEST_F(FileReplacementTest, KeepsThePermissionsOfTheFileItReplaces)
{
    const fs::path file = mFolder / "settings.ini";
    ASSERT_TRUE(Replace(file, "old"));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(Replace(file, "new"));
    struct stat status;
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask 07777 keeps the permission and special bits and drops the file-type bits of
    // st_mode.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(FileReplacementTest, AFailedReplacementLeavesTheOldFileAndNoTemporaryFile)
{
    const fs::path file = mFolder / "kept.tvk";
    ASSERT_TRUE(Replace(file, "old"));
    // A folder in the target's place cannot be renamed over.
    const fs::path folderInTheWay = mFolder / "folder";
    fs::create_directory(folderInTheWay);
    // Three failures: the target is a folder, its parent folder does not exist, and the path ends
    // in a slash.
    EXPECT_FALSE(Replace(folderInTheWay, "new"));
    EXPECT_FALSE(Replace(mFolder / "missing" / "file.tvk", "new"));
    EXPECT_FALSE(Replace(mFolder.string() + "/", "new"));
    EXPECT_EQ(Contents(file), "old");
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    // The failed attempts left no temporary files behind.
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "kept.tvk"}));
}

// The pid of a process that has ended (forked, exited and reaped here).
pid_t EndedProcess()
{
    // The child exits at once. The parent reaps it with waitpid, so the returned pid no longer
    // names a running process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(FileReplacementTest, NewFilesGetTheModeAskedForLessTheUmask)
{
    // umask is set to 022 for the test and the old mask is restored before the checks.
    const mode_t mask = ::umask(022);
    const fs::path open = mFolder / "open.tvk";
    const fs::path secret = mFolder / "secret.ini";
    ASSERT_TRUE(Replace(open, "a"));
    // The third argument is the mode asked for when the file is new.
    ASSERT_TRUE(Platform::ReplaceFileAtomically(secret.string(), {}, 0600));
    ASSERT_EQ(::chmod(secret.c_str(), 0640), 0);
    ASSERT_TRUE(Platform::ReplaceFileAtomically(secret.string(), {}, 0600)) << "an old file's mode wins";
    ::umask(mask);
    struct stat status;
    ASSERT_EQ(::stat(open.c_str(), &status), 0);
    // Under umask 022, the two-argument call creates the file as 0644.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    ASSERT_EQ(::stat(secret.c_str(), &status), 0);
    // The 0640 set by chmod survived a replacement that asked for 0600.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Temporary files that saves killed before their rename left beside "program.tvk".
struct LeftoverCase
{
    const char* name;
    std::string entry; // a file name in the folder
    bool removed;      // by the next save of program.tvk
};

void PrintTo(const LeftoverCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combines the folder fixture with one LeftoverCase per instantiation.
class LeftoverTemporaryFiles : public FileReplacementTest, public ::testing::WithParamInterface<LeftoverCase>
{
};

TEST_P(LeftoverTemporaryFiles, TheNextSaveRemovesOnlyThoseOfEndedProcesses)
{
    const LeftoverCase& c = GetParam();
    const fs::path file = mFolder / "program.tvk";
    {
        // The temporary stream is destroyed at the end of the statement, so the leftover is fully
        // written before the save.
        std::ofstream(mFolder / c.entry) << "half a program";
    }
    ASSERT_TRUE(Replace(file, "whole"));
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{"program.tvk"};
    if (!c.removed)
        expected.push_back(c.entry);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Contents(file), "whole");
}

// Computed during static initialization, so the fork happens once, before any test runs.
const pid_t kEnded = EndedProcess();
const std::string kEndedPid = std::to_string(kEnded);

// Only the first case is removed. The others are kept: this process's own file, the parent's,
// which is still running, another target's, a longer name that merely ends the same, a non-numeric
// counter, and an empty pid.
INSTANTIATE_TEST_SUITE_P(
    FileReplacementTest, LeftoverTemporaryFiles,
    ::testing::Values(
        LeftoverCase{"OfAnEndedProcess", ".program.tvk." + kEndedPid + ".3.tmp", true},
        LeftoverCase{"OfThisProcess", ".program.tvk." + std::to_string(::getpid()) + ".900.tmp", false},
        LeftoverCase{"OfARunningProcess", ".program.tvk." + std::to_string(::getppid()) + ".0.tmp", false},
        LeftoverCase{"OfAnotherFile", ".other.tvk." + kEndedPid + ".0.tmp", false},
        LeftoverCase{"OfAFileWhoseNameEndsTheSame", ".my.program.tvk." + kEndedPid + ".0.tmp", false},
        LeftoverCase{"NotANumberedName", ".program.tvk." + kEndedPid + ".x.tmp", false},
        LeftoverCase{"NoPid", ".program.tvk..0.tmp", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileReplacementTest, LeftoversGoOnRequestWithoutASave)
{
    const fs::path file = mFolder / "settings.ini";
    {
        std::ofstream(mFolder / (".settings.ini." + kEndedPid + ".0.tmp")) << "half";
    }
    // The call returns how many files it removed: one here, and 0 when the folder does not exist.
    EXPECT_EQ(Platform::RemoveAbandonedTemporaryFiles(file.string()), 1);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(Platform::RemoveAbandonedTemporaryFiles((mFolder / "missing" / "x").string()), 0);
}

} // namespace
