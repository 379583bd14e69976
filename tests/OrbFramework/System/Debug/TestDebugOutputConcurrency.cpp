// The engine's worker, the MIDI threads and the user-interface thread all log through the one debug
// output: writers on several threads share its streams' buffers and its sinks.
#include "OrbFramework/System/Debug/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr int kNarrowWriters = 3;
constexpr int kLinesEach = 400;

std::string Line(const char* kind, int writer, int line)
{
    return std::string(kind) + " " + std::to_string(writer) + " line " + std::to_string(line) + "\n";
}

// Narrow writers go through the buffer of the narrow stream (each line one piece, flushed now and
// then), a wide writer through the wide stream's, and one through Write: every line arrives whole.
TEST(DebugOutputConcurrency, WritersOnSeveralThreadsShareTheStreamsAndTheSink)
{
    char path[] = "/tmp/orb-debug-XXXXXX";
    const int file = ::mkstemp(path);
    ASSERT_GE(file, 0);
    std::set<std::string> expected;
    {
        Orb::DebugOutput::Destinations destinations;
        destinations.debuggerDescriptor = file;
        Orb::DebugOutput output(destinations);
        std::latch start(kNarrowWriters + 2);
        std::vector<std::thread> writers;
        for (int w = 0; w < kNarrowWriters; ++w)
        {
            writers.emplace_back(
                [&, w]
                {
                    start.arrive_and_wait();
                    std::streambuf* buffer = output.GetNarrowStream().rdbuf();
                    for (int i = 0; i < kLinesEach; ++i)
                    {
                        const std::string line = Line("narrow", w, i);
                        buffer->sputn(line.data(), static_cast<std::streamsize>(line.size()));
                        if (i % 7 == 0)
                            buffer->pubsync();
                    }
                });
        }
        writers.emplace_back(
            [&]
            {
                start.arrive_and_wait();
                std::basic_streambuf<char16_t>* buffer = output.GetWideStream().rdbuf();
                for (int i = 0; i < kLinesEach; ++i)
                {
                    const std::string line = Line("wide", 0, i);
                    const std::u16string wide(line.begin(), line.end());
                    buffer->sputn(wide.data(), static_cast<std::streamsize>(wide.size()));
                    if (i % 5 == 0)
                        buffer->pubsync();
                }
            });
        writers.emplace_back(
            [&]
            {
                start.arrive_and_wait();
                for (int i = 0; i < kLinesEach; ++i)
                    output.Write(Line("locked", 0, i));
            });
        for (std::thread& writer : writers)
            writer.join();
        for (int i = 0; i < kLinesEach; ++i)
        {
            for (int w = 0; w < kNarrowWriters; ++w)
                expected.insert(Line("narrow", w, i));
            expected.insert(Line("wide", 0, i));
            expected.insert(Line("locked", 0, i));
        }
    } // the streams deliver what they still hold

    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    ::close(file);
    ::unlink(path);
    std::multiset<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = written.find('\n', start)) != std::string::npos; start = end + 1)
        lines.insert(written.substr(start, end - start + 1));
    EXPECT_EQ(start, written.size()) << "the text ends with a whole line";
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
    EXPECT_EQ(lines.size(), expected.size()) << "each line once";
}

} // namespace
