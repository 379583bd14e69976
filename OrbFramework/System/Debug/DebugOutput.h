// The framework's diagnostic channel: a narrow and a wide debug stream whose flushed text goes to the
// debugger output (standard error), to the debug console once one is open, or as UDP datagrams to a
// log host once a port is set. Nothing in the system writes to it by default; the "-DEBUG_CONSOLE"
// switch (DebugConsoleSwitch.h) chooses the sink at start-up.
#pragma once

#include "OrbFramework/System/Debug/DebugConsole.h"
#include "OrbFramework/System/Debug/DebugStream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace Orb
{

class UdpLogSink;

class DebugOutput final : private IDebugTextSink
{
public:
    // Where the text goes. The process-wide object uses the defaults; tests give their own.
    struct Destinations
    {
        // The debugger output.
        int debuggerDescriptor = 2;
        // Null: the process-wide UDP sink, whose first send fixes the destination for the process.
        UdpLogSink* datagrams = nullptr;
        // The descriptor OpenConsole shows the log on. -1: the process's terminal, and std::cerr is
        // switched to the console and becomes the current narrow stream.
        int consoleDescriptor = -1;
    };

    DebugOutput();
    explicit DebugOutput(const Destinations& destinations);
    ~DebugOutput();

    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    // The process-wide debug output, made before the start routine runs and kept until exit.
    static DebugOutput& Get();

    // Writers on several threads: the streams' buffers are safe to share, but a stream's formatting
    // state is not. Write one piece with Write, or hold LockStreams while using a stream.
    void Write(std::string_view text);
    void Write(std::u16string_view text);
    // The lock of every debug write path (DebugWriteLock), held while the result lives.
    [[nodiscard]] static std::unique_lock<std::recursive_mutex> LockStreams();

    basic_dostream<char>& GetNarrowStream() { return mNarrowStream; }
    basic_dostream<char16_t>& GetWideStream() { return mWideStream; }

    // The debug streams at start; the console's streams once the console is open.
    std::ostream& GetCurrentNarrowStream() { return *mCurrentNarrowStream; }
    std::basic_ostream<char16_t>& GetCurrentWideStream() { return *mCurrentWideStream; }

    // Shows the log on the console from now on. A second call changes nothing: the console stays
    // for the life of the object.
    void OpenConsole();
    // Null until OpenConsole.
    DebugConsole* GetConsole() const { return mConsole.get(); }

    // A host that is not null becomes the log host; the port always becomes the log port. A port from
    // 1 to 65535 selects the UDP sink, any other leaves the text with the debugger output or console.
    void SetUdpTarget(const char* host, int32_t port);
    const std::string& GetLogHost() const { return mLogHost; }
    int32_t GetLogPort() const { return mLogPort; }

    // The process-wide UDP sink: sends the text (null or empty: nothing but the first-send set-up).
    static void SendDatagram(const char* host, int32_t port, const char* text);

private:
    void DeliverDebugText(std::string_view text) override;
    void DeliverDebugText(std::u16string_view text) override;
    bool HasUdpTarget() const;
    void WriteToDebugger(std::string_view text);
    int OpenProcessTerminal();

    // The settings and sinks come before the streams, so that text still buffered when the streams
    // go finds them in place.
    Destinations mDestinations;
    std::string mLogHost;
    int32_t mLogPort = -1;
    std::unique_ptr<DebugConsole> mConsole;
    std::streambuf* mReplacedErrorBuffer = nullptr;
    // The controlling terminal, opened when standard error goes elsewhere (-1 when not). Never
    // closed: the streams deliver to the console up to the very end of the process.
    int mOpenedTerminal = -1;

    basic_dostream<char> mNarrowStream;
    basic_dostream<char16_t> mWideStream;
    std::ostream* mCurrentNarrowStream;
    std::basic_ostream<char16_t>* mCurrentWideStream;
};

} // namespace Orb
