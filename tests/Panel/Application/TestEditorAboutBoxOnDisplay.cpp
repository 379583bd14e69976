// The editor executable on the real X server (the display the tests run with; skipped without one),
// driven as a person would through the XTest extension: the about box opened from the Help menu, closed
// with Escape, then a click on the main window, over and over; the editor runs on and writes no failed
// X request. (SDL's wake-up reaching the closed box also needs an event pushed from another thread at
// that moment, which nothing here makes: that race is tried in tests/Platform/Window/TestSdlX11Errors.)
#include "Panel/Application/Support/DisplayWatch.h"
#include "Panel/Application/Support/EditorProcess.h"
#include "Panel/Application/Support/EditorTestSupport.h"
#include "Panel/Application/Support/MainWindowSpots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using EditorTest::DisplayWatch;
using EditorTest::X11Window;
using namespace EditorTest::MainWindowSpots;

namespace
{

// Generous for a loaded machine: only a hang runs into it.
constexpr int kStartMilliseconds = 60000;
constexpr int kRounds = 15;
} // namespace

TEST(EditorProcessOnDisplay, AboutBoxClosedWithEscapeThenAClickOnTheMainWindowLeavesTheEditorRunning)
{
    DisplayWatch watch;
    if (!watch.IsOpen())
        GTEST_SKIP() << "no X display here";
    if (!watch.HasXTest())
        GTEST_SKIP() << "the X server has no XTest extension";
    watch.WatchTopLevelWindows();

    EditorTest::PrivateHome home;
    EditorTest::EditorProcess editor;
    // The display's own video driver (X11), not the offscreen one.
    editor.videoDriver = "";
    editor.environmentChanges = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"};
    editor.errorFile = (home.Root() / "errors.txt").string();
    ASSERT_TRUE(editor.Start({}));
    watch.WatchProcess(editor.GetPid());
    ASSERT_TRUE(editor.WaitForFirstFrame(kStartMilliseconds)) << "the main window showed no frame";
    const X11Window main =
        watch.WaitForMapped([&](X11Window window) { return watch.IsEditors(window); }, "the main window");
    ASSERT_NE(main, 0u);

    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        int mainX = 0, mainY = 0;
        watch.Origin(main, mainX, mainY);
        watch.Raise(main);
        watch.Click(mainX + kHelpEntryX, mainY + kMenuBarMiddle);
        watch.Click(mainX + kAboutRowX, mainY + kAboutRowY);
        const X11Window about = watch.WaitForMapped(
            [&](X11Window window) { return window != main && watch.IsEditors(window); }, "the about box");
        ASSERT_NE(about, 0u);

        int aboutX = 0, aboutY = 0, width = 0, height = 0;
        watch.Origin(about, aboutX, aboutY);
        watch.Size(about, width, height);
        watch.MovePointer(aboutX + width / 2, aboutY + height / 2);
        ASSERT_TRUE(watch.WaitForFocus(about, "the about box to take the keyboard focus"));
        watch.PressEscape();
        ASSERT_TRUE(watch.WaitForDestroyed(about, "the about box to close"));

        watch.Click(mainX + kBodyX, mainY + kBodyY);
    }

    // Still running, it ends normally when the session asks it to, with no failed X request written.
    EXPECT_FALSE(watch.ProcessEnded()) << "the editor ended after the last click";
    EXPECT_EQ(editor.Terminate(), 1);
    std::stringstream errors;
    errors << std::ifstream(editor.errorFile).rdbuf();
    EXPECT_EQ(errors.str().find("X Error of failed request"), std::string::npos) << errors.str();
}
