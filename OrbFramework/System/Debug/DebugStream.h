// The debug streams: output streams whose buffer collects text and hands it, whenever the stream is
// flushed or the buffer is full, to a debug sink (the debugger output, the console or the UDP log).
// A piece handed over never exceeds 1023 characters and never ends inside a character: a UTF-8
// sequence or a UTF-16 surrogate pair that does not fit stays for the next piece, so that every
// datagram of the log is valid UTF-8 on its own.
//
// The wide stream (char16_t) takes text and std::flush; the standard library has no character
// classification for char16_t, so std::endl and number formatting work on the narrow stream only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace Orb
{

// Where a debug buffer delivers its text.
class IDebugTextSink
{
public:
    virtual void DeliverDebugText(std::string_view text) = 0;
    virtual void DeliverDebugText(std::u16string_view text) = 0;

protected:
    ~IDebugTextSink() = default;
};

namespace DebugText
{

// Length of the longest prefix of a full buffer that ends on a character boundary. A malformed tail
// (no lead unit where one must be) is not held back.
inline size_t CompleteLength(const char* text, size_t length)
{
    size_t start = length;
    while (start > 0 && length - start < 4 && (static_cast<uint8_t>(text[start - 1]) & 0xC0) == 0x80)
    {
        --start;
    }
    if (start == 0)
    {
        return length;
    }
    const uint8_t lead = static_cast<uint8_t>(text[start - 1]);
    size_t sequenceLength = 1;
    if ((lead & 0xE0) == 0xC0)
    {
        sequenceLength = 2;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        sequenceLength = 3;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        sequenceLength = 4;
    }
    const size_t leadIndex = start - 1;
    return leadIndex + sequenceLength > length && leadIndex > 0 ? leadIndex : length;
}

inline size_t CompleteLength(const char16_t* text, size_t length)
{
    const bool endsWithHighSurrogate = length > 1 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF;
    return endsWithHighSurrogate ? length - 1 : length;
}

} // namespace DebugText

// The one lock of every debug write path: the debug streams' buffers, the debugger output, the console
// and the UDP sink. The engine's worker, the MIDI threads and the user-interface thread all log.
// Recursive, since a delivery may write to a stream that is itself a debug stream (standard error
// once the console has it). Never destroyed: text is still delivered while statics go at exit.
std::recursive_mutex& DebugWriteLock();

// The buffer keeps no put area for the stream to write into directly: every character goes through
// overflow or xsputn, which take the write lock, so writers on several threads cannot corrupt it.
template <class CharT, class Traits = std::char_traits<CharT>>
class basic_debugbuf : public std::basic_streambuf<CharT, Traits>
{
public:
    using int_type = typename Traits::int_type;

    // The most characters one piece of debug text carries.
    static constexpr std::streamsize kPieceLength = 1023;

    explicit basic_debugbuf(IDebugTextSink& sink) : mSink(sink) {}

    // Text still buffered is delivered; a buffer that was never written to delivers nothing.
    ~basic_debugbuf() override
    {
        std::lock_guard lock(DebugWriteLock());
        if (mUsed || mLength != 0)
        {
            DeliverAll();
        }
    }

    basic_debugbuf(const basic_debugbuf&) = delete;
    basic_debugbuf& operator=(const basic_debugbuf&) = delete;

    std::streamsize GetBufferedLength() const
    {
        std::lock_guard lock(DebugWriteLock());
        return static_cast<std::streamsize>(mLength);
    }

protected:
    // Delivers everything buffered, even nothing: the UDP sink makes its socket on the first sync.
    int sync() override
    {
        std::lock_guard lock(DebugWriteLock());
        mUsed = true;
        DeliverAll();
        return 0;
    }

    std::streamsize xsputn(const CharT* data, std::streamsize count) override
    {
        if (count <= 0)
        {
            return 0;
        }
        std::lock_guard lock(DebugWriteLock());
        mUsed = true;
        size_t written = 0;
        const size_t total = static_cast<size_t>(count);
        while (written < total)
        {
            if (mLength == kCapacity)
            {
                DeliverFullPiece();
            }
            const size_t take = std::min(kCapacity - mLength, total - written);
            Traits::copy(mText + mLength, data + written, take);
            mLength += take;
            written += take;
        }
        return count;
    }

    int_type overflow(int_type c) override
    {
        std::lock_guard lock(DebugWriteLock());
        mUsed = true;
        if (Traits::eq_int_type(c, Traits::eof()))
        {
            return Traits::not_eof(c);
        }
        if (mLength == kCapacity)
        {
            DeliverFullPiece();
        }
        mText[mLength++] = Traits::to_char_type(c);
        return c;
    }

private:
    static constexpr size_t kCapacity = static_cast<size_t>(kPieceLength);

    void DeliverAll()
    {
        const size_t length = mLength;
        mLength = 0;
        mSink.DeliverDebugText(std::basic_string_view<CharT>(mText, length));
    }

    // The buffer is full and more text follows: deliver up to the last whole character and keep the
    // rest at the front of the buffer.
    void DeliverFullPiece()
    {
        const size_t complete = DebugText::CompleteLength(mText, mLength);
        mSink.DeliverDebugText(std::basic_string_view<CharT>(mText, complete));
        Traits::move(mText, mText + complete, mLength - complete);
        mLength -= complete;
    }

    IDebugTextSink& mSink;
    CharT mText[kPieceLength];
    size_t mLength = 0;
    bool mUsed = false;
};

template <class CharT, class Traits = std::char_traits<CharT>>
class basic_dostream : public std::basic_ostream<CharT, Traits>
{
public:
    explicit basic_dostream(IDebugTextSink& sink) : std::basic_ostream<CharT, Traits>(nullptr), mBuffer(sink)
    {
        this->rdbuf(&mBuffer);
    }

    basic_debugbuf<CharT, Traits>& GetBuffer() { return mBuffer; }

private:
    basic_debugbuf<CharT, Traits> mBuffer;
};

} // namespace Orb
