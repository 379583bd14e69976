/*
 * Tests two pieces of window persistence. The first is the byte form of a window placement, which
 * is eleven little-endian 32-bit fields that begin with the total length, 44. The second is
 * Profile, which keeps binary values as hex text under named sections of a file. Each ProfileTest
 * works in its own temporary folder, which is emptied before and after the test. The Profile tests
 * write a file, then read it back with a new Profile or as raw bytes. They check which lines a
 * save keeps or changes, when the file is not rewritten at all, and which files Profile refuses to
 * touch.
 */
#include "Platform/Window/Profile.h"
#include "Platform/Window/WindowPlacement.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Platform;

namespace
{

TEST(WindowPlacementTest, EncodesElevenLittleEndianFieldsAndReadsThemBack)
{
    WindowPlacement p;
    p.flags = 2;
    p.showCommand = 3;
    p.minimizedPosition = {-1, -1};
    p.maximizedPosition = {-8, -8};
    p.normalLeft = 0x01020304;
    p.normalTop = 20;
    p.normalRight = 1220;
    p.normalBottom = -5;
    const auto bytes = p.Encode();
    // Byte 0 holds the length 44, which is 11 fields of 4 bytes. Byte 4 holds flags 2 and byte 8
    // holds showCommand 3. Byte 12 holds minimizedPosition's x of -1, which in two's complement is
    // FF FF FF FF.
    const uint8_t expectedStart[] = {44, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(std::begin(expectedStart), std::end(expectedStart), bytes.begin()));
    const uint8_t expectedLeft[] = {4, 3, 2, 1};
    // Offset 28 is field 7 (length, flags, showCommand, two minimized and two maximized
    // coordinates come first), so it holds normalLeft: 0x01020304 stored low byte first gives 4,
    // 3, 2, 1.
    EXPECT_TRUE(std::equal(std::begin(expectedLeft), std::end(expectedLeft), bytes.begin() + 28));
    // Offset 40 is the eleventh field, normalBottom; the low byte of -5 is 0xFB.
    EXPECT_EQ(bytes[40], 0xFB);
    EXPECT_EQ(WindowPlacement::Decode(bytes), p);
}

// Decode accepts only exactly 44 bytes whose first field also says 44: 43 bytes, 45 bytes, or a
// length field of 40 all read as no placement.
TEST(WindowPlacementTest, RejectsValuesOfAnotherSizeOrLength)
{
    auto bytes = WindowPlacement{}.Encode();
    EXPECT_FALSE(WindowPlacement::Decode(std::span(bytes).first(43)).has_value());
    std::vector<uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    EXPECT_FALSE(WindowPlacement::Decode(longer).has_value());
    bytes[0] = 40;
    EXPECT_FALSE(WindowPlacement::Decode(bytes).has_value());
}

class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep concurrent runs and different tests apart;
        // removing the folder first clears what an interrupted run left.
        mFolder = std::filesystem::temp_directory_path() /
                  ("orb-profile-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    // The profile sits one folder down, and that folder does not exist until a test makes it, so
    // the first test's writes succeed only if Profile creates missing folders itself.
    std::string Path() const { return (mFolder / "sub" / "Profile.ini").string(); }
    void Write(const std::string& contents) const
    {
        std::filesystem::create_directories(mFolder / "sub");
        std::ofstream(Path(), std::ios::binary) << contents;
    }
    std::string Contents() const
    {
        std::ifstream in(Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path mFolder;
};

TEST_F(ProfileTest, ValuesSurviveInTheFileNextToOthers)
{
    const uint8_t placement[] = {1, 2, 0xAB, 0xFF};
    const uint8_t other[] = {9};
    {
        // The writing Profile is destroyed before the read, so the values seen by the second
        // instance can only have come from the file.
        Profile profile(Path());
        EXPECT_TRUE(profile.WriteBinary("MainClass", "WP", placement));
        EXPECT_TRUE(profile.WriteBinary("Other", "X", other));
    }
    Profile again(Path());
    EXPECT_EQ(again.ReadBinary("MainClass", "WP"),
              std::vector<uint8_t>(std::begin(placement), std::end(placement)));
    EXPECT_EQ(again.ReadBinary("Other", "X"), std::vector<uint8_t>{9});
    EXPECT_FALSE(again.ReadBinary("MainClass", "Missing").has_value());
    EXPECT_FALSE(again.ReadBinary("Missing", "WP").has_value());
}

TEST_F(ProfileTest, MalformedValuesAndMissingFilesReadAsAbsent)
{
    Profile missing(Path());
    EXPECT_FALSE(missing.ReadBinary("S", "WP").has_value());
    std::filesystem::create_directories(mFolder / "sub");
    // "odd" has an odd number of hex digits and "bad" has no hex digits; lines with an empty key
    // or no '=' are also present but must not stop later sections from being read.
    std::ofstream(Path()) << "[S]\nodd=ABC\nbad=ZZ\n=00\nno equals\n[S2]\nok=0a\n";
    Profile profile(Path());
    EXPECT_FALSE(profile.ReadBinary("S", "odd").has_value());
    EXPECT_FALSE(profile.ReadBinary("S", "bad").has_value());
    EXPECT_EQ(profile.ReadBinary("S2", "ok"), std::vector<uint8_t>{10});
}

// A save changes its own line and nothing else: other sections, lines of any other form (even bytes that
// are no text) and line ends stay as they were.
TEST_F(ProfileTest, ASaveKeepsEveryLineItDoesNotChange)
{
    const std::string kept = "garbage \x01\xff\n; a comment\n";
    // The expected text shows the rules: WP is replaced in place, New goes after the last
    // non-blank line of its section, a new section is appended at the end with "\n" endings, and
    // the "\r\n" lines of Other stay as they were.
    Write(kept + "[Main]\nWP=00\nno equals\n\n[Other]\r\nX=09\r\n=00\n");
    Profile profile(Path());
    const uint8_t placement[] = {1, 2};
    const uint8_t added[] = {3};
    EXPECT_TRUE(profile.WriteBinary("Main", "WP", placement));
    EXPECT_TRUE(profile.WriteBinary("Main", "New", added));
    EXPECT_TRUE(profile.WriteBinary("Added", "Y", added));
    EXPECT_EQ(Contents(),
              kept + "[Main]\nWP=0102\nno equals\nNew=03\n\n[Other]\r\nX=09\r\n=00\n[Added]\nY=03\n");
    EXPECT_EQ(profile.ReadBinary("Other", "X"), std::vector<uint8_t>{9});
    EXPECT_EQ(profile.ReadBinary("Main", "WP"),
              std::vector<uint8_t>(std::begin(placement), std::end(placement)));
}

// Writing the value the file already holds leaves the file as it is (the window's placement is put back
// at every start); another value replaces it.
TEST_F(ProfileTest, AValueWrittenAgainUnchangedLeavesTheFileAlone)
{
    Write("[Main]\nWP=0102\n");
    const auto inode = [&]
    {
        struct stat status
        {
        };
        // A failed stat yields 0, which the assertion before the first write uses to make sure the
        // file exists.
        return ::stat(Path().c_str(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    ASSERT_NE(before, ino_t(0));
    Profile profile(Path());
    const uint8_t same[] = {1, 2};
    EXPECT_TRUE(profile.WriteBinary("Main", "WP", same));
    EXPECT_EQ(inode(), before) << "the file was written again";
    const uint8_t other[] = {1, 3};
    EXPECT_TRUE(profile.WriteBinary("Main", "WP", other));
    // A changed value leaves a file with a new inode, so the save puts a new file in place rather
    // than writing into the old one.
    EXPECT_NE(inode(), before);
    EXPECT_EQ(Contents(), "[Main]\nWP=0103\n");
}

// What it cannot read it does not take values from, and it does not write over it.
TEST_F(ProfileTest, AFileItCannotReadIsNeitherReadNorRewritten)
{
    const struct
    {
        const char* what;
        bool folder;
    } cases[] = {{"a folder", true}, {"a file larger than a profile can be", false}};
    const uint8_t value[] = {7};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(mFolder);
        if (c.folder)
        {
            // A directory at the profile's path can be neither read as a profile nor written over.
            std::filesystem::create_directories(Path());
        }
        else
        {
            Write("[S]\nWP=01\n");
            // Growing the file pads it with zero bytes to one past the limit; afterwards its size
            // and its first ten bytes must be unchanged.
            std::filesystem::resize_file(Path(), Profile::MaximumFileSize + 1);
        }
        Profile profile(Path());
        EXPECT_FALSE(profile.ReadBinary("S", "WP").has_value());
        EXPECT_FALSE(profile.WriteBinary("S", "WP", value));
        if (c.folder)
        {
            EXPECT_TRUE(std::filesystem::is_directory(Path()));
        }
        else
        {
            EXPECT_EQ(std::filesystem::file_size(Path()), Profile::MaximumFileSize + 1);
            EXPECT_EQ(Contents().substr(0, 10), "[S]\nWP=01\n");
        }
    }
}

TEST_F(ProfileTest, DefaultPathIsInTheUsersConfigurationFolder)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", mFolder.c_str(), 1);
    // With XDG_CONFIG_HOME set, the default path is that folder, then the name given, then
    // Profile.ini.
    EXPECT_EQ(Profile::DefaultPath("Editor"), (mFolder / "Editor" / "Profile.ini").string());
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
