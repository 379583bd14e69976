// The built editor executable as a child process: started with a private home and SDL's offscreen
// video driver, with a pipe on which it reports its first presented frame.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace EditorTest
{

class EditorProcess
{
public:
    // The editor beside the test binaries.
    static std::string ExecutablePath();

    // What is started (default: the editor) and under which SDL video driver (empty: the
    // environment's own, for a real display).
    std::string executable = ExecutablePath();
    std::string videoDriver = "offscreen";
    // Variables set ("NAME=value") or removed ("NAME") in its environment besides the above.
    std::vector<std::string> environmentChanges;
    // Where its standard error goes; empty: the test's own.
    std::string errorFile;

    // Starts it with the arguments; false when it cannot be started. The environment is the test's
    // own (point it at a private home first) plus the offscreen driver and the frame report.
    bool Start(const std::vector<std::string>& arguments, bool reportFirstFrame = true);
    // True once the first frame was reported, false when the process ended or the time ran out.
    bool WaitForFirstFrame(int timeoutMilliseconds);
    // Asks it to end as the desktop session would (SIGTERM) and returns its exit code.
    int Terminate();
    // Waits for it to end by itself: its exit code, or -1000 when it was killed by a signal.
    int Wait();
    pid_t GetPid() const { return mPid; }

    ~EditorProcess();

private:
    pid_t mPid = -1;
    int mFrameReport = -1;
};

} // namespace EditorTest
