/*
 * Tests where a debug output's narrow and wide stream text goes: to a debugger descriptor by
 * default, to a UDP sink once a target with an in-range port is set, and to a console once one is
 * opened. The fixture gives each DebugOutput its own pair of nonblocking pipes as debugger and
 * console outputs, a local UDP receiver and its own sink, so each test reads back exactly what was
 * written. The tests cover when text is buffered and when it is delivered, and UTF-8 conversion of
 * wide text. They also cover splitting text into datagrams of at most 1023 characters without
 * cutting a character, the launch announcement, and the process-wide instance.
 */
#include "OrbFramework/System/Debug/DebugOutput.h"

#include "OrbFramework/System/Debug/Support/UdpReceiver.h"
#include "OrbFramework/System/Debug/UdpLogSink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using OrbTest::UdpReceiver;

// Drains whatever the pipe holds right now. The descriptor is nonblocking, so read returns -1 once
// the pipe is empty, or 0 once the write end is closed, and the loop ends instead of waiting. Text
// that arrived in several writes comes back as one string.
std::string ReadAvailable(int descriptor)
{
    std::string text;
    char chunk[4096];
    for (;;)
    {
        const ssize_t length = read(descriptor, chunk, sizeof(chunk));
        if (length <= 0)
        {
            return text;
        }
        text.append(chunk, static_cast<size_t>(length));
    }
}

// Owns both ends of a pipe. O_NONBLOCK lets ReadAvailable return on an empty pipe, and O_CLOEXEC
// keeps the ends out of programs the process executes. If pipe2 fails, both ends stay -1, which
// SetUp's assertions catch.
struct Pipe
{
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0)
        {
            read = ends[0];
            write = ends[1];
        }
    }
    // For a pipe that was never made this closes -1, which only returns an error code.
    ~Pipe()
    {
        close(read);
        close(write);
    }
};

// A debug output whose debugger output, console and UDP sink are the test's own.
class DebugOutputTest : public testing::Test
{
protected:
    // Each DebugOutput gets its own destinations, so these tests never touch the process-wide
    // instance or its sink. Asserting on the pipes and the receiver first keeps a setup failure
    // from showing up as misleading failures later.
    void SetUp() override
    {
        ASSERT_GE(mDebugger.write, 0);
        ASSERT_GE(mConsole.write, 0);
        ASSERT_TRUE(mReceiver.IsBound());
        Orb::DebugOutput::Destinations destinations;
        destinations.debuggerDescriptor = mDebugger.write;
        destinations.consoleDescriptor = mConsole.write;
        destinations.datagrams = &mSink;
        mOutput = std::make_unique<Orb::DebugOutput>(destinations);
    }

    void UseUdp() { mOutput->SetUdpTarget("127.0.0.1", mReceiver.GetPort()); }

    // The first datagrams any sink sends are an announcement in three parts, the middle one being
    // the destination address as text.
    void ExpectLaunchDatagrams()
    {
        EXPECT_EQ(mReceiver.Receive(), std::string("*** APPLICATION Launched on "));
        EXPECT_EQ(mReceiver.Receive(), std::string("127.0.0.1"));
        EXPECT_EQ(mReceiver.Receive(), std::string("***\n"));
    }

    // Members are destroyed in reverse order, so mOutput goes first, while the pipes, the receiver
    // and the sink that it still writes to at destruction are alive.
    Pipe mDebugger;
    Pipe mConsole;
    UdpReceiver mReceiver;
    Orb::UdpLogSink mSink;
    std::unique_ptr<Orb::DebugOutput> mOutput;
};

TEST_F(DebugOutputTest, StartsWithTheDebugStreamsAndNoUdpSink)
{
    // A port of -1 and an empty host mean no UDP target. With no console, the current streams are
    // the debug streams themselves.
    EXPECT_EQ(mOutput->GetLogPort(), -1);
    EXPECT_EQ(mOutput->GetLogHost(), "");
    EXPECT_EQ(&mOutput->GetCurrentNarrowStream(), &mOutput->GetNarrowStream());
    EXPECT_EQ(&mOutput->GetCurrentWideStream(), &mOutput->GetWideStream());
    EXPECT_EQ(mOutput->GetConsole(), nullptr);
}

TEST_F(DebugOutputTest, FlushedNarrowTextGoesToTheDebuggerOutput)
{
    // Without a flush the 3 characters stay in the stream buffer and nothing reaches the pipe yet.
    mOutput->GetNarrowStream() << "abc";
    EXPECT_EQ(ReadAvailable(mDebugger.read), "");
    EXPECT_EQ(mOutput->GetNarrowStream().GetBuffer().GetBufferedLength(), 3);

    mOutput->GetNarrowStream() << std::flush;
    EXPECT_EQ(ReadAvailable(mDebugger.read), "abc");
    EXPECT_EQ(mOutput->GetNarrowStream().GetBuffer().GetBufferedLength(), 0);

    // std::endl writes the newline and flushes, so the whole line arrives at once.
    mOutput->GetNarrowStream() << "line " << 42 << std::endl;
    EXPECT_EQ(ReadAvailable(mDebugger.read), "line 42\n");
}

TEST_F(DebugOutputTest, WideTextReachesTheDebuggerOutputAsUtf8)
{
    // The wide text is UTF-16, including a character outside the basic plane that takes a
    // surrogate pair. The expected bytes are its UTF-8 form, at 2, 3 and 4 bytes for the last
    // three characters.
    mOutput->GetWideStream() << u"h\u00E9 \u20AC \U0001F600" << std::flush;
    EXPECT_EQ(ReadAvailable(mDebugger.read), "h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
}

TEST_F(DebugOutputTest, DestructionDeliversTextStillBuffered)
{
    // Both streams hold unflushed text. The expected order shows that destruction delivers the
    // wide stream's text before the narrow stream's.
    mOutput->GetNarrowStream() << "narrow tail";
    mOutput->GetWideStream() << u" wide tail";
    mOutput.reset();
    EXPECT_EQ(ReadAvailable(mDebugger.read), " wide tailnarrow tail");
}

TEST_F(DebugOutputTest, StreamsNeverWrittenSendNothingAtDestruction)
{
    // A target is set but nothing is written, so destruction meets empty buffers and the sink
    // never makes a socket; an explicit empty flush, tested below, does make one.
    UseUdp();
    mOutput.reset();
    EXPECT_FALSE(mSink.HasSocket());
}

// Only the first send is preceded by the three launch datagrams. After that each flush is one
// datagram, wide text arrives converted to UTF-8, and nothing reaches the debugger pipe.
TEST_F(DebugOutputTest, UdpTargetSendsLaunchDatagramsOnceThenEachFlush)
{
    UseUdp();
    mOutput->GetNarrowStream() << "first" << std::flush;
    mOutput->GetWideStream() << u"zw\u00F6lf" << std::flush;
    mOutput->GetNarrowStream() << "third" << std::flush;

    ExpectLaunchDatagrams();
    EXPECT_EQ(mReceiver.Receive(), std::string("first"));
    EXPECT_EQ(mReceiver.Receive(), std::string("zw\xC3\xB6lf"));
    EXPECT_EQ(mReceiver.Receive(), std::string("third"));
    EXPECT_EQ(ReadAvailable(mDebugger.read), "");
}

TEST_F(DebugOutputTest, FlushingAnEmptyBufferSendsOnlyTheLaunchDatagrams)
{
    UseUdp();
    // An explicit flush with nothing buffered still makes the socket and announces the launch, but
    // sends no empty text datagram.
    mOutput->GetNarrowStream() << std::flush;
    EXPECT_TRUE(mSink.HasSocket());
    mOutput->GetNarrowStream() << "after" << std::flush;

    ExpectLaunchDatagrams();
    EXPECT_EQ(mReceiver.Receive(), std::string("after"));
}

TEST_F(DebugOutputTest, LongTextIsSentInPiecesOfAtMost1023Characters)
{
    UseUdp();
    // Without a flush, a piece is sent each time 1023 characters are buffered. Since 3000 = 1023 +
    // 1023 + 954, two datagrams leave at once and 954 characters wait for the flush.
    const std::string text(3000, 'x');
    mOutput->GetNarrowStream() << text;
    ExpectLaunchDatagrams();
    EXPECT_EQ(mReceiver.Receive(), std::string(1023, 'x'));
    EXPECT_EQ(mReceiver.Receive(), std::string(1023, 'x'));
    EXPECT_EQ(mOutput->GetNarrowStream().GetBuffer().GetBufferedLength(), 954);

    mOutput->GetNarrowStream() << std::flush;
    EXPECT_EQ(mReceiver.Receive(), std::string(954, 'x'));
}

TEST_F(DebugOutputTest, SingleCharacterWritesAreSentInPiecesOfAtMost1023Characters)
{
    UseUdp();
    // Writing one character at a time gives the same pieces: 2000 = 1023 + 977, and the flush
    // sends the second piece.
    for (int i = 0; i < 2000; ++i)
    {
        mOutput->GetNarrowStream().put('c');
    }
    mOutput->GetNarrowStream().flush();
    ExpectLaunchDatagrams();
    EXPECT_EQ(mReceiver.Receive(), std::string(1023, 'c'));
    EXPECT_EQ(mReceiver.Receive(), std::string(977, 'c'));
}

// One case of the boundary test. Whether leading plus the multi-unit character exceeds 1023
// decides where the first datagram ends.
struct BoundaryCase
{
    const char* name;
    size_t leading;         // ASCII characters written first
    std::u16string wide;    // then this, through the wide stream (empty: the narrow one is used)
    std::string narrow;     // or this, through the narrow stream
    size_t firstPieceBytes; // what the first datagram must carry
};

// Lets gtest print a case by its name.
void PrintTo(const BoundaryCase& c, std::ostream* os)
{
    *os << c.name;
}

class DebugOutputPieceBoundary : public DebugOutputTest, public testing::WithParamInterface<BoundaryCase>
{
};

// A character that does not fit into a piece goes whole into the next one, so that each datagram is
// valid UTF-8 on its own.
TEST_P(DebugOutputPieceBoundary, PiecesNeverSplitACharacter)
{
    const BoundaryCase& c = GetParam();
    UseUdp();
    std::string expected(c.leading, 'a');
    if (c.wide.empty())
    {
        mOutput->GetNarrowStream() << std::string(c.leading, 'a') << c.narrow << "z" << std::flush;
        expected += c.narrow;
    }
    else
    {
        mOutput->GetWideStream() << std::u16string(c.leading, u'a') << c.wide << u"z" << std::flush;
        // Every wide case expects the same four-byte UTF-8 character, so every wide case must use
        // that one surrogate pair.
        expected += std::string(reinterpret_cast<const char*>(u8"\U0001F600"));
    }
    expected += "z";

    ExpectLaunchDatagrams();
    // Exactly two datagrams follow the launch. The first ends before or after the character, and
    // the second carries the rest and "z", so joined they must equal the text written.
    const std::optional<std::string> first = mReceiver.Receive();
    const std::optional<std::string> second = mReceiver.Receive();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->size(), c.firstPieceBytes);
    EXPECT_EQ(*first + *second, expected);
}

// Narrow pieces count bytes: 1022 + 2 = 1024 exceeds 1023, so the sequence moves whole and the
// first piece is 1022 bytes, while 1020 + 3 = 1023 fits exactly. Wide pieces count UTF-16 units
// before conversion: 1022 + 2 = 1024 moves the pair, while 1021 + 2 = 1023 fits and the pair
// becomes 4 UTF-8 bytes, making the first datagram 1025 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugOutputPieceBoundary,
    testing::Values(BoundaryCase{"TwoByteSequenceAtTheEnd", 1022, u"", "\xC3\xA9", 1022},
                    BoundaryCase{"ThreeByteSequenceCutAfterOne", 1022, u"", "\xE2\x82\xAC", 1022},
                    BoundaryCase{"ThreeByteSequenceCutAfterTwo", 1021, u"", "\xE2\x82\xAC", 1021},
                    BoundaryCase{"FourByteSequenceCutAfterThree", 1020, u"", "\xF0\x9F\x98\x80", 1020},
                    BoundaryCase{"SequenceThatFitsExactly", 1020, u"", "\xE2\x82\xAC", 1023},
                    BoundaryCase{"SurrogatePairAtTheEnd", 1022, u"\U0001F600", "", 1022},
                    BoundaryCase{"SurrogatePairThatFits", 1021, u"\U0001F600", "", 1025}),
    [](const testing::TestParamInfo<BoundaryCase>& info) { return std::string(info.param.name); });

struct PortCase
{
    int32_t port;
    bool udp;
};

void PrintTo(const PortCase& c, std::ostream* os)
{
    *os << "port " << c.port;
}

class DebugOutputPortSelection : public DebugOutputTest, public testing::WithParamInterface<PortCase>
{
};

TEST_P(DebugOutputPortSelection, OnlyAPortInRangeSelectsTheUdpSink)
{
    // With these ports the target is not used: the flushed text still reaches the debugger pipe
    // and the sink never opens a socket.
    mOutput->SetUdpTarget("127.0.0.1", GetParam().port);
    mOutput->GetNarrowStream() << "text" << std::flush;
    EXPECT_EQ(mSink.HasSocket(), GetParam().udp);
    EXPECT_EQ(ReadAvailable(mDebugger.read), GetParam().udp ? "" : "text");
}

// Each listed port is at most 0 or above 65535: -1, 0, 65536, 70000 and 1 << 20 = 1048576.
INSTANTIATE_TEST_SUITE_P(Cases, DebugOutputPortSelection,
                         testing::Values(PortCase{-1, false}, PortCase{0, false}, PortCase{65536, false},
                                         PortCase{70000, false}, PortCase{1 << 20, false}));

TEST_F(DebugOutputTest, SetUdpTargetKeepsTheHostWhenGivenNone)
{
    mOutput->SetUdpTarget("loghost", 4000);
    // A null host leaves the earlier host in place while the port is replaced.
    mOutput->SetUdpTarget(nullptr, 4001);
    EXPECT_EQ(mOutput->GetLogHost(), "loghost");
    EXPECT_EQ(mOutput->GetLogPort(), 4001);
    // Sets the port back to -1, a value that the port-selection cases show leaves the UDP sink
    // unused when mOutput is later destroyed.
    mOutput->SetUdpTarget(nullptr, -1);
}

TEST_F(DebugOutputTest, OpenConsoleShowsTheLogOnTheConsole)
{
    mOutput->OpenConsole();
    ASSERT_NE(mOutput->GetConsole(), nullptr);
    // After opening, the current narrow stream is the console's own.
    EXPECT_EQ(&mOutput->GetCurrentNarrowStream(), &mOutput->GetConsole()->GetNarrowStream());

    // Even text flushed through the debug stream goes to the console pipe and not to the debugger.
    // The console keeps each line without its newline.
    mOutput->GetNarrowStream() << "debug line\n" << std::flush;
    mOutput->GetCurrentNarrowStream() << "current " << 7 << "\n";
    mOutput->GetCurrentWideStream() << u"wide \u00E9\n";

    EXPECT_EQ(ReadAvailable(mConsole.read), "debug line\ncurrent 7\nwide \xC3\xA9\n");
    EXPECT_EQ(ReadAvailable(mDebugger.read), "");
    EXPECT_EQ(mOutput->GetConsole()->GetKeptLines(),
              (std::vector<std::string>{"debug line", "current 7", "wide \xC3\xA9"}));

    // A second call keeps the console it has.
    const Orb::DebugConsole* console = mOutput->GetConsole();
    mOutput->OpenConsole();
    EXPECT_EQ(mOutput->GetConsole(), console);
}

TEST(ProcessDebugOutput, StartsWithoutUdpSinkOnTheDebugStreams)
{
    // Get returns one instance per process. Its expected starting state holds only while no
    // earlier test in the process has changed it.
    Orb::DebugOutput& output = Orb::DebugOutput::Get();
    EXPECT_EQ(&output, &Orb::DebugOutput::Get());
    EXPECT_EQ(output.GetLogPort(), -1);
    EXPECT_EQ(output.GetLogHost(), "");
    EXPECT_EQ(&output.GetCurrentNarrowStream(), &output.GetNarrowStream());
    EXPECT_EQ(&output.GetCurrentWideStream(), &output.GetWideStream());
}

// The only test that uses the process-wide UDP sink: its first send fixes the destination for the
// rest of the process.
TEST(ProcessDebugOutput, SendDatagramUsesTheProcessWideSink)
{
    UdpReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    // The null and the empty text send no text datagram of their own: after the three launch
    // datagrams the next one is "process text".
    Orb::DebugOutput::SendDatagram("127.0.0.1", receiver.GetPort(), nullptr);
    Orb::DebugOutput::SendDatagram("127.0.0.1", receiver.GetPort(), "");
    Orb::DebugOutput::SendDatagram("127.0.0.1", receiver.GetPort(), "process text");
    EXPECT_EQ(receiver.Receive(), std::string("*** APPLICATION Launched on "));
    EXPECT_EQ(receiver.Receive(), std::string("127.0.0.1"));
    EXPECT_EQ(receiver.Receive(), std::string("***\n"));
    EXPECT_EQ(receiver.Receive(), std::string("process text"));
}

// Opening the console changes the process's standard error, so it runs in a child process. The child
// first leaves its controlling terminal, so that it keeps the standard error the test gave it.
TEST(ProcessDebugOutputDeathTest, OpenConsoleMakesStandardErrorTheConsoleKeepingItsLastLines)
{
    // The threadsafe style runs the death test's statement in a freshly started copy of the test
    // program instead of a plain fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setsid();
            Orb::DebugOutput& output = Orb::DebugOutput::Get();
            output.OpenConsole();
            // Without a controlling terminal the console is standard error itself.
            bool ok = &output.GetCurrentNarrowStream() == &std::cerr && output.GetConsole() != nullptr &&
                      output.GetConsole()->GetDescriptor() == STDERR_FILENO;
            for (int i = 0; i < 600; ++i)
            {
                std::cerr << "line " << i << "\n";
            }
            output.GetNarrowStream() << "debug text" << std::flush;
            const std::vector<std::string> lines = output.GetConsole()->GetKeptLines();
            ok = ok && lines.size() == Orb::DebugConsole::kKeptLines && lines.front() == "line 101" &&
                 lines[498] == "line 599" && lines.back() == "debug text";
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
