// The requests to quit that reach the program as signals: SIGTERM from the desktop session or a
// service manager, SIGINT from the terminal. A thread of its own takes each one: it posts a quit request
// to the event loop and ends the message boxes, which block the loop's thread until they are answered,
// so that the request is seen whatever is open.
#pragma once

#include "Platform/Window/EventSource.h"
#include "Platform/Window/MessageBox.h"

#include <atomic>
#include <csignal>
#include <thread>

namespace Platform
{

class QuitSignals
{
public:
    // Takes the two signals over from whatever handled them before (SDL among others); only one object
    // at a time does: a second one stays idle.
    QuitSignals(EventSource& source, MessageBoxService& boxes);
    // Gives the signals back to their former handling.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool IsWatching() const { return mWatching; }

private:
    void Watch();

    EventSource& mSource;
    MessageBoxService& mBoxes;
    bool mWatching = false;
    std::atomic<bool> mStopping{false};
    int mReadEnd = -1;
    int mWriteEnd = -1;
    struct sigaction mFormerTerminate = {};
    struct sigaction mFormerInterrupt = {};
    std::thread mThread;
};

} // namespace Platform
