// The editor executable itself, as the desktop starts it: first frame, second instance, ending.
#include "Panel/Application/Support/EditorProcess.h"
#include "Panel/Application/Support/EditorTestSupport.h"

#include <gtest/gtest.h>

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
