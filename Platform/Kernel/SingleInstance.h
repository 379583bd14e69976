// One running copy of a program per user: the first process takes a lock file; once it can take
// requests it listens on a Unix socket beside the lock (mode 0600, and only peers of the same user are
// heard). A later process hands its command line over the socket and ends. A hand-over is a 4-byte
// little-endian length and that many bytes, answered by one byte once it was taken.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace Platform
{

class SingleInstance
{
public:
    // The longest hand-over taken; a longer one is refused unread.
    static constexpr uint32_t MaximumHandOverBytes = 32 * 1024;
    // Milliseconds.
    static constexpr uint32_t DefaultHandOverLimit = 2000;

    // Tries the lock "<folder>/<name>.lock"; an empty folder means the user's runtime folder
    // ($XDG_RUNTIME_DIR, else a private folder of the user under the temporary folder).
    explicit SingleInstance(std::string name, std::string folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock, or when no lock could be made at all (then nothing
    // coordinates, and the program runs as it would alone).
    bool IsFirst() const { return mFirst; }

    // First instance: from now on each hand-over's text is given to the handler, on a thread of its
    // own. False when the socket cannot be made.
    bool Listen(std::function<void(std::string text)> onHandOver);

    // Stops taking hand-overs (one under way is dropped) and removes the socket; the lock stays.
    void StopListening();

    // The time a whole hand-over may take on the listener's side (DefaultHandOverLimit by default); a
    // peer that has not sent everything by then is dropped. Counts for the hand-overs that begin later.
    void SetHandOverLimit(uint32_t milliseconds) { mHandOverLimit = milliseconds; }

    // Later instance: hands the text over, waiting up to the given time for the first instance to
    // listen (it may still be starting). True once the first instance has taken it. When the wait
    // ends because the first instance has gone, this process takes the lock and IsFirst turns true.
    bool HandOver(std::string_view text, uint32_t waitMilliseconds);

    const std::string& GetSocketPath() const { return mSocketPath; }

    // The folder used for an empty folder argument; empty when none can be made safely.
    static std::string DefaultFolder();

private:
    bool TryLock();
    void ListenLoop();
    void Serve(int connection);
    int ConnectOnce() const;

    std::string mLockPath;
    std::string mSocketPath;
    int mLockDescriptor = -1;
    int mListenDescriptor = -1;
    int mStopDescriptor = -1;
    bool mFirst = true;
    std::function<void(std::string)> mOnHandOver;
    std::atomic<uint32_t> mHandOverLimit{DefaultHandOverLimit};
    std::thread mListener;
};

} // namespace Platform
