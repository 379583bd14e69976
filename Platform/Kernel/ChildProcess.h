// Runs a program as a child process with an argument list (never through a shell, so no argument is
// ever read as a command) and collects what it writes to its standard output. The caller's thread
// keeps working while it waits: the wait callback runs about every interval until the child ends, and
// ends the child when it no longer wants it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform
{

struct ChildProcessResult
{
    // False when the program could not be started (not found, not executable).
    bool started = false;
    // The exit status when the child ended normally; -1 when a signal ended it.
    int32_t exitCode = -1;
    // The wait callback asked to stop waiting: the child was ended and is gone.
    bool stopped = false;
    std::string output;
};

// Answers whether the child is still wanted; false ends it (asked to terminate, killed when it does not
// within a moment) before the run returns.
using ChildWaitCallback = std::function<bool()>;

// program: a name searched in PATH, or a path. arguments: argv[1..], passed byte for byte.
ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   const ChildWaitCallback& whileWaiting = {}, uint32_t waitIntervalMs = 30);

// The full path of a program found in PATH (an executable regular file), or empty.
std::string FindProgramInPath(const std::string& program);

// The processes this process started and that have not been waited for yet, as /proc lists them.
std::vector<int32_t> ListChildProcesses();

} // namespace Platform
