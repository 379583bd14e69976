// A copy of the program made by fork (SDL shows its own message boxes in one) keeps the program's quit
// signal handling: the signal ends the copy as it would by default, instead of asking the program to
// quit. (Not among the threaded tests: ThreadSanitizer holds signals back in a forked copy.)
#include "Platform/Window/QuitSignals.h"
#include "Platform/Window/Testing/ScriptedEventSource.h"
#include "Platform/Window/Testing/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace Platform;

TEST(QuitSignals, ACopyOfTheProgramIsEndedByTheSignalAsByDefault)
{
    ManualClock clock;
    ScriptedEventSource source(clock);
    ScriptedMessageBox boxes;
    const QuitSignals signals(source, boxes);
    ASSERT_TRUE(signals.IsWatching());
    const pid_t copy = fork();
    if (copy == 0)
    {
        // Bounded: a copy the signal leaves running ends by the alarm instead.
        alarm(30);
        raise(SIGTERM);
        _exit(0);
    }
    ASSERT_GT(copy, 0);
    int status = 0;
    ASSERT_EQ(waitpid(copy, &status, 0), copy);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

} // namespace
