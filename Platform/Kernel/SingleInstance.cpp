/*
 * Keeps one process per user and name in charge. The constructor takes a non-blocking exclusive
 * flock on a lock file in a private folder. The holder then binds a Unix socket beside that file
 * and serves connections on a thread of its own, and any other process connects there to send its
 * text. Every exchange goes through TransferAll under a single deadline, so a silent peer holds
 * neither side for long. StopListening wakes the listener through an eventfd and joins it before
 * the socket goes; the lock descriptor closes only in the destructor.
 */
#include "Platform/Kernel/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform
{

namespace
{
// Between two attempts to reach a first instance that is still starting.
constexpr int kRetryMilliseconds = 50;

using Clock = std::chrono::steady_clock;

// Uses lstat, so a symbolic link fails S_ISDIR; the folder must be owned by the caller with no
// group or other bits, so mode 0700 passes and 0755 does not.
bool IsPrivateFolderOfUser(const std::string& folder)
{
    struct stat info
    {
    };
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// Reads or writes exactly count bytes before the deadline; false on an error, the end of the stream,
// the deadline, or once the stop descriptor (when not -1) is signalled.
template <class Transfer>
bool TransferAll(int descriptor, uint8_t* bytes, size_t count, Transfer transfer, Clock::time_point deadline,
                 int stop = -1)
{
    while (count > 0)
    {
        // The time left is measured again each round, so retries and partial transfers all count
        // against the one deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        // A negative descriptor is skipped by poll.
        pollfd entries[2] = {{descriptor, short(transfer.events), 0}, {stop, POLLIN, 0}};
        const int ready = poll(entries, 2, int(std::min<int64_t>(left, INT32_MAX)));
        if (ready < 0 && errno == EINTR)
            continue;
        // Any event on the stop descriptor, readable or an error, ends the transfer.
        if (ready < 0 || entries[1].revents != 0)
            return false;
        if (ready == 0)
            continue;
        // A partial transfer moves the cursor on; zero from recv means the peer closed.
        const ssize_t done = transfer(descriptor, bytes, count);
        if (done <= 0)
        {
            // EAGAIN after a ready poll is retried rather than taken as a failure.
            if (done < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return false;
        }
        bytes += done;
        count -= size_t(done);
    }
    return true;
}

struct Receive
{
    int events = POLLIN;
    ssize_t operator()(int d, uint8_t* b, size_t n) const { return recv(d, b, n, 0); }
};
struct Send
{
    int events = POLLOUT;
    // MSG_NOSIGNAL makes a closed peer give EPIPE instead of raising SIGPIPE in the process.
    ssize_t operator()(int d, uint8_t* b, size_t n) const { return send(d, b, n, MSG_NOSIGNAL); }
};
} // namespace

std::string SingleInstance::DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute path is taken; a relative one falls through to the temporary folder.
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolderOfUser(runtime))
        return runtime;
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
                         "/tavik-" + std::to_string(getuid());
    // The result is ignored: an existing folder is fine, and the check below decides either way.
    mkdir(folder.c_str(), 0700);
    // A folder another user made in our place is not used.
    return IsPrivateFolderOfUser(folder) ? folder : std::string();
}

SingleInstance::SingleInstance(std::string name, std::string folder)
{
    if (folder.empty())
        folder = DefaultFolder();
    // Without a folder every path stays empty and mFirst keeps its default true.
    if (folder.empty())
        return;
    mLockPath = folder + "/" + name + ".lock";
    mSocketPath = folder + "/" + name + ".sock";
    // O_CLOEXEC keeps programs run by exec from inheriting the descriptor, and with it the flock.
    mLockDescriptor = open(mLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (mLockDescriptor < 0)
        return;
    mFirst = TryLock();
}

SingleInstance::~SingleInstance()
{
    // The listener thread reads members, so it is joined before the lock descriptor closes.
    StopListening();
    if (mLockDescriptor >= 0)
        close(mLockDescriptor);
}

void SingleInstance::StopListening()
{
    if (mListener.joinable())
    {
        const uint64_t one = 1;
        // Writing 1 makes the eventfd readable, which wakes the poll in ListenLoop or in a
        // TransferAll under Serve.
        [[maybe_unused]] ssize_t written = write(mStopDescriptor, &one, sizeof one);
        mListener.join();
    }
    if (mListenDescriptor >= 0)
    {
        close(mListenDescriptor);
        unlink(mSocketPath.c_str());
        mListenDescriptor = -1;
    }
    if (mStopDescriptor >= 0)
    {
        close(mStopDescriptor);
        mStopDescriptor = -1;
    }
    // Cleared after the join, so whatever the handler captured is released here.
    mOnHandOver = nullptr;
}

bool SingleInstance::TryLock()
{
    // LOCK_NB fails at once on a held lock instead of blocking; the lock lasts while the
    // descriptor stays open.
    return flock(mLockDescriptor, LOCK_EX | LOCK_NB) == 0;
}

bool SingleInstance::Listen(std::function<void(std::string)> onHandOver)
{
    // Only the lock holder listens, and only once until StopListening.
    if (mLockDescriptor < 0 || !mFirst || mListenDescriptor >= 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, so a path exactly its size is refused.
    if (mSocketPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, mSocketPath.c_str(), mSocketPath.size() + 1);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    // Holding the lock, any socket found here is left over from an ended process.
    unlink(mSocketPath.c_str());
    // With umask 077 the socket file appears without group or other access, before chmod runs.
    const mode_t previous = umask(077);
    const bool bound = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound || chmod(mSocketPath.c_str(), 0600) != 0 || listen(descriptor, 4) != 0)
    {
        close(descriptor);
        return false;
    }
    mStopDescriptor = eventfd(0, EFD_CLOEXEC);
    if (mStopDescriptor < 0)
    {
        close(descriptor);
        unlink(mSocketPath.c_str());
        return false;
    }
    mListenDescriptor = descriptor;
    mOnHandOver = std::move(onHandOver);
    // The thread starts last, after every member it reads has been set.
    mListener = std::thread([this] { ListenLoop(); });
    return true;
}

void SingleInstance::ListenLoop()
{
    for (;;)
    {
        pollfd entries[2] = {{mListenDescriptor, POLLIN, 0}, {mStopDescriptor, POLLIN, 0}};
        // Waits with no time limit; only the stop eventfd or a poll error ends the loop.
        if (poll(entries, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (entries[1].revents != 0)
            return;
        const int connection = accept4(mListenDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Connections are served one at a time on this thread, so a hand-over waits for any before
        // it.
        Serve(connection);
        close(connection);
    }
}

void SingleInstance::Serve(int connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the connecting process's uid; connections of other users are closed
    // unread.
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid())
        return;
    // The whole hand-over is done by then or dropped, so that no peer can hold the listener (one that
    // sends a byte now and then included); a stop request ends it at once.
    const std::chrono::milliseconds limit(mHandOverLimit.load());
    const Clock::time_point deadline = Clock::now() + limit;
    uint8_t header[4];
    if (!TransferAll(connection, header, sizeof header, Receive(), deadline, mStopDescriptor))
        return;
    // Little-endian: header {16, 0, 0, 0} gives 16 and {0, 1, 0, 0} gives 256.
    const uint32_t length = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 |
                            uint32_t(header[3]) << 24;
    // Checked before allocating, so a peer cannot make the listener reserve more than
    // MaximumHandOverBytes.
    if (length > MaximumHandOverBytes)
        return;
    std::string text(length, '\0');
    if (!TransferAll(connection, reinterpret_cast<uint8_t*>(text.data()), length, Receive(), deadline,
                     mStopDescriptor))
        return;
    if (mOnHandOver)
        mOnHandOver(std::move(text));
    // The text is taken: the answer says so even when the handler took the rest of the time.
    uint8_t taken = 1;
    // A fresh deadline, since the handler may have used up the first one.
    TransferAll(connection, &taken, 1, Send(), Clock::now() + limit, mStopDescriptor);
}

int SingleInstance::ConnectOnce() const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An empty path means the constructor found no folder.
    if (mSocketPath.empty() || mSocketPath.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, mSocketPath.c_str(), mSocketPath.size() + 1);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

bool SingleInstance::HandOver(std::string_view text, uint32_t waitMilliseconds)
{
    // The size check keeps the length within what Serve accepts.
    if (mFirst || text.size() > MaximumHandOverBytes)
        return false;
    // This deadline bounds only the retries to connect, not the exchange itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;)
    {
        const int descriptor = ConnectOnce();
        if (descriptor >= 0)
        {
            const uint32_t length = uint32_t(text.size());
            uint8_t header[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                                 uint8_t(length >> 24)};
            // TransferAll needs a writable pointer, so the text is copied.
            std::string payload(text);
            uint8_t taken = 0;
            // The listener may finish one other peer's hand-over first.
            const Clock::time_point exchangeEnd =
                Clock::now() + std::chrono::milliseconds(2 * DefaultHandOverLimit);
            // True only when the header, the payload and the answer byte all pass and that byte is
            // 1.
            const bool done = TransferAll(descriptor, header, 4, Send(), exchangeEnd) &&
                              TransferAll(descriptor, reinterpret_cast<uint8_t*>(payload.data()),
                                          payload.size(), Send(), exchangeEnd) &&
                              TransferAll(descriptor, &taken, 1, Receive(), exchangeEnd) && taken == 1;
            close(descriptor);
            return done;
        }
        // A refused connect while the lock is now free means the first instance has ended.
        if (TryLock())
        {
            mFirst = true;
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // poll with no descriptors just sleeps for kRetryMilliseconds, 50.
        poll(nullptr, 0, kRetryMilliseconds);
    }
}

} // namespace Platform
