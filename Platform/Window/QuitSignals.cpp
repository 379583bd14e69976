#include "Platform/Window/QuitSignals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform
{

namespace
{
constexpr char kQuitByte = 'q';
constexpr char kStopByte = 's';

// What the signal handler may touch: lock-free atomics only.
std::atomic<int> gWakeEnd{-1};
std::atomic<pid_t> gProgram{0};
std::atomic<bool> gTaken{false};

void OnQuitSignal(int signalNumber)
{
    const int savedError = errno;
    if (getpid() != gProgram.load())
    {
        // A copy of the program made to show a box (SDL does so): the signal ends it as by default.
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
    }
    else if (const int end = gWakeEnd.load(); end >= 0)
    {
        // A full pipe already holds a quit request, so a failed write loses nothing.
        const char byte = kQuitByte;
        [[maybe_unused]] const ssize_t written = write(end, &byte, 1);
    }
    errno = savedError;
}
} // namespace

QuitSignals::QuitSignals(EventSource& source, MessageBoxService& boxes) : mSource(source), mBoxes(boxes)
{
    bool taken = false;
    if (!gTaken.compare_exchange_strong(taken, true))
        return;
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0)
    {
        gTaken = false;
        return;
    }
    mReadEnd = ends[0];
    mWriteEnd = ends[1];
    // The handler must never block.
    fcntl(mWriteEnd, F_SETFL, fcntl(mWriteEnd, F_GETFL) | O_NONBLOCK);
    gProgram = getpid();
    gWakeEnd = mWriteEnd;
    mThread = std::thread([this] { Watch(); });

    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &mFormerTerminate);
    sigaction(SIGINT, &action, &mFormerInterrupt);
    mWatching = true;
}

QuitSignals::~QuitSignals()
{
    if (!mWatching)
        return;
    sigaction(SIGTERM, &mFormerTerminate, nullptr);
    sigaction(SIGINT, &mFormerInterrupt, nullptr);
    gWakeEnd = -1;
    mStopping = true;
    // When the pipe is full the thread has bytes to wake up to, and then sees the stop.
    const char byte = kStopByte;
    while (write(mWriteEnd, &byte, 1) < 0 && errno == EINTR)
    {
    }
    mThread.join();
    close(mReadEnd);
    close(mWriteEnd);
    gTaken = false;
}

void QuitSignals::Watch()
{
    char bytes[64];
    for (;;)
    {
        const ssize_t count = read(mReadEnd, bytes, sizeof(bytes));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0 || mStopping)
            return;
        // Signals that came together make one request.
        if (std::find(bytes, bytes + count, kQuitByte) == bytes + count)
            continue;
        // The request first: the loop sees it as soon as the box that blocked it is gone.
        mSource.Post(MakeWindowMessage(HostMessageKind::QuitRequest, 0));
        mBoxes.EndBoxes();
    }
}

} // namespace Platform
