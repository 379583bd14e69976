// Reference-counted copy-on-write strings: Orb::WString (UTF-16, char16_t) and Orb::NString (8-bit,
// UTF-8 by convention), with the conversions between them.
//
// The characters live in a reference-counted buffer that copies share: copying or passing a string
// copies no characters. A string is normal (its buffer holds exactly the text and one terminating zero)
// or locked: Lock gives it a private buffer that may be written through the returned pointer, longer
// than the text (which ends at the first zero); Unlock makes it normal again. Lengths and positions
// count code units (char16_t or char).
//
// Writing past a locked buffer is never done: Assign and operator= into a locked string truncate the
// text to the room Lock gave; appending and inserting grow the locked buffer (which may move it, so
// the pointer from Lock is then stale). Format output is cut at 16383 units.
#pragma once

#include "OrbFramework/Utilities/Storage/LBuffer.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdarg>
#include <cstdint>
#include <type_traits>

namespace Orb
{

template <class C, class O> class StringT;
template <class C, class O> class StringArrayT;

using WString = StringT<char16_t, char>;
using NString = StringT<char, char16_t>;

template <class C, class O> class StringT
{
    static_assert((std::is_same_v<C, char16_t> && std::is_same_v<O, char>) ||
                      (std::is_same_v<C, char> && std::is_same_v<O, char16_t>),
                  "a wide (char16_t) or a narrow (char) string");

public:
    using CharType = C;
    using OtherString = StringT<O, C>;
    // The character storage: granule 1, slack 128 bytes.
    using Buffer = LBufferT<1, 128>;
    static constexpr bool kIsWide = std::is_same_v<C, char16_t>;
    // "The whole text" for maximum lengths and counts.
    static constexpr uint32_t kWholeText = 0x7FFFFFFE;

    // Shares the process-wide empty buffer.
    StringT();
    // A normal source shares its buffer; a locked source's characters are copied.
    StringT(const StringT& other);
    // Takes the other's buffer and state (a locked source stays locked here); the other becomes empty.
    StringT(StringT&& other) noexcept;
    StringT(const C* text);
    StringT(const C* text, uint32_t maxLength);
    // The converted other form: UTF-8 to UTF-16 for WString, UTF-16 to UTF-8 for NString. Ill-formed
    // input yields the part converted before it.
    StringT(const O* text);
    StringT(const OtherString& other);
    // One character; the zero character gives an empty string with its own buffer.
    explicit StringT(C c);
    virtual ~StringT();

    // A normal target shares a normal source's buffer; a locked target copies the characters into its
    // own buffer (cut to its room).
    StringT& operator=(const StringT& other);
    StringT& operator=(StringT&& other) noexcept;
    StringT& operator=(const C* text);

    // At most maxLength characters of text (null or empty: the empty string). A locked string copies
    // them into its buffer in place, cut to its room; a normal string takes a new buffer. Returns 0.
    int32_t Assign(const C* text, uint32_t maxLength = kWholeText);
    // The other form converted, at most length units of it (negative: the whole text). Returns 0, or
    // E_FAIL when the text did not convert completely (the string then holds the part before the fault).
    int32_t Assign(const O* text, int32_t length);
    void Empty();

    uint32_t GetLength() const
    {
        const Buffer* buffer = GetBuffer();
        return buffer->IsShareable() ? buffer->GetSize() / sizeof(C) - 1 : LockedLength();
    }
    bool IsEmpty() const { return GetData()[0] == 0; }
    const C* GetData() const { return reinterpret_cast<const C*>(GetBuffer()->GetTypedData()); }
    bool IsLocked() const { return !GetBuffer()->IsShareable(); }
    // The storage handle; copies that share it share their characters.
    const ConstRCPtr<LIBuffer>& GetHandle() const { return mHandle; }

    // Makes the buffer private and writable with room for n characters including the terminator (0: the
    // length + 1); a longer text is cut to n - 1. Returns the characters, or null when already locked.
    C* Lock(uint32_t n = 0);
    // Ends the lock: 0, or 1 when the string was not locked.
    int32_t Unlock();

    // count characters from start. A negative start counts from the end; what still lies before the
    // start of the string is taken off the count. A count that passes the end (also any negative count)
    // stops at the end. A start at or past the end, or nothing left to take, gives the empty string.
    StringT SubString(int32_t start, int32_t count) const;
    StringT SubString(int32_t start) const;
    StringT Left(int32_t n) const { return SubString(0, n); }
    StringT Right(int32_t n) const { return SubString(-n, n); }
    // Removes count characters from pos when that range lies inside the string; false changes nothing.
    bool Remove(uint32_t pos, uint32_t count);

    StringT& operator+=(const StringT& s);
    StringT& operator+=(C c);
    // One byte read as UTF-8: a byte of 0x80 or above appends nothing.
    StringT& operator+=(O c) requires std::is_same_v<C, char16_t>;
    // E_INVALIDARG when pos is past the end (nothing changes), else 0. The string may be s itself.
    int32_t Insert(uint32_t pos, const StringT& s);
    // The first count characters of text (all of it when count is kWholeText or beyond its length).
    int32_t Insert(uint32_t pos, const C* text, uint32_t count = kWholeText);
    int32_t Insert(uint32_t pos, const O* text);

    // By code units, case-sensitive. A null or empty text equals only the empty string.
    bool operator==(const C* text) const;
    bool operator==(const StringT& other) const;
    bool operator==(const O* text) const;
    // Ordinal: the first differing code unit decides, a proper prefix is less.
    bool operator<(const StringT& other) const;
    // Ordinal after mapping both to lower case (StringCase.h): negative, 0 or positive.
    int32_t CompareNoCase(const StringT& other) const;

    // Index of the first occurrence at or after start (a negative start is 0), -1 when absent; an
    // empty s is found at start.
    int32_t Find(const StringT& s, int32_t start = 0) const;
    int32_t Find(C c, int32_t start = 0) const;
    // Index of the last occurrence of c, -1 when absent.
    int32_t ReverseFind(C c) const;
    // A 7-bit character widened; a byte of 0x80 or above is never found.
    int32_t ReverseFind(O c) const requires std::is_same_v<C, char16_t>;

    // New strings mapped unit by unit (StringCase.h).
    StringT ToLower() const;
    StringT ToUpper() const;
    // In place: every unit that occurs in set becomes replacement (0 changes nothing). Returns *this.
    StringT& ReplaceChars(const C* set, C replacement);
    // From the first unit not in set on; a string made only of set units comes back unchanged.
    StringT TrimLeft(const C* set) const;
    StringT TrimLeft() const;
    // Without the trailing units that are in set; a string made only of them becomes empty.
    StringT TrimRight(const C* set) const;
    StringT TrimRight() const;
    // TrimRight of TrimLeft, with " \t\r\n".
    StringT Trim() const;
    // The pieces between separator characters. An empty piece is kept between two separators and at
    // the start, a separator at the very end adds none; a string without separator (also the empty
    // string) gives one piece. maxCount limits the pieces, the last holding the rest of the string
    // unsplit; a negative maxCount means no limit, 0 gives no piece.
    StringArrayT<C, O> Split(const StringT& separators, int32_t maxCount = -1) const;

    OtherString ToUTF8() const requires std::is_same_v<C, char16_t>;
    OtherString ToUTF16() const requires(!std::is_same_v<C, char16_t>);
    // The number at the start of the text: leading blanks, a sign, then digits (and for ToFloat a
    // fraction and exponent, with "." always); 0 when there is none. ToInt saturates at the int32 range.
    double ToFloat() const;
    int32_t ToInt() const;

    // printf-style, Windows conventions: in a wide format %s and %c take wide (char16_t) text, %S, %hs
    // and %hc narrow (UTF-8) text; in a narrow format the other way round; %ls is always wide. %ld is 32
    // bits, %lld and %I64d 64 bits, %zd and %Id pointer-sized. Numbers use "." always. %n writes nothing.
    static StringT Format(const C* format, ...);
    static StringT FormatV(const C* format, va_list arguments);

    // Converts text (length units, negative: the whole text) into a new buffer held by handle. Returns 0,
    // or E_FAIL when the conversion stopped early; the handle then holds what was converted before.
    static int32_t FromUTF8(ConstRCPtr<LIBuffer>& handle, const char* text, int32_t length) requires std::is_same_v<C, char16_t>;
    static int32_t FromUTF16(ConstRCPtr<LIBuffer>& handle, const char16_t* text,
                             int32_t length) requires(!std::is_same_v<C, char16_t>);

private:
    const Buffer* GetBuffer() const { return static_cast<const Buffer*>(mHandle.Get()); }
    Buffer* GetWritableBuffer() const { return const_cast<Buffer*>(GetBuffer()); }
    C* GetWritableData() const { return reinterpret_cast<C*>(GetWritableBuffer()->GetTypedData()); }
    uint32_t GetRoom() const { return GetBuffer()->GetSize() / sizeof(C); }
    uint32_t LockedLength() const;
    // New text replacing the old, growing a locked buffer when the text does not fit.
    void ReplaceText(const C* text, uint32_t length);
    // Makes a locked buffer hold at least units characters.
    C* GrowLocked(uint32_t units);
    static ConstRCPtr<LIBuffer> NewBuffer(const C* text, uint32_t length);
    static const ConstRCPtr<LIBuffer>& EmptyBuffer();
    static int32_t ConvertFromOther(ConstRCPtr<LIBuffer>& handle, const O* text, int32_t length);

    ConstRCPtr<LIBuffer> mHandle;

    friend class StringT<O, C>;
};

template <class C, class O> StringT<C, O> operator+(const StringT<C, O>& a, const StringT<C, O>& b);
template <class C, class O> StringT<C, O> operator+(const StringT<C, O>& a, const C* b);
template <class C, class O> StringT<C, O> operator+(const C* a, const StringT<C, O>& b);

// printf-style construction; see StringT::Format.
WString Format(const char16_t* format, ...);
NString Format(const char* format, ...);

// value with a "." before the last decimals digits: (1234, 2) "12.34", (5, 2) ".05", (-5, 2) "-.05";
// decimals of 0 or less give the plain number.
WString FixedPointToString(int32_t value, int32_t decimals);
WString UnsignedFixedPointToString(uint32_t value, int32_t decimals);
// value with decimals digits after the point ("%.2lf" for 2); a negative decimals gives six.
WString DoubleToString(double value, int32_t decimals);
// A copy of its argument: the text of a reference-counted text (LWrapperStringable).
WString StringToString(const WString& text);

extern template class StringT<char16_t, char>;
extern template class StringT<char, char16_t>;

} // namespace Orb
