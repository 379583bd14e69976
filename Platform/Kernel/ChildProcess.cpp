#include "Platform/Kernel/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{

namespace
{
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
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return std::string();
}

ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::function<void()>& whileWaiting, uint32_t waitIntervalMs)
{
    ChildProcessResult result;
    const std::string executable = FindProgramInPath(program);
    if (executable.empty())
        return result;

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return result;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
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
        if (ended < 0 && errno != EINTR)
            break;
        if (whileWaiting)
            whileWaiting();
        if (!open)
            poll(nullptr, 0, int(waitIntervalMs));
    }
    close(output[0]);
    return result;
}

} // namespace Platform
