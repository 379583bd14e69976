#include "Platform/Kernel/SingleInstance.h"

#include "Support/BoundedWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <linux/sockios.h>
#include <mutex>
#include <poll.h>
#include <csignal>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

class Folder
{
public:
    Folder()
    {
        std::string pattern = "/tmp/single-instance-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "no temporary folder";
        mPath = pattern;
    }
    ~Folder() { std::filesystem::remove_all(mPath); }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// What the listener received, with a bounded wait for it.
class Received
{
public:
    void Add(std::string text)
    {
        std::lock_guard lock(mLock);
        mTexts.push_back(std::move(text));
        mChanged.notify_all();
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock lock(mLock);
        return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mTexts.size() >= count; });
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard lock(mLock);
        return mTexts;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mTexts;
};

// A raw client that sends the header and the bytes as given and reports whether the one-byte answer
// came.
bool SendRaw(const std::string& socketPath, uint32_t declaredLength, const std::string& bytes)
{
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        close(descriptor);
        return false;
    }
    const uint8_t header[4] = {uint8_t(declaredLength), uint8_t(declaredLength >> 8),
                               uint8_t(declaredLength >> 16), uint8_t(declaredLength >> 24)};
    send(descriptor, header, 4, MSG_NOSIGNAL);
    send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    shutdown(descriptor, SHUT_WR);
    uint8_t answer = 0;
    const bool answered = recv(descriptor, &answer, 1, 0) == 1;
    close(descriptor);
    return answered;
}

// The 4-byte length that begins a hand-over.
std::string Header(uint32_t length)
{
    return {char(length), char(length >> 8), char(length >> 16), char(length >> 24)};
}

// A peer connected to the listener that sends what the test says, when it says.
class Peer
{
public:
    explicit Peer(const std::string& socketPath) : mDescriptor(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        if (connect(mDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ADD_FAILURE() << "no connection to " << socketPath;
    }
    ~Peer() { Close(); }
    // False once the listener has dropped the connection.
    bool Send(const std::string& bytes)
    {
        return send(mDescriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // The listener has read everything sent so far, or dropped the connection.
    bool Drained() const
    {
        int queued = 0;
        return ioctl(mDescriptor, SIOCOUTQ, &queued) == 0 && queued == 0;
    }
    void Close()
    {
        if (mDescriptor >= 0)
            close(mDescriptor);
        mDescriptor = -1;
    }

private:
    int mDescriptor;
};

} // namespace

TEST(SingleInstanceConcurrency, LaterInstanceHandsItsTextToTheFirst)
{
    Folder folder;
    Received received;
    Platform::SingleInstance first("Editor", folder.Path());
    ASSERT_TRUE(first.IsFirst());
    ASSERT_TRUE(first.Listen([&](std::string text) { received.Add(std::move(text)); }));

    for (const std::string text : {"open this.tvk", ""})
    {
        Platform::SingleInstance later("Editor", folder.Path());
        EXPECT_FALSE(later.IsFirst());
        EXPECT_TRUE(later.HandOver(text, 2000));
    }
    ASSERT_TRUE(received.WaitFor(2));
    // An empty hand-over still arrives: the first instance raises its window for it.
    EXPECT_EQ(received.Texts(), (std::vector<std::string>{"open this.tvk", ""}));
}

// The first instance may not listen yet when the later one starts: the later one waits for it.
TEST(SingleInstanceConcurrency, LaterInstanceWaitsForAFirstThatIsStillStarting)
{
    Folder folder;
    Received received;
    Platform::SingleInstance first("Editor", folder.Path());
    Platform::SingleInstance later("Editor", folder.Path());
    bool handedOver = false;
    std::thread starting([&] { handedOver = later.HandOver("late", 10000); });
    ASSERT_TRUE(first.Listen([&](std::string text) { received.Add(std::move(text)); }));
    starting.join();
    EXPECT_TRUE(handedOver);
    ASSERT_TRUE(received.WaitFor(1));
    EXPECT_EQ(received.Texts().front(), "late");
}

TEST(SingleInstanceConcurrency, LaterInstanceBecomesFirstWhenTheFirstHasGone)
{
    Folder folder;
    auto first = std::make_unique<Platform::SingleInstance>("Editor", folder.Path());
    Platform::SingleInstance later("Editor", folder.Path());
    ASSERT_FALSE(later.IsFirst());
    first.reset();
    EXPECT_FALSE(later.HandOver("text", 2000));
    EXPECT_TRUE(later.IsFirst());
}

TEST(SingleInstanceConcurrency, WithoutAnswerTheLaterInstanceGivesUp)
{
    Folder folder;
    Platform::SingleInstance first("Editor", folder.Path());
    Platform::SingleInstance later("Editor", folder.Path());
    EXPECT_FALSE(later.HandOver("text", 100));
    EXPECT_FALSE(later.IsFirst());
}

// Hand-overs come from other processes: the length bounds what is read, an oversized or cut-short one
// is dropped unanswered, and the listener goes on serving.
TEST(SingleInstanceConcurrency, HandOversAreBoundedByTheirLength)
{
    Folder folder;
    Received received;
    Platform::SingleInstance first("Editor", folder.Path());
    ASSERT_TRUE(first.Listen([&](std::string text) { received.Add(std::move(text)); }));
    const std::string socketPath = first.GetSocketPath();

    EXPECT_FALSE(SendRaw(socketPath, Platform::SingleInstance::MaximumHandOverBytes + 1, "x"));
    EXPECT_FALSE(SendRaw(socketPath, 100, "cut short"));
    // Bytes beyond the declared length are not read as part of the text.
    EXPECT_TRUE(SendRaw(socketPath, 4, "fourAND MORE"));
    EXPECT_TRUE(SendRaw(socketPath, 3, std::string("a\0b", 3)));
    ASSERT_TRUE(received.WaitFor(2));
    EXPECT_EQ(received.Texts(), (std::vector<std::string>{"four", std::string("a\0b", 3)}));

    Platform::SingleInstance later("Editor", folder.Path());
    EXPECT_FALSE(later.HandOver(std::string(Platform::SingleInstance::MaximumHandOverBytes + 1, 'x'), 100));
}

TEST(SingleInstanceConcurrency, OnlyTheSameUserIsHeard)
{
    if (getuid() != 0)
        GTEST_SKIP() << "another user's process needs root to start";
    Folder folder;
    Received received;
    Platform::SingleInstance first("Editor", folder.Path());
    ASSERT_TRUE(first.Listen([&](std::string text) { received.Add(std::move(text)); }));
    const std::string socketPath = first.GetSocketPath();
    // Open the socket itself to everyone, so that the check of the peer's user is what refuses.
    ASSERT_EQ(chmod(socketPath.c_str(), 0666), 0);
    // The child tells what it saw through a pipe, not through its exit status: a tool that runs the
    // test (valgrind reports the forked copy's memory as lost) may replace that status with its own.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        close(report[0]);
        // Another user, who can reach the socket's folder.
        chmod(folder.Path().c_str(), 0755);
        char seen = 'u';
        if (setgid(65534) == 0 && setuid(65534) == 0)
            seen = SendRaw(socketPath, 5, "other") ? 'a' : 'r';
        (void)!write(report[1], &seen, 1);
        _exit(0);
    }
    close(report[1]);
    pollfd entry{report[0], POLLIN, 0};
    char seen = 0;
    const bool reported = poll(&entry, 1, 30000) == 1 && read(report[0], &seen, 1) == 1;
    if (!reported)
        kill(child, SIGKILL);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(reported) << "waiting 30 s for the other user's process to report its hand-over";
    ASSERT_NE(seen, 'u') << "the child could not become another user";
    EXPECT_EQ(seen, 'r') << "the other user's hand-over was answered";
    // The same user is still heard afterwards.
    EXPECT_TRUE(SendRaw(socketPath, 2, "me"));
    ASSERT_TRUE(received.WaitFor(1));
    EXPECT_EQ(received.Texts(), std::vector<std::string>{"me"});
}

// The editor's exit waits for StopListening: a peer that keeps a hand-over going, a byte each time the
// listener has read the one before, does not hold it, however long a hand-over may take.
TEST(SingleInstanceConcurrency, StopListeningDropsAHandOverUnderWay)
{
    Folder folder;
    Received received;
    Platform::SingleInstance first("Editor", folder.Path());
    // Only the stop request can end the hand-over while the peer sends.
    first.SetHandOverLimit(3600 * 1000);
    ASSERT_TRUE(first.Listen([&](std::string text) { received.Add(std::move(text)); }));
    Peer peer(first.GetSocketPath());
    bool dropped = !peer.Send(Header(Platform::SingleInstance::MaximumHandOverBytes));
    std::future<void> stopped;
    for (uint32_t i = 0; i < Platform::SingleInstance::MaximumHandOverBytes && !dropped; ++i)
    {
        ASSERT_TRUE(
            OrbTest::WaitedUntil([&] { return peer.Drained(); }, "the listener reading the last byte"));
        // The listener is in the middle of the hand-over: the editor ends.
        if (i == 16)
            stopped = std::async(std::launch::async, [&] { first.StopListening(); });
        dropped = !peer.Send("x");
    }
    ASSERT_TRUE(stopped.valid());
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(OrbTest::kStepWaitMilliseconds)),
              std::future_status::ready)
        << "StopListening did not return";
    peer.Close();
    stopped.wait();
    EXPECT_TRUE(dropped) << "the listener read the whole text after it was asked to stop";
    EXPECT_TRUE(received.Texts().empty());
}

// A peer that sends its text a byte at a time, each as soon as the listener has read the one before,
// is dropped when the hand-over's time is up, and the listener goes on serving.
TEST(SingleInstanceConcurrency, AHandOverThatTricklesInIsDroppedWhenItsTimeIsUp)
{
    Folder folder;
    Received received;
    Platform::SingleInstance first("Editor", folder.Path());
    // One millisecond: far less than the tens of thousands of round trips the whole text takes here.
    first.SetHandOverLimit(1);
    ASSERT_TRUE(first.Listen([&](std::string text) { received.Add(std::move(text)); }));
    {
        Peer peer(first.GetSocketPath());
        bool dropped = !peer.Send(Header(Platform::SingleInstance::MaximumHandOverBytes));
        for (uint32_t i = 0; i < Platform::SingleInstance::MaximumHandOverBytes && !dropped; ++i)
        {
            ASSERT_TRUE(
                OrbTest::WaitedUntil([&] { return peer.Drained(); }, "the listener reading the last byte"));
            dropped = !peer.Send("x");
        }
        EXPECT_TRUE(dropped) << "the listener read the whole trickled text";
    }
    first.SetHandOverLimit(Platform::SingleInstance::DefaultHandOverLimit);
    Platform::SingleInstance later("Editor", folder.Path());
    EXPECT_TRUE(later.HandOver("after", 2000));
    ASSERT_TRUE(received.WaitFor(1));
    const std::vector<std::string> texts = received.Texts();
    ASSERT_EQ(texts.size(), 1u) << "a trickled text was taken";
    EXPECT_EQ(texts.front(), "after");
}
