/*
 * Starts a resolved program with posix_spawn, with its standard input and error on /dev/null and
 * its output on a pipe. It then loops: it polls the pipe for up to the interval and reads what has
 * arrived, otherwise it checks the child with a non-blocking waitpid and asks the callback whether
 * to go on. EndChild sends SIGTERM, sends SIGKILL after the grace period, and then reaps the
 * child.
 */
#include "Platform/Kernel/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{

namespace
{
// True only for a regular file this process may execute, so a directory with the execute bit fails
// the S_ISREG test.
bool IsExecutableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Ends the wait for the child: its status, or -1 for a signal.
int32_t ExitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How long a child asked to end may take before it is killed.
constexpr int kEndGraceMilliseconds = 2000;

// Asks the child to end, as a desktop asks a program, and waits until it is gone; one that is still
// there after the grace period (or whose end cannot be waited for) is killed.
void EndChild(pid_t child)
{
    kill(child, SIGTERM);
    bool ended = false;
    // A pidfd becomes readable once the child has ended, which lets poll wait for that end with a
    // timeout. When the call fails, ended stays false and the child is killed at once.
    const int handle = int(syscall(SYS_pidfd_open, child, 0));
    if (handle >= 0)
    {
        pollfd entry{handle, POLLIN, 0};
        int ready = 0;
        do
            ready = poll(&entry, 1, kEndGraceMilliseconds);
        while (ready < 0 && errno == EINTR);
        close(handle);
        ended = ready > 0;
    }
    if (!ended)
        kill(child, SIGKILL);
    // The child is reaped here whichever signal ended it, so it does not stay behind as a zombie.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}
} // namespace

std::string FindProgramInPath(const std::string& program)
{
    if (program.empty())
        return std::string();
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry means the current folder, as in a shell: "/usr/bin::/bin" is searched as
        // "/usr/bin", "." and "/bin". A trailing colon adds "." last, because the loop still runs
        // when start equals the size.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return std::string();
}

std::vector<int32_t> ListChildProcesses()
{
    std::vector<int32_t> children;
    const pid_t self = getpid();
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        return children;
    while (const dirent* entry = readdir(processes))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Only entries whose whole name is a positive number are processes; names such as "self"
        // or "1a" are skipped.
        if (pid <= 0 || *end != '\0')
            continue;
        // "pid (name) state parent ...": the name may hold blanks and parentheses of its own, so the
        // fields are read after its last parenthesis.
        std::ifstream file(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(file, line);
        const size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream fields(line.substr(nameEnd + 1));
        char state = 0;
        long parent = 0;
        if (fields >> state >> parent && parent == self)
            children.push_back(int32_t(pid));
    }
    closedir(processes);
    return children;
}

ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   const ChildWaitCallback& whileWaiting, uint32_t waitIntervalMs)
{
    ChildProcessResult result;
    const std::string executable = FindProgramInPath(program);
    if (executable.empty())
        return result;

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return result;

    std::vector<char*> argv;
    // argv[0] is the name as the caller gave it, while the resolved path is what gets executed.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The pipe is close-on-exec, so neither end leaks into the child by itself. dup2 onto
    // descriptor 1 gives the child a copy without that flag.
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so that read returns 0 once the child, and anything it
    // passed the descriptor to, have closed theirs.
    close(output[1]);
    if (spawned != 0)
    {
        close(output[0]);
        return result;
    }
    result.started = true;

    bool open = true;
    char buffer[4096];
    while (true)
    {
        if (open)
        {
            pollfd readable{output[0], POLLIN, 0};
            const int ready = poll(&readable, 1, int(waitIntervalMs));
            if (ready > 0)
            {
                const ssize_t count = read(output[0], buffer, sizeof(buffer));
                if (count > 0)
                    result.output.append(buffer, size_t(count));
                else if (count == 0 || (errno != EINTR && errno != EAGAIN))
                    open = false;
                // After a read the loop goes straight back to polling, so the child's state and
                // the callback are checked only when a poll finds nothing to read or the pipe has
                // closed.
                continue;
            }
        }
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
        {
            // What the child wrote just before it ended is still in the pipe.
            ssize_t count;
            while (open && (count = read(output[0], buffer, sizeof(buffer))) > 0)
                result.output.append(buffer, size_t(count));
            result.exitCode = ExitCodeOf(status);
            break;
        }
        // Any other waitpid failure ends the loop with started set and exitCode still -1.
        if (ended < 0 && errno != EINTR)
            break;
        if (whileWaiting && !whileWaiting())
        {
            EndChild(child);
            result.stopped = true;
            break;
        }
        // With the pipe closed there is nothing to poll, so this empty poll only sleeps for the
        // interval between checks.
        if (!open)
            poll(nullptr, 0, int(waitIntervalMs));
    }
    close(output[0]);
    return result;
}

} // namespace Platform
