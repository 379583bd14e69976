// Child processes: arguments reach the program byte for byte and never through a shell, output is
// collected, exit codes come back, missing programs are told apart, the caller's callback runs while
// the child is still running, and a child the callback no longer wants is ended before the run returns.
#include "Platform/Kernel/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Platform::ChildProcessResult;
using Platform::RunChildProcess;

TEST(ChildProcess, ArgumentsArriveUnchangedAndNothingIsRunByAShell)
{
    const std::filesystem::path witness =
        std::filesystem::temp_directory_path() / ("orb-child-witness-" + std::to_string(getpid()));
    std::filesystem::remove(witness);
    const std::vector<std::string> arguments = {
        "with space", "\"double\" and 'single' quotes",    "Kl\xc3\xa4nge \xe2\x99\xab",  "-rf",
        "--help",     "$(touch " + witness.string() + ")", "; touch " + witness.string(), "*",
        "",
    };
    std::vector<std::string> printfArguments = {"%s\\n"};
    printfArguments.insert(printfArguments.end(), arguments.begin(), arguments.end());
    const ChildProcessResult result = RunChildProcess("printf", printfArguments);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    std::string expected;
    for (const std::string& argument : arguments)
        expected += argument + "\n";
    EXPECT_EQ(result.output, expected);
    EXPECT_FALSE(std::filesystem::exists(witness));
}

TEST(ChildProcess, ExitCodesAndMissingPrograms)
{
    EXPECT_EQ(RunChildProcess("true", {}).exitCode, 0);
    EXPECT_EQ(RunChildProcess("false", {}).exitCode, 1);
    const ChildProcessResult missing = RunChildProcess("orb-no-such-program-here", {});
    EXPECT_FALSE(missing.started);
    EXPECT_TRUE(Platform::FindProgramInPath("orb-no-such-program-here").empty());
    EXPECT_FALSE(Platform::FindProgramInPath("sh").empty());
}

TEST(ChildProcess, TheCallbackRunsWhileTheChildWaits)
{
    // The child ends only once the callback has made the file it waits for (bounded by its own count).
    const std::filesystem::path gate =
        std::filesystem::temp_directory_path() / ("orb-child-gate-" + std::to_string(getpid()));
    std::filesystem::remove(gate);
    const std::string script = "i=0; while [ ! -e \"$1\" ] && [ $i -lt 2000000 ]; do i=$((i+1)); done; "
                               "[ -e \"$1\" ] && echo opened";
    int calls = 0;
    const ChildProcessResult result = RunChildProcess(
        "sh", {"-c", script, "sh", gate.string()},
        [&]
        {
            if (calls++ == 0)
                std::fclose(std::fopen(gate.c_str(), "w"));
            return true;
        },
        1);
    std::filesystem::remove(gate);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "opened\n");
}

// Each child would run for half a minute (the bound of the test): only being ended makes it stop early.
TEST(ChildProcess, AChildNoLongerWantedIsEndedAndGoneBeforeTheRunReturns)
{
    const struct
    {
        const char* what;
        const char* script;
    } cases[] = {
        {"it ends when asked", "exec sleep 30"},
        {"it ignores the request and is killed", "trap '' TERM; exec sleep 30"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> childrenWhileWaiting;
        const ChildProcessResult result = RunChildProcess("sh", {"-c", c.script},
                                                          [&]
                                                          {
                                                              childrenWhileWaiting =
                                                                  Platform::ListChildProcesses();
                                                              return false;
                                                          });
        ASSERT_TRUE(result.started);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.exitCode, -1);
        ASSERT_EQ(childrenWhileWaiting.size(), 1u);
        // Waited for, not left as a zombie: the process is gone altogether.
        EXPECT_EQ(kill(childrenWhileWaiting[0], 0), -1);
        EXPECT_EQ(errno, ESRCH);
        EXPECT_TRUE(Platform::ListChildProcesses().empty());
    }
}

} // namespace
