#include "OrbFramework/System/Debug/DebugOutput.h"

#include "OrbFramework/System/Debug/DebugTextConversion_p.h"
#include "OrbFramework/System/Debug/UdpLogSink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace Orb
{

namespace
{

constexpr int32_t kHighestPort = 65535;

// Never destroyed: the debug streams may still deliver text while static objects are destroyed at
// exit, and the socket ends with the process.
UdpLogSink& GetProcessUdpSink()
{
    static UdpLogSink* const sink = new UdpLogSink();
    return *sink;
}

// The process-wide object exists before the start routine runs.
[[maybe_unused]] const bool gProcessDebugOutputBuilt = (DebugOutput::Get(), true);

} // namespace

std::recursive_mutex& DebugWriteLock()
{
    static auto* const lock = new std::recursive_mutex();
    return *lock;
}

DebugOutput::DebugOutput() : DebugOutput(Destinations{}) {}

DebugOutput::DebugOutput(const Destinations& destinations)
    : mDestinations(destinations), mNarrowStream(*this), mWideStream(*this),
      mCurrentNarrowStream(&mNarrowStream), mCurrentWideStream(&mWideStream)
{
}

// The streams, destroyed after this body, deliver what they still hold themselves.
DebugOutput::~DebugOutput()
{
    if (mReplacedErrorBuffer != nullptr)
    {
        std::cerr.rdbuf(mReplacedErrorBuffer);
    }
}

DebugOutput& DebugOutput::Get()
{
    static DebugOutput output;
    return output;
}

std::unique_lock<std::recursive_mutex> DebugOutput::LockStreams()
{
    return std::unique_lock<std::recursive_mutex>(DebugWriteLock());
}

void DebugOutput::Write(std::string_view text)
{
    const auto lock = LockStreams();
    GetCurrentNarrowStream() << text << std::flush;
}

void DebugOutput::Write(std::u16string_view text)
{
    const auto lock = LockStreams();
    GetCurrentWideStream() << text << std::flush;
}

void DebugOutput::SetUdpTarget(const char* host, int32_t port)
{
    const auto lock = LockStreams();
    if (host != nullptr)
    {
        mLogHost = host;
    }
    mLogPort = port;
}

bool DebugOutput::HasUdpTarget() const
{
    // A port beyond 16 bits keeps the text here: cut to 16 bits, it went to some other port.
    return mLogPort > 0 && mLogPort <= kHighestPort;
}

void DebugOutput::SendDatagram(const char* host, int32_t port, const char* text)
{
    const auto lock = LockStreams();
    GetProcessUdpSink().Send(host, port, text != nullptr ? std::string_view(text) : std::string_view());
}

void DebugOutput::DeliverDebugText(std::string_view text)
{
    const auto lock = LockStreams();
    if (HasUdpTarget())
    {
        UdpLogSink& sink =
            mDestinations.datagrams != nullptr ? *mDestinations.datagrams : GetProcessUdpSink();
        sink.Send(mLogHost.empty() ? nullptr : mLogHost.c_str(), mLogPort, text);
        return;
    }
    WriteToDebugger(text);
}

void DebugOutput::DeliverDebugText(std::u16string_view text)
{
    DeliverDebugText(std::string_view(DebugText::ToUTF8(text)));
}

void DebugOutput::WriteToDebugger(std::string_view text)
{
    if (text.empty())
    {
        return;
    }
    if (mConsole)
    {
        mConsole->Write(text);
        return;
    }
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written =
            write(mDestinations.debuggerDescriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            break;
        }
        done += static_cast<size_t>(written);
    }
}

void DebugOutput::OpenConsole()
{
    const auto lock = LockStreams();
    if (mConsole)
    {
        return;
    }
    if (mDestinations.consoleDescriptor >= 0)
    {
        mConsole = std::make_unique<DebugConsole>(mDestinations.consoleDescriptor);
        mCurrentNarrowStream = &mConsole->GetNarrowStream();
        mCurrentWideStream = &mConsole->GetWideStream();
        return;
    }
    mConsole = std::make_unique<DebugConsole>(OpenProcessTerminal());
    std::cerr.flush();
    mReplacedErrorBuffer = std::cerr.rdbuf(&mConsole->GetNarrowBuffer());
    mCurrentNarrowStream = &std::cerr;
    mCurrentWideStream = &mConsole->GetWideStream();
}

// A program started from a terminal writes its standard error there already. One whose standard
// error goes elsewhere but that still has a controlling terminal shows the console on that terminal,
// leaving its standard output and error where they were sent. Without a terminal the console is
// standard error, wherever that goes.
int DebugOutput::OpenProcessTerminal()
{
    std::fflush(stderr);
    if (isatty(STDERR_FILENO) != 0)
    {
        return STDERR_FILENO;
    }
    mOpenedTerminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return mOpenedTerminal >= 0 ? mOpenedTerminal : STDERR_FILENO;
}

} // namespace Orb
