// An X server of a test's own (Xvfb, 1280 x 1024, 24 bits), for a test that reads what the screen shows
// or the windows' order: on the display the tests share, a window of any test running beside it may lie
// over the point it reads.
#pragma once

#include "Support/BoundedWait.h"

#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace OrbTest
{

class PrivateXServer
{
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer() { Stop(); }

    // The display's name (":N"), or empty when Xvfb could not be started.
    std::string Start()
    {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0)
            return {};
        ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        const std::string descriptor = std::to_string(ends[1]);
        const char* arguments[] = {"Xvfb",      "-displayfd", descriptor.c_str(),
                                   "-screen",   "0",          "1280x1024x24",
                                   "-nolisten", "tcp",        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&mPid, "Xvfb", &actions, nullptr, const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        std::string number;
        if (spawned == 0)
        {
            // Xvfb writes its display number once it takes connections.
            pollfd readable{ends[0], POLLIN, 0};
            char c = 0;
            while (::poll(&readable, 1, int(kStepWaitMilliseconds)) == 1 && ::read(ends[0], &c, 1) == 1 &&
                   c != '\n')
                number += c;
        }
        else
            mPid = -1;
        ::close(ends[0]);
        return number.empty() ? std::string() : ":" + number;
    }

    // Ends the server and waits for it; nothing when it was not started.
    void Stop()
    {
        if (mPid <= 0)
            return;
        ::kill(mPid, SIGTERM);
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
};

} // namespace OrbTest
