// The debug console: the process's terminal, showing the debug log as it is written while keeping its
// last 500 lines, as a console window keeps a screen buffer of 500 lines.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace Orb
{

class DebugConsole
{
public:
    static constexpr size_t kKeptLines = 500;

    // Writes to the descriptor (not owned; the terminal stays open when the console goes).
    explicit DebugConsole(int descriptor);
    ~DebugConsole();

    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // UTF-8 text, shown at once; safe to call from any thread.
    void Write(std::string_view text);

    // The last lines written, oldest first, at most kKeptLines of them; an unfinished last line is
    // one of them.
    std::vector<std::string> GetKeptLines() const;

    int GetDescriptor() const { return mDescriptor; }

    // Unbuffered streams onto the console. The narrow buffer is the one the standard error stream is
    // switched to when the console belongs to the process.
    std::streambuf& GetNarrowBuffer() { return mNarrowBuffer; }
    std::ostream& GetNarrowStream() { return mNarrowStream; }
    std::basic_ostream<char16_t>& GetWideStream() { return mWideStream; }

private:
    class NarrowBuffer : public std::streambuf
    {
    public:
        explicit NarrowBuffer(DebugConsole& console) : mConsole(console) {}

    protected:
        std::streamsize xsputn(const char* data, std::streamsize count) override;
        int_type overflow(int_type c) override;

    private:
        DebugConsole& mConsole;
    };

    // Converts to UTF-8 as it goes; a high surrogate waits for its partner.
    class WideBuffer : public std::basic_streambuf<char16_t>
    {
    public:
        explicit WideBuffer(DebugConsole& console) : mConsole(console) {}

    protected:
        std::streamsize xsputn(const char16_t* data, std::streamsize count) override;
        int_type overflow(int_type c) override;

    private:
        DebugConsole& mConsole;
        std::u16string mPending;
    };

    void KeepLines(std::string_view text);

    const int mDescriptor;
    mutable std::mutex mLock;
    std::deque<std::string> mFinishedLines;
    std::string mOpenLine;
    NarrowBuffer mNarrowBuffer;
    WideBuffer mWideBuffer;
    std::ostream mNarrowStream;
    std::basic_ostream<char16_t> mWideStream;
};

} // namespace Orb
