/*
 * Writes debug text straight to a file descriptor and keeps a rolling copy of the last lines.
 * Write takes mLock, records the text line by line with KeepLines, then calls write() in a loop
 * until every byte is out or the descriptor fails. Neither stream buffer holds data of its own;
 * each hands every piece to Write. The wide buffer converts UTF-16 to UTF-8 first and holds back a
 * trailing high surrogate until its partner arrives.
 */
#include "OrbFramework/System/Debug/DebugConsole.h"

#include "OrbFramework/System/Debug/DebugStream.h"
#include "OrbFramework/System/Debug/DebugTextConversion_p.h"

#include <cerrno>
#include <unistd.h>

namespace Orb
{

DebugConsole::DebugConsole(int descriptor)
    : mDescriptor(descriptor), mNarrowBuffer(*this), mWideBuffer(*this), mNarrowStream(&mNarrowBuffer),
      mWideStream(&mWideBuffer)
{
}

DebugConsole::~DebugConsole() = default;

void DebugConsole::Write(std::string_view text)
{
    if (text.empty())
    {
        return;
    }
    std::lock_guard<std::mutex> lock(mLock);
    KeepLines(text);
    // The console is a diagnostic aid: a terminal that went away must not disturb the program.
    size_t done = 0;
    // After a short write the loop resumes at the first unwritten byte. EINTR retries; any other
    // error or a zero-byte write abandons the rest.
    while (done < text.size())
    {
        const ssize_t written = write(mDescriptor, text.data() + done, text.size() - done);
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

void DebugConsole::KeepLines(std::string_view text)
{
    // Text after the last newline stays in mOpenLine for the next Write to continue. Each newline
    // moves the open line into the finished lines and drops the oldest once there are more than
    // kKeptLines.
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
        {
            mOpenLine.append(text.substr(start));
            break;
        }
        mOpenLine.append(text.substr(start, end - start));
        mFinishedLines.push_back(std::move(mOpenLine));
        mOpenLine.clear();
        if (mFinishedLines.size() > kKeptLines)
        {
            mFinishedLines.pop_front();
        }
        start = end + 1;
    }
}

std::vector<std::string> DebugConsole::GetKeptLines() const
{
    std::lock_guard<std::mutex> lock(mLock);
    std::vector<std::string> lines;
    size_t skip = 0;
    // The open line counts toward kKeptLines. With 500 finished lines and a non-empty open line,
    // the oldest finished line is skipped, so 500 lines come back in all.
    if (!mOpenLine.empty() && mFinishedLines.size() == kKeptLines)
    {
        skip = 1;
    }
    lines.assign(mFinishedLines.begin() + static_cast<std::ptrdiff_t>(skip), mFinishedLines.end());
    if (!mOpenLine.empty())
    {
        lines.push_back(mOpenLine);
    }
    return lines;
}

std::streamsize DebugConsole::NarrowBuffer::xsputn(const char* data, std::streamsize count)
{
    if (count <= 0)
    {
        return 0;
    }
    mConsole.Write(std::string_view(data, static_cast<size_t>(count)));
    return count;
}

DebugConsole::NarrowBuffer::int_type DebugConsole::NarrowBuffer::overflow(int_type c)
{
    // EOF here is only a flush request, and nothing is buffered, so the call reports success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
    {
        return traits_type::not_eof(c);
    }
    const char character = traits_type::to_char_type(c);
    mConsole.Write(std::string_view(&character, 1));
    return c;
}

std::streamsize DebugConsole::WideBuffer::xsputn(const char16_t* data, std::streamsize count)
{
    if (count <= 0)
    {
        return 0;
    }
    std::lock_guard lock(DebugWriteLock()); // the pending half of a pair is shared by every writer
    mPending.append(data, static_cast<size_t>(count));
    size_t complete = mPending.size();
    // A trailing high surrogate is held back. When a pair is split across two calls, it is written
    // whole on the second call.
    if (mPending.back() >= 0xD800 && mPending.back() <= 0xDBFF)
    {
        --complete;
    }
    mConsole.Write(DebugText::ToUTF8(std::u16string_view(mPending).substr(0, complete)));
    mPending.erase(0, complete);
    return count;
}

DebugConsole::WideBuffer::int_type DebugConsole::WideBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
    {
        return traits_type::not_eof(c);
    }
    const char16_t character = traits_type::to_char_type(c);
    // Going through xsputn lets a single unit take part in surrogate pairing under the shared
    // lock.
    xsputn(&character, 1);
    return c;
}

} // namespace Orb
