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

template <class CharT, class Traits = std::char_traits<CharT>>
class basic_debugbuf : public std::basic_streambuf<CharT, Traits>
{
public:
    using int_type = typename Traits::int_type;

    // The most characters one piece of debug text carries.
    static constexpr std::streamsize kPieceLength = 1023;

    explicit basic_debugbuf(IDebugTextSink& sink) : mSink(sink) { this->setp(mText, mText + kPieceLength); }

    // Text still buffered is delivered; a buffer that was never written to delivers nothing.
    ~basic_debugbuf() override
    {
        if (mUsed || this->pptr() != this->pbase())
        {
            basic_debugbuf::sync();
        }
    }

    basic_debugbuf(const basic_debugbuf&) = delete;
    basic_debugbuf& operator=(const basic_debugbuf&) = delete;

    std::streamsize GetBufferedLength() const { return this->pptr() - this->pbase(); }

protected:
    // Delivers everything buffered, even nothing: the UDP sink makes its socket on the first sync.
    int sync() override
    {
        mUsed = true;
        const size_t length = static_cast<size_t>(GetBufferedLength());
        this->setp(mText, mText + kPieceLength);
        mSink.DeliverDebugText(std::basic_string_view<CharT>(mText, length));
        return 0;
    }

    std::streamsize xsputn(const CharT* data, std::streamsize count) override
    {
        if (count <= 0)
        {
            return 0;
        }
        mUsed = true;
        std::streamsize written = 0;
        while (written < count)
        {
            if (this->pptr() == this->epptr())
            {
                DeliverFullPiece();
            }
            const std::streamsize take =
                std::min<std::streamsize>(this->epptr() - this->pptr(), count - written);
            Traits::copy(this->pptr(), data + written, static_cast<size_t>(take));
            this->pbump(static_cast<int>(take));
            written += take;
        }
        return count;
    }

    int_type overflow(int_type c) override
    {
        mUsed = true;
        if (Traits::eq_int_type(c, Traits::eof()))
        {
            return Traits::not_eof(c);
        }
        if (this->pptr() == this->epptr())
        {
            DeliverFullPiece();
        }
        *this->pptr() = Traits::to_char_type(c);
        this->pbump(1);
        return c;
    }

private:
    // The buffer is full and more text follows: deliver up to the last whole character and keep the
    // rest at the front of the buffer.
    void DeliverFullPiece()
    {
        const size_t length = static_cast<size_t>(GetBufferedLength());
        const size_t complete = DebugText::CompleteLength(mText, length);
        mSink.DeliverDebugText(std::basic_string_view<CharT>(mText, complete));
        Traits::move(mText, mText + complete, length - complete);
        this->setp(mText, mText + kPieceLength);
        this->pbump(static_cast<int>(length - complete));
    }

    IDebugTextSink& mSink;
    CharT mText[kPieceLength];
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
