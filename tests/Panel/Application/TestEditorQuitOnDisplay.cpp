// The editor executable on the real X server (skipped without one), asked to quit by the session
// (SIGTERM) while something holds its main window disabled: the about box, a message box, a file dialog.
// It ends as File > Exit ends it, with exit code 1 and its window's placement saved, whatever is open,
// and leaves no dialog program running. The dialog programs are a stand-in first in PATH that holds its
// box open until it is ended (SDL shows a message box through the same program when its own box cannot
// be drawn), and reports that it runs through a pipe.
#include "Panel/Application/Support/DisplayWatch.h"
#include "Panel/Application/Support/EditorProcess.h"
#include "Panel/Application/Support/EditorTestSupport.h"
#include "Panel/Application/Support/MainWindowSpots.h"
#include "Platform/Window/Profile.h"
#include "Platform/Window/WindowHost.h"
#include "Platform/Window/WindowPlacement.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using EditorTest::DisplayWatch;
using EditorTest::X11Window;
using namespace EditorTest::MainWindowSpots;

namespace
{

// Generous for a loaded machine: only a hang runs into it.
constexpr int kStartMilliseconds = 60000;
// Where the test moves the main window before the dialog opens: only a placement saved at the end
// holds this place.
constexpr int kMovedX = 37, kMovedY = 21;

// A "zenity" first in PATH that writes its process id into a pipe of the test's and then waits, as a
// dialog the user has not answered, for ten minutes (far beyond every wait of the test).
class StandInDialogProgram
{
public:
    explicit StandInDialogProgram(const std::filesystem::path& folder) : mFolder(folder)
    {
        std::filesystem::create_directories(mFolder);
        const std::filesystem::path report = mFolder / "started";
        mkfifo(report.c_str(), 0600);
        // Open before the program runs: its report then never waits for a reader.
        mReport = open(report.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const std::filesystem::path program = mFolder / "zenity";
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$$\" > '" << report.string()
                               << "'\nexec sleep 600\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    ~StandInDialogProgram()
    {
        // One the editor left behind goes with the test.
        if (IsRunning())
            kill(mPid, SIGKILL);
        if (mReport >= 0)
            close(mReport);
    }

    std::string Folder() const { return mFolder.string(); }
    int Report() const { return mReport; }
    // Reads what has been reported: true once the program has said that it runs.
    bool HasStarted()
    {
        char text[32] = {};
        const ssize_t count = read(mReport, text, sizeof(text) - 1);
        if (count > 0)
            mPid = pid_t(std::atoi(text));
        return mPid > 0;
    }
    // Still there and not merely waiting to be reaped.
    bool IsRunning() const
    {
        if (mPid <= 0)
            return false;
        std::ifstream stat("/proc/" + std::to_string(mPid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return false;
        const size_t nameEnd = line.rfind(')');
        return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] != 'Z';
    }

private:
    std::filesystem::path mFolder;
    int mReport = -1;
    pid_t mPid = -1;
};

enum class OpenOverTheMainWindow
{
    AboutBox,
    MessageBox,
    FileDialog,
};

class EditorQuitOnDisplay : public ::testing::TestWithParam<OpenOverTheMainWindow>
{
};

TEST_P(EditorQuitOnDisplay, TheSessionsQuitRequestEndsWhatIsOpenAndTheEditorAsExitDoes)
{
    DisplayWatch watch;
    if (!watch.IsOpen())
        GTEST_SKIP() << "no X display here";
    if (!watch.HasXTest())
        GTEST_SKIP() << "the X server has no XTest extension";
    watch.WatchTopLevelWindows();

    EditorTest::PrivateHome home;
    StandInDialogProgram dialogProgram(home.Root() / "dialogs");
    EditorTest::EditorProcess editor;
    // The display's own video driver (X11), not the offscreen one.
    editor.videoDriver = "";
    const char* path = std::getenv("PATH");
    editor.environmentChanges = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                                 "PATH=" + dialogProgram.Folder() + ":" + (path != nullptr ? path : "")};
    editor.errorFile = (home.Root() / "errors.txt").string();
    ASSERT_TRUE(editor.Start({}));
    watch.WatchProcess(editor.GetPid());
    ASSERT_TRUE(editor.WaitForFirstFrame(kStartMilliseconds)) << "the main window showed no frame";
    const X11Window main =
        watch.WaitForMapped([&](X11Window window) { return watch.IsEditors(window); }, "the main window");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(watch.Move(main, kMovedX, kMovedY, "the main window at its new place"));
    watch.Raise(main);

    watch.AlsoWakeOn(dialogProgram.Report());
    switch (GetParam())
    {
    case OpenOverTheMainWindow::AboutBox:
        watch.Click(kMovedX + kHelpEntryX, kMovedY + kMenuBarMiddle);
        watch.Click(kMovedX + kAboutRowX, kMovedY + kAboutRowY);
        ASSERT_NE(watch.WaitForMapped([&](X11Window window)
                                      { return window != main && watch.IsEditors(window); },
                                      "the about box"),
                  0u);
        break;
    case OpenOverTheMainWindow::MessageBox:
        // No controller is connected: getting a program shows its error box, drawn by SDL over the main
        // window or, where SDL cannot draw it, by the dialog program.
        watch.Click(kMovedX + kGetProgram1X, kMovedY + kGetProgram1Y);
        ASSERT_TRUE(watch.WaitUntil(
            [&]
            {
                return dialogProgram.HasStarted() ||
                       watch.FindMapped([&](X11Window window)
                                        { return watch.TransientFor(window) == main; }) != 0;
            },
            "the message box"));
        break;
    case OpenOverTheMainWindow::FileDialog:
        ASSERT_TRUE(watch.Focus(main, "the main window to take the keyboard focus"));
        watch.PressControlAnd(XK_o);
        ASSERT_TRUE(watch.WaitUntil([&] { return dialogProgram.HasStarted(); }, "the file dialog's program"));
        break;
    }
    watch.AlsoWakeOn(-1);

    ASSERT_EQ(kill(editor.GetPid(), SIGTERM), 0);
    ASSERT_TRUE(watch.WaitForProcessEnd("the editor to end after SIGTERM"));
    EXPECT_EQ(editor.Wait(), 1);
    EXPECT_FALSE(dialogProgram.IsRunning()) << "the dialog program was left running";

    const Platform::Profile profile(Platform::Profile::DefaultPath("Corvane/Tavik Rededaze Program Editor"));
    const auto bytes = profile.ReadBinary("TavikRededazePresetEditorMainWindowClass",
                                          Platform::WindowHost::PlacementValueName);
    ASSERT_TRUE(bytes.has_value()) << "no placement saved in " << profile.GetPath();
    const auto placement = Platform::WindowPlacement::Decode(*bytes);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->normalLeft, kMovedX);
    EXPECT_EQ(placement->normalTop, kMovedY);

    std::stringstream errors;
    errors << std::ifstream(editor.errorFile).rdbuf();
    EXPECT_EQ(errors.str().find("X Error of failed request"), std::string::npos) << errors.str();
}

INSTANTIATE_TEST_SUITE_P(Open, EditorQuitOnDisplay,
                         ::testing::Values(OpenOverTheMainWindow::AboutBox, OpenOverTheMainWindow::MessageBox,
                                           OpenOverTheMainWindow::FileDialog),
                         [](const ::testing::TestParamInfo<OpenOverTheMainWindow>& info)
                         {
                             switch (info.param)
                             {
                             case OpenOverTheMainWindow::AboutBox:
                                 return "AboutBox";
                             case OpenOverTheMainWindow::MessageBox:
                                 return "MessageBox";
                             default:
                                 return "FileDialog";
                             }
                         });

} // namespace
