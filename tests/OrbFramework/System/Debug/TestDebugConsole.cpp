/*
 * Tests DebugConsole against a non-blocking pipe that stands in for the terminal. Text written is
 * shown at once, byte for byte, while its lines are kept, at most kKeptLines of them, and the wide
 * stream turns UTF-16 into UTF-8.
 */
#include "OrbFramework/System/Debug/DebugConsole.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{

class DebugConsoleTest : public testing::Test
{
protected:
    // O_NONBLOCK lets ReadShown stop with -1 once the pipe is drained instead of blocking.
    void SetUp() override { ASSERT_EQ(pipe2(mEnds, O_CLOEXEC | O_NONBLOCK), 0); }
    void TearDown() override
    {
        close(mEnds[0]);
        close(mEnds[1]);
    }

    std::string ReadShown()
    {
        std::string text;
        char chunk[65536];
        ssize_t length;
        while ((length = read(mEnds[0], chunk, sizeof(chunk))) > 0)
        {
            text.append(chunk, static_cast<size_t>(length));
        }
        return text;
    }

    int mEnds[2] = {-1, -1};
};

TEST_F(DebugConsoleTest, ShowsTextAtOnceAndKeepsItsLines)
{
    Orb::DebugConsole console(mEnds[1]);
    // An unfinished "tw" is already a kept line; the following "o\n" completes it to "two", "\n"
    // adds an empty line, and "three" stays open.
    console.Write("one\ntw");
    EXPECT_EQ(ReadShown(), "one\ntw");
    EXPECT_EQ(console.GetKeptLines(), (std::vector<std::string>{"one", "tw"}));

    console.Write("o\n\nthree");
    EXPECT_EQ(console.GetKeptLines(), (std::vector<std::string>{"one", "two", "", "three"}));
}

TEST_F(DebugConsoleTest, KeepsOnlyTheLast500Lines)
{
    Orb::DebugConsole console(mEnds[1]);
    for (int i = 0; i < 600; ++i)
    {
        console.GetNarrowStream() << "line " << i << "\n";
        // Draining the pipe each round keeps 600 writes from filling it.
        ReadShown();
    }
    std::vector<std::string> lines = console.GetKeptLines();
    ASSERT_EQ(lines.size(), Orb::DebugConsole::kKeptLines);
    EXPECT_EQ(lines.front(), "line 100");
    EXPECT_EQ(lines.back(), "line 599");

    // An unfinished line is one of the 500.
    console.Write("open");
    lines = console.GetKeptLines();
    ASSERT_EQ(lines.size(), Orb::DebugConsole::kKeptLines);
    EXPECT_EQ(lines.front(), "line 101");
    EXPECT_EQ(lines.back(), "open");
}

TEST_F(DebugConsoleTest, WideStreamWritesUtf8AndJoinsASplitSurrogatePair)
{
    Orb::DebugConsole console(mEnds[1]);
    const std::u16string text = u"a\U0001F600b";
    // substr(0, 2) ends on the high surrogate: only "a" is shown, and the half pair waits for its
    // low half to make one four-byte sequence.
    console.GetWideStream() << text.substr(0, 2);
    EXPECT_EQ(ReadShown(), "a");
    console.GetWideStream() << text.substr(2);
    EXPECT_EQ(ReadShown(), "\xF0\x9F\x98\x80"
                           "b");
    console.GetWideStream().put(u'\u00E9');
    EXPECT_EQ(ReadShown(), "\xC3\xA9");
}

} // namespace
