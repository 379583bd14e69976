// A box ended from another thread while it is shown: SDL shows it in a process of its own and waits
// for that process, as the stand-in below does, so ending it means ending the process. The box then
// answers as Escape does, is not shown again without its owner, and no later box is shown.
#include "Platform/Kernel/ChildProcess.h"
#include "Platform/Window/Sdl/SdlMessageBox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{

using namespace Platform;

// Generous for a loaded machine: only a hang runs into it.
constexpr std::chrono::seconds kShownWithin{30};

SDL_Window* const kOwner = reinterpret_cast<SDL_Window*>(0x1000);

TEST(SdlMessageBoxEnding, TheShownBoxsProcessIsEndedAndEveryLaterBoxAnswersAsEscape)
{
    std::promise<void> shown;
    int shows = 0;
    int boxStatus = 0;
    SdlMessageBox box(
        SdlMessageBox::Calls{[](uint32_t) { return kOwner; },
                             [&](const SDL_MessageBoxData&, int& chosen)
                             {
                                 ++shows;
                                 // The box's process would stay for half a minute, the
                                 // bound of the test.
                                 char sleep[] = "sleep", seconds[] = "30";
                                 char* argv[] = {sleep, seconds, nullptr};
                                 pid_t child = 0;
                                 if (posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ) != 0)
                                     return -1;
                                 shown.set_value();
                                 while (waitpid(child, &boxStatus, 0) < 0 && errno == EINTR)
                                 {
                                 }
                                 chosen = MessageBoxResult::Yes;
                                 return WIFEXITED(boxStatus) ? 0 : -1;
                             }});
    std::future<void> boxShown = shown.get_future();
    std::thread ender(
        [&]
        {
            if (boxShown.wait_for(kShownWithin) != std::future_status::ready)
                ADD_FAILURE() << "the box was not shown within " << kShownWithin.count() << " s";
            box.EndBoxes();
        });
    const int32_t answer =
        box.Show({7, "Replace the program?", "Open Program", MessageBoxStyle::YesNoCancel});
    ender.join();

    EXPECT_EQ(answer, MessageBoxResult::Cancel);
    EXPECT_EQ(shows, 1) << "an ended box is not shown again without its owner";
    ASSERT_TRUE(WIFSIGNALED(boxStatus));
    EXPECT_EQ(WTERMSIG(boxStatus), SIGKILL);
    EXPECT_TRUE(ListChildProcesses().empty());

    EXPECT_EQ(box.Show({7, "Send the program?", "Send", MessageBoxStyle::YesNo}), MessageBoxResult::No);
    EXPECT_EQ(shows, 1);
}

} // namespace
