// The editor executable itself, as the desktop starts it: first frame, second instance, ending.
#include "Panel/Application/Support/EditorProcess.h"
#include "Panel/Application/Support/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Generous for a loaded machine: only a hang runs into it.
constexpr int kStartMilliseconds = 60000;
} // namespace

TEST(EditorProcess, RunsAloneAndEndsWithOne)
{
    EditorTest::PrivateHome home;
    EditorTest::EditorProcess first;
    ASSERT_TRUE(first.Start({}));
    ASSERT_TRUE(first.WaitForFirstFrame(kStartMilliseconds)) << "the main window showed no frame";

    // A second start hands its command line over and ends with -1 (255) at once.
    EditorTest::EditorProcess second;
    ASSERT_TRUE(second.Start({"program.tvk"}, false));
    EXPECT_EQ(second.Wait(), 255);

    // The first one is still there and ends normally when the session asks it to.
    EXPECT_EQ(first.Terminate(), 1);
}

// Without a display the editor does not run on unseen (holding the single-instance lock): it ends with
// -1 and the start-up error on standard error, where no box can be shown.
TEST(EditorProcess, WithoutADisplayTheStartFails)
{
    // A display number no server has taken.
    int free = 900;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(free) + "-lock"))
        ++free;
    const struct
    {
        const char* what;
        std::string display;
    } cases[] = {
        {"DISPLAY names no server", "DISPLAY=:" + std::to_string(free)},
        {"no DISPLAY", "DISPLAY"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditorTest::PrivateHome home;
        EditorTest::EditorProcess editor;
        editor.videoDriver = "";
        // The exit code is the editor's own, not the leak checker's.
        editor.environmentChanges = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", c.display,
                                     "ASAN_OPTIONS=detect_leaks=0"};
        editor.errorFile = (home.Root() / "errors.txt").string();
        ASSERT_TRUE(editor.Start({}));
        ASSERT_FALSE(editor.WaitForFirstFrame(kStartMilliseconds)) << "it showed a frame no one can see";
        EXPECT_EQ(editor.Wait(), 255);
        std::stringstream errors;
        errors << std::ifstream(editor.errorFile).rdbuf();
        const char startupError[] = "The application encountered problems during startup and will now close.";
        EXPECT_NE(errors.str().find(startupError), std::string::npos) << errors.str();
    }
}
