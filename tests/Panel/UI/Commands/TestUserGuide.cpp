// The user guide goes to the desktop's viewer as one argument, whatever its path holds; a missing
// guide or a viewer that fails is a failure the caller tells the user about.
#include "Panel/UI/Commands/UserGuide.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{

using Orb::OpenDocument;
using Orb::WString;

// A private "xdg-open" first in PATH: it writes each argument on a line of its own and ends with the
// status given.
class FakeViewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() / ("tavik-user-guide-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder / "bin");
        const char* path = std::getenv("PATH");
        mOldPath = path != nullptr ? path : "";
        ::setenv("PATH", ((mFolder / "bin").string() + ":" + mOldPath).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", mOldPath.c_str(), 1);
        std::filesystem::remove_all(mFolder);
    }
    void InstallViewer(int status)
    {
        const std::filesystem::path viewer = mFolder / "bin" / "xdg-open";
        std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (mFolder / "arguments").string() << "'\nexit " << status << "\n";
        std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    }
    std::string Arguments() const
    {
        std::ifstream file(mFolder / "arguments");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::filesystem::path Guide(const std::string& name)
    {
        const std::filesystem::path guide = mFolder / name;
        std::ofstream(guide) << "%PDF-1.4\n";
        return guide;
    }

    std::filesystem::path mFolder;
    std::string mOldPath;
};

TEST_F(FakeViewer, TheGuideIsTheViewersOneArgumentEvenWithBlanksAndShellCharacters)
{
    InstallViewer(0);
    const std::filesystem::path guide = Guide("User Guide; touch x $(id) `id` - v1.0.pdf");
    EXPECT_TRUE(OpenDocument(WString(guide.string().c_str())));
    EXPECT_EQ(Arguments(), guide.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(mFolder / "x"));
}

TEST_F(FakeViewer, AMissingGuideOrAFailingViewerIsAFailure)
{
    InstallViewer(4);
    EXPECT_FALSE(OpenDocument(WString(Guide("guide.pdf").string().c_str())));
    std::filesystem::remove(mFolder / "arguments");
    InstallViewer(0);
    EXPECT_FALSE(OpenDocument(WString((mFolder / "missing.pdf").string().c_str())));
    EXPECT_FALSE(OpenDocument(WString(mFolder.string().c_str()))) << "a folder is no document";
    EXPECT_EQ(Arguments(), "") << "the viewer never ran for these";
    EXPECT_FALSE(OpenDocument(WString()));
}

// The build writes the guide beside the executables, where the editor looks for it: a PDF of a few
// pages, every section of its source in it.
TEST(UserGuideDocument, IsAPdfBesideTheExecutables)
{
    const char* binaries = std::getenv("ORB_TEST_BIN_DIR");
    ASSERT_NE(binaries, nullptr);
    const std::string path = Orb::UserGuidePath(WString(binaries)).ToUTF8().GetData();
    EXPECT_NE(path.find("/Tavik Rededaze Program Editor - User Guide - v1.0.pdf"), std::string::npos);
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string pdf = bytes.str();
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    size_t pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0 ? 1 : 0;
    EXPECT_GE(pages, 2u);
}

} // namespace
