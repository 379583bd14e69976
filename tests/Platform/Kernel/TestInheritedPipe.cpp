// Only a pipe or FIFO named by the variable is taken; any other number, open or not, is left alone.
#include "Platform/Kernel/InheritedPipe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The environment variable that each case sets before calling TakeInheritedPipe.
constexpr char kVariable[] = "ORB_TEST_INHERITED_PIPE";

struct Descriptors
{
    // Opens one descriptor of each kind the test feeds to TakeInheritedPipe.
    Descriptors()
    {
        EXPECT_EQ(::pipe(pipeEnds), 0);
        EXPECT_EQ(::mkfifo(fifoPath.c_str(), 0600), 0);
        fifo = ::open(fifoPath.c_str(), O_RDWR);
        // file is the temporary folder itself, opened as a directory, so it is neither a pipe nor
        // a FIFO.
        file = ::open(fifoPath.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
        // A number nothing has open: one just closed.
        closed = ::dup(0);
        ::close(closed);
    }
    ~Descriptors()
    {
        // closed is absent from the list because it was already closed in the constructor.
        for (int descriptor : {pipeEnds[0], pipeEnds[1], fifo, file, sockets[0], sockets[1]})
            ::close(descriptor);
        std::filesystem::remove(fifoPath);
    }
    // The process id keeps the FIFO's name apart from those of other test processes.
    std::filesystem::path fifoPath =
        std::filesystem::temp_directory_path() / ("orb-inherited-" + std::to_string(::getpid()));
    int pipeEnds[2] = {-1, -1};
    int fifo = -1;
    int file = -1;
    int sockets[2] = {-1, -1};
    int closed = -1;
};

TEST(InheritedPipe, OnlyAPipeOrFifoIsTakenAndTheVariableIsGone)
{
    Descriptors d;
    const struct
    {
        const char* what;
        std::string value;
        bool taken;
    } cases[] = {
        {"the write end of a pipe", std::to_string(d.pipeEnds[1]), true},
        {"a FIFO", std::to_string(d.fifo), true},
        {"an open folder of the program's own", std::to_string(d.file), false},
        {"a socket, as the display connection is", std::to_string(d.sockets[0]), false},
        {"a number nothing has open", std::to_string(d.closed), false},
        {"standard error", "2", false},
        {"not a number", "three", false},
        {"a number with more after it", std::to_string(d.pipeEnds[1]) + "x", false},
        {"a negative number", "-" + std::to_string(d.pipeEnds[1]), false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ::setenv(kVariable, c.value.c_str(), 1);
        const int taken = Platform::TakeInheritedPipe(kVariable);
        // Each call removes the variable, whether it takes the descriptor or not.
        EXPECT_EQ(std::getenv(kVariable), nullptr);
        if (!c.taken)
        {
            EXPECT_EQ(taken, -1);
            continue;
        }
        // The descriptor named by the variable is returned as the same number.
        EXPECT_EQ(std::to_string(taken), c.value);
        // The descriptor taken is marked close-on-exec.
        EXPECT_NE(::fcntl(taken, F_GETFD) & FD_CLOEXEC, 0) << "a program started later must not get it";
    }
    // The variable is already gone, so a second call takes nothing.
    EXPECT_EQ(Platform::TakeInheritedPipe(kVariable), -1) << "taken once";
}

} // namespace
