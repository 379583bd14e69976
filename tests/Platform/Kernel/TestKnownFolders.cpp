/*
 * Tests Platform::GetHomeFolder and Platform::GetKnownFolder against HOME, XDG_DATA_HOME,
 * XDG_CONFIG_HOME and user-dirs.dirs files. The fixture saves these variables, points HOME at a
 * fresh temporary tree and unsets the XDG variables, so each test starts from defaults. TearDown
 * restores or unsets each variable as it was and deletes the tree.
 */
#include "Platform/Kernel/KnownFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{

using Platform::KnownFolder;

// Points HOME and the XDG variables at a private temporary tree for the test's duration.
class KnownFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        {
            const char* value = std::getenv(name);
            // An absent variable is saved as nullopt, so TearDown unsets it instead of setting it
            // to an empty string.
            mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        char pattern[] = "/tmp/orb-known-folders-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mRoot = pattern;
        mHome = mRoot + "/home";
        std::filesystem::create_directories(mHome);
        setenv("HOME", mHome.c_str(), 1);
        // With both XDG variables unset, the folders fall back to their HOME-based defaults.
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }

    void TearDown() override
    {
        for (const auto& [name, value] : mSaved)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(mRoot);
    }

    void WriteUserDirectories(const std::string& text)
    {
        std::filesystem::create_directories(mHome + "/.config");
        // Each call overwrites the file, so cases in a loop do not mix.
        std::ofstream(mHome + "/.config/user-dirs.dirs") << text;
    }

    std::string mRoot;
    std::string mHome;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

TEST_F(KnownFolders, ApplicationDataFoldersFollowTheXdgVariables)
{
    EXPECT_EQ(mHome, Platform::GetHomeFolder());
    // With no variables set, CommonApplicationData is ~/.local/share and LocalApplicationData is
    // ~/.config.
    EXPECT_EQ(mHome + "/.local/share", Platform::GetKnownFolder(KnownFolder::CommonApplicationData));
    EXPECT_EQ(mHome + "/.config", Platform::GetKnownFolder(KnownFolder::LocalApplicationData));

    setenv("XDG_DATA_HOME", (mRoot + "/data//").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
    // Trailing slashes are dropped: "<root>/data//" answers "<root>/data".
    EXPECT_EQ(mRoot + "/data", Platform::GetKnownFolder(KnownFolder::CommonApplicationData));
    EXPECT_EQ(mRoot + "/config", Platform::GetKnownFolder(KnownFolder::LocalApplicationData));

    // Relative values are not valid XDG folders and are ignored.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // An empty value is ignored just like a relative one.
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(mHome + "/.local/share", Platform::GetKnownFolder(KnownFolder::CommonApplicationData));
    EXPECT_EQ(mHome + "/.config", Platform::GetKnownFolder(KnownFolder::LocalApplicationData));
}

TEST_F(KnownFolders, DocumentsWithoutUserDirectoriesFallBackToHome)
{
    EXPECT_EQ(mHome, Platform::GetKnownFolder(KnownFolder::Documents));
    std::filesystem::create_directories(mHome + "/Documents");
    EXPECT_EQ(mHome + "/Documents", Platform::GetKnownFolder(KnownFolder::Documents));
}

TEST_F(KnownFolders, DocumentsComeFromTheUserDirectoriesFile)
{
    struct Case
    {
        std::string fileText;
        std::string expected; // "~" stands for the home folder
    };
    // The file format is checked case by case. $HOME is expanded, leading spaces and other keys
    // are skipped, a trailing slash is dropped, escaped quotes are unescaped, and a later line
    // wins. A commented, relative, unterminated or unquoted value falls back to home, and so does
    // $HOMEWORK, which only begins with $HOME.
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "~/Papers"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/srv/shared docs/\"\n",
         "/srv/shared docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Quoted\\\" Files\"\n", "~/My \"Quoted\" Files"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n", "~/Second"},
        {"#XDG_DOCUMENTS_DIR=\"$HOME/Commented\"\n", "~"},
        {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", "~"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Unterminated\n", "~"},
        {"XDG_DOCUMENTS_DIR=$HOME/Unquoted\n", "~"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", "~"},
    };
    for (const auto& testCase : cases)
    {
        WriteUserDirectories(testCase.fileText);
        std::string expected = testCase.expected;
        // "~" expands to the test's home. With no ~/Documents folder created here, the fallback is
        // home itself.
        if (!expected.empty() && expected.front() == '~')
            expected = mHome + expected.substr(1);
        EXPECT_EQ(expected, Platform::GetKnownFolder(KnownFolder::Documents)) << testCase.fileText;
    }
}

TEST_F(KnownFolders, UserDirectoriesFileIsReadFromTheConfigurationFolder)
{
    const std::string configuration = mRoot + "/config";
    std::filesystem::create_directories(configuration);
    std::ofstream(configuration + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/FromXdgConfig\"\n";
    WriteUserDirectories("XDG_DOCUMENTS_DIR=\"$HOME/FromDotConfig\"\n");
    setenv("XDG_CONFIG_HOME", configuration.c_str(), 1);
    // The file under XDG_CONFIG_HOME wins over the one in ~/.config.
    EXPECT_EQ(mHome + "/FromXdgConfig", Platform::GetKnownFolder(KnownFolder::Documents));
}

TEST_F(KnownFolders, RelativeHomeIsIgnored)
{
    setenv("HOME", "not/absolute", 1);
    const std::string home = Platform::GetHomeFolder();
    // The password database answers instead (or nothing, when the user has no entry).
    if (home.empty())
        return;
    EXPECT_EQ('/', home.front());
    // The home that the password database gives is also the base for ~/.config.
    EXPECT_EQ(home + "/.config", Platform::GetKnownFolder(KnownFolder::LocalApplicationData));
}

} // namespace
