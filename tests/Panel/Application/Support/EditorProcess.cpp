/*
 * Starts a given executable, the editor by default, as a child with posix_spawn and tracks it
 * until it is reaped. Start builds the child's environment from the test's own, leaving out each
 * variable named in environmentChanges and any inherited ORB_FIRST_FRAME_FD, then adds the video
 * driver, the changes that carry a value and, when asked, the first-frame pipe. WaitForFirstFrame
 * reads that pipe; Wait and Terminate reap the child and set mPid back to -1, so the destructor
 * kills and reaps only a child not yet reaped.
 */
#include "Panel/Application/Support/EditorProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace EditorTest
{

std::string EditorProcess::ExecutablePath()
{
    const char* bin = std::getenv("ORB_TEST_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/tavik-editor";
}

bool EditorProcess::Start(const std::vector<std::string>& arguments, bool reportFirstFrame)
{
    int pipeEnds[2] = {-1, -1};
    // Both ends are close-on-exec, so the child gets the write end only through the dup2 below.
    if (reportFirstFrame && pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> environment;
    const auto changed = [this](const std::string& entry)
    {
        // Names are compared with '=' appended, so a change "HOME" or "HOME=/x" matches the entry
        // "HOME=/y" but not "HOMEDIR=/z".
        const std::string name = entry.substr(0, entry.find('=')) + "=";
        for (const std::string& change : environmentChanges)
            if (change.substr(0, change.find('=')) + "=" == name)
                return true;
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text(*entry);
        // An inherited SDL_VIDEODRIVER is dropped only when a driver of our own is set; an
        // inherited frame descriptor is always dropped.
        if ((videoDriver.empty() || text.rfind("SDL_VIDEODRIVER=", 0) != 0) &&
            text.rfind("ORB_FIRST_FRAME_FD=", 0) != 0 && !changed(text))
            environment.push_back(text);
    }
    if (!videoDriver.empty())
        environment.push_back("SDL_VIDEODRIVER=" + videoDriver);
    // A change without '=' only removes its variable, since it was filtered out above and is not
    // added back.
    for (const std::string& change : environmentChanges)
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (reportFirstFrame)
    {
        // The write end reaches the child as descriptor 9, without the close-on-exec mark.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 9);
        environment.push_back("ORB_FIRST_FRAME_FD=9");
    }
    std::vector<std::string> argv = {executable};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers, envPointers;
    for (std::string& text : argv)
        argvPointers.push_back(text.data());
    argvPointers.push_back(nullptr);
    for (std::string& text : environment)
        envPointers.push_back(text.data());
    envPointers.push_back(nullptr);
    const int spawned =
        posix_spawn(&mPid, argvPointers[0], &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (reportFirstFrame)
    {
        // Once the parent's copy of the write end is closed, the read end reports end of file when
        // the child goes away without writing.
        close(pipeEnds[1]);
        mFrameReport = pipeEnds[0];
    }
    if (spawned != 0)
        mPid = -1;
    return spawned == 0;
}

bool EditorProcess::WaitForFirstFrame(int timeoutMilliseconds)
{
    if (mFrameReport < 0)
        return false;
    pollfd entry{mFrameReport, POLLIN, 0};
    char byte = 0;
    // Only the byte '1' counts; end of file makes read return 0, so a child that ended gives
    // false.
    return poll(&entry, 1, timeoutMilliseconds) == 1 && read(mFrameReport, &byte, 1) == 1 && byte == '1';
}

int EditorProcess::Terminate()
{
    if (mPid > 0)
        kill(mPid, SIGTERM);
    return Wait();
}

int EditorProcess::Wait()
{
    // No child to wait for.
    if (mPid <= 0)
        return -1000;
    int status = 0;
    // A wait interrupted by a signal is tried again.
    while (waitpid(mPid, &status, 0) < 0 && errno == EINTR)
    {
    }
    mPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

EditorProcess::~EditorProcess()
{
    if (mPid > 0)
    {
        // SIGKILL and then a reaping Wait, so no zombie outlives the object.
        kill(mPid, SIGKILL);
        Wait();
    }
    if (mFrameReport >= 0)
        close(mFrameReport);
}

} // namespace EditorTest
