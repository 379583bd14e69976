#include "OrbFramework/System/Debug/DebugConsole.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The standard error stream of the process is the console's once it is open, and any thread may write
// there: lines written whole by several threads stay whole, in the terminal and in the kept lines.
TEST(DebugConsoleConcurrency, LinesFromSeveralThreadsStayWhole)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 200;
    {
        Orb::DebugConsole console(ends[1]);
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t)
        {
            writers.emplace_back(
                [&console, t]
                {
                    for (int i = 0; i < kLinesEach; ++i)
                    {
                        console.Write("thread " + std::to_string(t) + " line " + std::to_string(i) + "\n");
                    }
                });
        }
        for (std::thread& writer : writers)
        {
            writer.join();
        }

        const std::vector<std::string> kept = console.GetKeptLines();
        ASSERT_EQ(kept.size(), Orb::DebugConsole::kKeptLines);
        for (const std::string& line : kept)
        {
            EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
            EXPECT_NE(line.find(" line "), std::string::npos) << line;
        }
    }

    std::string shown;
    char chunk[65536];
    ssize_t length;
    while ((length = read(ends[0], chunk, sizeof(chunk))) > 0)
    {
        shown.append(chunk, static_cast<size_t>(length));
    }
    std::set<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = shown.find('\n', start)) != std::string::npos; start = end + 1)
    {
        lines.insert(shown.substr(start, end - start));
    }
    EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
    EXPECT_EQ(start, shown.size());
    close(ends[0]);
    close(ends[1]);
}

} // namespace
