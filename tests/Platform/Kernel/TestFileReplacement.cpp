#include "Platform/Kernel/FileReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orb-replace-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { fs::remove_all(mFolder); }

    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Replace(const fs::path& path, const std::string& text)
    {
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
    ASSERT_TRUE(Replace(file, ""));
    EXPECT_EQ(Contents(file), "");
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
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(FileReplacementTest, AFailedReplacementLeavesTheOldFileAndNoTemporaryFile)
{
    const fs::path file = mFolder / "kept.tvk";
    ASSERT_TRUE(Replace(file, "old"));
    // A folder in the target's place cannot be renamed over.
    const fs::path folderInTheWay = mFolder / "folder";
    fs::create_directory(folderInTheWay);
    EXPECT_FALSE(Replace(folderInTheWay, "new"));
    EXPECT_FALSE(Replace(mFolder / "missing" / "file.tvk", "new"));
    EXPECT_FALSE(Replace(mFolder.string() + "/", "new"));
    EXPECT_EQ(Contents(file), "old");
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "kept.tvk"}));
}

} // namespace
