// The user guide goes to the desktop's viewer as one argument, whatever its path holds; a missing
// guide or a viewer that fails is a failure the caller tells the user about.
#include "Panel/UI/Commands/UserGuide.h"
#include "Panel/UI/Support/StandInViewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{

using Orb::DocumentViewer;
using Orb::WString;

class FakeViewer : public ::testing::Test
{
protected:
    std::filesystem::path Guide(const std::string& name)
    {
        const std::filesystem::path guide = viewer.Folder() / name;
        std::ofstream(guide) << "%PDF-1.4\n";
        return guide;
    }

    OrbTest::StandInViewer viewer;
};

TEST_F(FakeViewer, TheGuideIsTheViewersOneArgumentEvenWithBlanksAndShellCharacters)
{
    viewer.Install(0);
    const std::filesystem::path guide = Guide("User Guide; touch x $(id) `id` - v1.0.pdf");
    DocumentViewer opening;
    ASSERT_TRUE(opening.Start(WString(guide.string().c_str())));
    EXPECT_EQ(opening.Wait(), DocumentViewer::Outcome::Opened);
    EXPECT_EQ(viewer.TakeArguments(), guide.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "x"));
}

// The hand-over is not waited for: it runs on while the viewer does, and how it ended is known after.
TEST_F(FakeViewer, TheViewerIsNotWaitedFor)
{
    for (const int status : {0, 4})
    {
        SCOPED_TRACE(status);
        viewer.Install(status, true);
        DocumentViewer opening;
        ASSERT_TRUE(opening.Start(WString(Guide("guide.pdf").string().c_str())));
        EXPECT_EQ(opening.Poll(), DocumentViewer::Outcome::Running);
        viewer.Release();
        const auto expected = status == 0 ? DocumentViewer::Outcome::Opened : DocumentViewer::Outcome::Failed;
        EXPECT_EQ(opening.Wait(), expected);
        EXPECT_EQ(opening.Poll(), opening.Wait()) << "the outcome stays once known";
    }
}

TEST_F(FakeViewer, AMissingGuideOrAFailingViewerIsAFailure)
{
    viewer.Install(4);
    DocumentViewer opening;
    ASSERT_TRUE(opening.Start(WString(Guide("guide.pdf").string().c_str())));
    EXPECT_EQ(opening.Wait(), DocumentViewer::Outcome::Failed);
    viewer.TakeArguments();
    viewer.Install(0);
    EXPECT_FALSE(opening.Start(WString((viewer.Folder() / "missing.pdf").string().c_str())));
    EXPECT_FALSE(opening.Start(WString(viewer.Folder().string().c_str()))) << "a folder is no document";
    EXPECT_FALSE(opening.Start(WString()));
    EXPECT_EQ(opening.Poll(), DocumentViewer::Outcome::Failed);
    EXPECT_EQ(viewer.TakeArguments(), "") << "the viewer never ran for these";
}

// The build writes the guide beside the executables, where the editor looks for it: a PDF of more
// than one page.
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
