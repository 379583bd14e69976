/*
 * Implements the two copy-on-write string forms over a reference-counted LBuffer. A normal
 * string's buffer is shareable and holds exactly length + 1 units, so GetLength is read from the
 * size. A locked string's buffer is unshareable and longer than the text, so its length is found
 * by scanning for the first zero within the room. Nearly every mutator branches on IsLocked: a
 * normal string takes a fresh buffer, so characters other strings share are never written, while a
 * locked string is written in place and grown through GrowLocked. Conversions write into an
 * oversized buffer that FinishConverted then trims.
 */
#include "OrbFramework/Utilities/Storage/String.h"

#include "OrbFramework/Utilities/Storage/StringCase.h"
#include "OrbFramework/Utilities/Storage/TextConversion.h"

#include <cstring>
#include <string>
#include <string_view>

namespace Orb
{

namespace
{

// Length of text, looking at no more than maxLength units (the text need not be terminated there).
template <class C> uint32_t BoundedLength(const C* text, uint32_t maxLength)
{
    // Stops at the first zero or at maxLength, whichever comes first. For example, "ab" with
    // maxLength 5 gives 2, and "abcdef" with maxLength 3 gives 3 without reading index 3.
    uint32_t length = 0;
    while (length < maxLength && text[length] != 0)
        ++length;
    return length;
}

// Byte size of units characters, refusing what does not fit the 32-bit buffer sizes.
template <class C> uint32_t BytesFor(uint64_t units)
{
    // The product is taken in 64 bits so it cannot wrap. For a WString, 0x80000000 units make
    // 0x100000000 bytes, which is above UINT32_MAX and throws instead of allocating a short
    // buffer.
    const uint64_t bytes = units * sizeof(C);
    if (bytes > UINT32_MAX)
        ThrowBadAlloc();
    return static_cast<uint32_t>(bytes);
}

// set ends at its first zero, so a zero unit is never reported as contained.
template <class C> bool Contains(const C* set, C unit)
{
    for (; *set != 0; ++set)
        if (*set == unit)
            return true;
    return false;
}

// The default set for the argument-free TrimLeft and TrimRight; the trailing zero ends the set for
// Contains.
template <class C> constexpr C kBlanks[] = {C(' '), C('\t'), C('\r'), C('\n'), C(0)};

} // namespace

// ---- storage ----

template <class C, class O> const ConstRCPtr<LIBuffer>& StringT<C, O>::EmptyBuffer()
{
    // Made on first use and never destroyed: strings that outlive static destruction may still share it.
    static const ConstRCPtr<LIBuffer>* const empty =
        new ConstRCPtr<LIBuffer>(Buffer::Create(sizeof(C), 0, true));
    return *empty;
}

// A new shareable-size buffer of length + 1 units with the terminator written. text need not be
// terminated, and when length is 0 it is not read at all.
template <class C, class O> ConstRCPtr<LIBuffer> StringT<C, O>::NewBuffer(const C* text, uint32_t length)
{
    ConstRCPtr<LIBuffer> handle = Buffer::Create(BytesFor<C>(uint64_t(length) + 1), 0, false);
    C* data = reinterpret_cast<C*>(static_cast<const Buffer*>(handle.Get())->GetTypedData());
    if (length > 0)
        std::memcpy(data, text, length * sizeof(C));
    data[length] = 0;
    return handle;
}

// When the locked buffer holds no zero, the whole room counts as text.
template <class C, class O> uint32_t StringT<C, O>::LockedLength() const
{
    return BoundedLength(GetData(), GetRoom());
}

// GrowSize may move the buffer, so the data pointer is fetched again after it. Enough room leaves
// the buffer untouched.
template <class C, class O> C* StringT<C, O>::GrowLocked(uint32_t units)
{
    if (GetRoom() < units)
        GetWritableBuffer()->GrowSize(BytesFor<C>(units));
    return GetWritableData();
}

// A normal string takes a new buffer. A locked one keeps its buffer and lock, and memmove is used
// because text may point into that same buffer.
template <class C, class O> void StringT<C, O>::ReplaceText(const C* text, uint32_t length)
{
    if (!IsLocked())
    {
        mHandle = NewBuffer(text, length);
        return;
    }
    if (GetRoom() < uint64_t(length) + 1)
    {
        // The text may live in this very buffer: keep a copy across the move.
        const ConstRCPtr<LIBuffer> copy = NewBuffer(text, length);
        C* data = GrowLocked(length + 1);
        std::memcpy(data, static_cast<const Buffer*>(copy.Get())->GetTypedData(), length * sizeof(C));
        data[length] = 0;
        return;
    }
    C* data = GetWritableData();
    std::memmove(data, text, length * sizeof(C));
    data[length] = 0;
}

// ---- construction and assignment ----

template <class C, class O> StringT<C, O>::StringT() : mHandle(EmptyBuffer()) {}

// The copy from a locked source is normal and exactly sized. This keeps locked buffers private to
// the string that locked them.
template <class C, class O> StringT<C, O>::StringT(const StringT& other)
{
    if (other.IsLocked())
        mHandle = NewBuffer(other.GetData(), other.GetLength());
    else
        mHandle = other.mHandle;
}

template <class C, class O>
StringT<C, O>::StringT(StringT&& other) noexcept : mHandle(std::move(other.mHandle))
{
    // The moved-from string gets the shared empty buffer instead of a null handle. Every method
    // dereferences mHandle, and every constructor shown gives it a buffer.
    other.mHandle = EmptyBuffer();
}

template <class C, class O> StringT<C, O>::StringT(const C* text) : mHandle(EmptyBuffer())
{
    Assign(text, kWholeText);
}

template <class C, class O> StringT<C, O>::StringT(const C* text, uint32_t maxLength) : mHandle(EmptyBuffer())
{
    Assign(text, maxLength);
}

template <class C, class O> StringT<C, O>::StringT(const O* text)
{
    // A length of -1 converts the whole text including its terminator; see ConversionLength.
    ConvertFromOther(mHandle, text, -1);
}

template <class C, class O> StringT<C, O>::StringT(const OtherString& other)
{
    // The terminator is converted too (so a lone surrogate at the end is kept), unless a locked source
    // has none inside its buffer.
    const uint32_t length = other.GetLength();
    // A normal source always has a zero at index length. A locked source has one only when length
    // < room: with room 4 holding "abcd", length is 4, so only 4 units are converted.
    const bool terminated = !other.IsLocked() || length < other.GetRoom();
    ConvertFromOther(mHandle, other.GetData(), static_cast<int32_t>(terminated ? length + 1 : length));
}

template <class C, class O> StringT<C, O>::StringT(C c)
{
    const C text[2] = {c, 0};
    // A zero character still gets its own buffer of one terminator, not the shared empty one.
    mHandle = NewBuffer(text, c == 0 ? 0 : 1);
}

template <class C, class O> StringT<C, O>::~StringT() = default;

template <class C, class O> StringT<C, O>& StringT<C, O>::operator=(const StringT& other)
{
    // A locked target keeps its buffer and lock. The text is cut to its room by Assign, which uses
    // memmove, so assigning a string to itself does not corrupt it.
    if (IsLocked())
        Assign(other.GetData(), kWholeText);
    else if (other.IsLocked())
        mHandle = NewBuffer(other.GetData(), other.GetLength()); // a locked buffer is never shared
    else
        mHandle = other.mHandle;
    return *this;
}

template <class C, class O> StringT<C, O>& StringT<C, O>::operator=(StringT&& other) noexcept
{
    if (this == &other)
        return *this;
    if (IsLocked())
    {
        // The source is left as it was; only a normal target takes over the buffer and empties the
        // source.
        Assign(other.GetData(), kWholeText); // in place, no allocation
        return *this;
    }
    mHandle = std::move(other.mHandle);
    other.mHandle = EmptyBuffer();
    return *this;
}

template <class C, class O> StringT<C, O>& StringT<C, O>::operator=(const C* text)
{
    Assign(text, kWholeText);
    return *this;
}

template <class C, class O> int32_t StringT<C, O>::Assign(const C* text, uint32_t maxLength)
{
    // Empty keeps a locked string locked and only clears its first unit.
    if (text == nullptr || text[0] == 0 || maxLength == 0)
    {
        Empty();
        return S_OK;
    }
    // The text is read only up to maxLength or its first zero.
    uint32_t length = BoundedLength(text, maxLength);
    if (!IsLocked())
    {
        mHandle = NewBuffer(text, length);
        return S_OK;
    }
    // Never past the room the lock gave: the rest of the text is cut.
    const uint32_t room = GetRoom() - 1;
    if (length > room)
        length = room;
    C* data = GetWritableData();
    std::memmove(data, text, length * sizeof(C));
    data[length] = 0;
    return S_OK;
}

template <class C, class O> int32_t StringT<C, O>::Assign(const O* text, int32_t length)
{
    if (text == nullptr || text[0] == 0 || length == 0)
    {
        Empty();
        return S_OK;
    }
    ConstRCPtr<LIBuffer> converted;
    // The text is converted into a temporary first. A locked string then copies it in, cut to its
    // room like any Assign. The conversion's result is returned even when that cut drops more of
    // the text.
    const int32_t result = ConvertFromOther(converted, text, length);
    if (IsLocked())
        Assign(reinterpret_cast<const C*>(static_cast<const Buffer*>(converted.Get())->GetTypedData()),
               kWholeText);
    else
        mHandle = std::move(converted);
    return result;
}

template <class C, class O> void StringT<C, O>::Empty()
{
    // A locked string keeps its buffer and room; a normal one drops its buffer for the shared
    // empty one.
    if (IsLocked())
        GetWritableData()[0] = 0;
    else
        mHandle = EmptyBuffer();
}

// ---- lock ----

template <class C, class O> C* StringT<C, O>::Lock(uint32_t n)
{
    // A second Lock fails without changing anything, so each Lock needs exactly one Unlock.
    if (IsLocked())
        return nullptr;
    if (n == 0)
        n = GetLength() + 1;
    const uint32_t bytes = BytesFor<C>(n);
    // A buffer other strings share is never made writable; this string gets its own copy from
    // CopyRange instead, and an empty copy throws. A sole owner's buffer is simply resized.
    if (mHandle->GetReferenceCount() > 1)
    {
        ConstRCPtr<LIBuffer> copy = mHandle->CopyRange(bytes, 0);
        if (copy.IsEmpty())
            ORB_THROW_RUNTIME_ERROR();
        mHandle = std::move(copy);
    }
    else
    {
        GetWritableBuffer()->SetSize(bytes);
    }
    // Clearing shareability is what IsLocked and GetLength read. From here on the length is
    // scanned, not taken from the size.
    GetWritableBuffer()->SetUnshareable(true);
    C* data = GetWritableData();
    // Cuts a text longer than the room. For example, "hello" with Lock(3) leaves "he" and a zero
    // at index 2.
    data[n - 1] = 0;
    return data;
}

template <class C, class O> int32_t StringT<C, O>::Unlock()
{
    if (!IsLocked())
        return S_FALSE;
    // The text ends at the first zero the caller left. For example, Lock(10) followed by writing
    // "abc" gives length 3, and the buffer shrinks to 4 units.
    const uint32_t length = LockedLength();
    if (length == 0)
    {
        // Releases the private buffer instead of keeping an empty unshared one.
        mHandle = EmptyBuffer();
        return S_OK;
    }
    Buffer* buffer = GetWritableBuffer();
    buffer->SetSize(BytesFor<C>(uint64_t(length) + 1));
    // A text that filled the whole buffer had no terminator inside it.
    GetWritableData()[length] = 0;
    buffer->SetUnshareable(false);
    return S_OK;
}

// ---- pieces ----

template <class C, class O> StringT<C, O> StringT<C, O>::SubString(int32_t start, int32_t count) const
{
    // int64 arithmetic lets start and count take any int32 value without overflow.
    const int64_t length = GetLength();
    int64_t first = start;
    int64_t taken = count;
    if (first < 0)
    {
        // Example with length 5: start -7 and count 4 give first -2, so taken becomes 2 and
        // characters 0 and 1 are returned. Start -7 and count 2 reach nothing and return the empty
        // string.
        first += length;
        if (first < 0)
        {
            // What lies before the string is taken off the count; a count that does not reach into the
            // string takes nothing.
            if (taken >= 0 && taken + first <= 0)
                return StringT();
            if (taken >= 0)
                taken += first;
            first = 0;
        }
    }
    if (first >= length || taken == 0)
        return StringT();
    // A negative count or one passing the end takes the rest. For example, length 5, start 3,
    // count -1 gives 2 characters.
    if (taken < 0 || first + taken > length)
        taken = length - first;
    // The whole of a normal string shares its buffer; a locked one is never shared, so it is
    // copied.
    if (first == 0 && taken == length && !IsLocked())
        return *this;
    StringT piece;
    piece.mHandle = NewBuffer(GetData() + first, static_cast<uint32_t>(taken));
    return piece;
}

template <class C, class O> StringT<C, O> StringT<C, O>::SubString(int32_t start) const
{
    // The count is clamped to int32. With length 5 and start -2, count is 7, which SubString cuts
    // to the last 2 characters.
    const int64_t count = int64_t(GetLength()) - start;
    return SubString(start, count > INT32_MAX ? INT32_MAX : count < INT32_MIN ? INT32_MIN : int32_t(count));
}

template <class C, class O> bool StringT<C, O>::Remove(uint32_t pos, uint32_t count)
{
    const uint32_t length = GetLength();
    // pos must lie inside the string even when count is 0. With length 5, Remove(4, 0) returns
    // true but Remove(5, 0) returns false.
    if (pos >= length || uint64_t(pos) + count > length)
        return false;
    if (count == 0)
        return true;
    const C* data = GetData();
    // A locked string shifts its tail in place and keeps its room.
    if (IsLocked())
    {
        C* writable = GetWritableData();
        std::memmove(writable + pos, writable + pos + count, (length - pos - count) * sizeof(C));
        writable[length - count] = 0;
        return true;
    }
    // A normal string builds a new buffer without the removed range, so strings that shared the
    // old buffer are unaffected.
    ConstRCPtr<LIBuffer> joined = Buffer::Create(BytesFor<C>(uint64_t(length - count) + 1), 0, false);
    C* target = reinterpret_cast<C*>(static_cast<const Buffer*>(joined.Get())->GetTypedData());
    std::memcpy(target, data, pos * sizeof(C));
    std::memcpy(target + pos, data + pos + count, (length - pos - count) * sizeof(C));
    target[length - count] = 0;
    mHandle = std::move(joined);
    return true;
}

// ---- joining ----

template <class C, class O> StringT<C, O>& StringT<C, O>::operator+=(const StringT& s)
{
    const uint32_t appended = s.GetLength();
    if (appended == 0)
        return *this;
    const uint32_t length = GetLength();
    // total includes the terminator. The limit keeps the result's length at or below kWholeText.
    const uint64_t total = uint64_t(length) + appended + 1;
    if (total > kWholeText + 1)
        ThrowBadAlloc();
    const bool wasLocked = IsLocked();
    C* target;
    if (wasLocked)
    {
        target = GrowLocked(static_cast<uint32_t>(total));
        target[length + appended] = 0;
    }
    else
    {
        // A normal string is locked to exactly total units, which copies a shared buffer. Unlock
        // below then makes it normal again at that exact size.
        target = Lock(static_cast<uint32_t>(total));
    }
    // Read s only now: it may be this string, whose buffer has just moved.
    std::memmove(target + length, s.GetData(), appended * sizeof(C));
    target[length + appended] = 0;
    if (!wasLocked)
        Unlock();
    return *this;
}

template <class C, class O> StringT<C, O>& StringT<C, O>::operator+=(C c)
{
    // The same as appending a one-character string, without making one.
    if (c == 0)
        return *this;
    // Appending once more at kWholeText characters would exceed the length limit, so it throws
    // instead.
    const uint32_t length = GetLength();
    if (length >= kWholeText)
        ThrowBadAlloc();
    C* target;
    if (IsLocked())
        target = GrowLocked(length + 2);
    else if (mHandle->GetReferenceCount() == 1)
    {
        // The size stays exact (length + 1 characters); the block grows geometrically beneath it.
        GetWritableBuffer()->GrowSize(BytesFor<C>(uint64_t(length) + 2));
        target = GetWritableData();
    }
    else
    {
        // Another string shares the buffer: the text is copied into a new one, and the others keep
        // the old characters.
        ConstRCPtr<LIBuffer> grown = Buffer::Create(BytesFor<C>(uint64_t(length) + 2), 0, false);
        target = reinterpret_cast<C*>(static_cast<const Buffer*>(grown.Get())->GetTypedData());
        std::memcpy(target, GetData(), length * sizeof(C));
        mHandle = std::move(grown);
    }
    target[length] = c;
    target[length + 1] = 0;
    return *this;
}

// The byte goes through Insert as a one-byte UTF-8 text, so it is appended only as far as that
// conversion yields characters. A zero byte is an empty text and appends nothing.
template <class C, class O> StringT<C, O>& StringT<C, O>::operator+=(O c) requires std::is_same_v<C, char16_t>
{
    const char text[2] = {static_cast<char>(c), 0};
    Insert(GetLength(), text);
    return *this;
}

template <class C, class O> int32_t StringT<C, O>::Insert(uint32_t pos, const StringT& s)
{
    const uint32_t length = GetLength();
    if (pos > length)
        return E_INVALIDARG;
    // Appending goes through operator+= on a copy of s.
    if (pos == length)
    {
        *this += StringT(s);
        return S_OK;
    }
    const uint32_t inserted = s.GetLength();
    if (inserted == 0)
        return S_OK;
    const uint64_t total = uint64_t(length) + inserted;
    if (total >= kWholeText)
        ThrowBadAlloc();
    // The result is assembled in a separate buffer, reading this string and s before anything
    // changes. That is what allows s to be this string itself.
    StringT joined;
    joined.mHandle = Buffer::Create(BytesFor<C>(total + 1), 0, false);
    C* target = joined.GetWritableData();
    std::memcpy(target, GetData(), pos * sizeof(C));
    std::memcpy(target + pos, s.GetData(), inserted * sizeof(C));
    std::memcpy(target + pos + inserted, GetData() + pos, (length - pos) * sizeof(C));
    target[total] = 0;
    // A locked string keeps its lock, growing its buffer through ReplaceText when needed. A normal
    // one takes the new buffer.
    if (IsLocked())
        ReplaceText(joined.GetData(), static_cast<uint32_t>(total));
    else
        mHandle = std::move(joined.mHandle);
    return S_OK;
}

template <class C, class O> int32_t StringT<C, O>::Insert(uint32_t pos, const C* text, uint32_t count)
{
    if (pos > GetLength())
        return E_INVALIDARG;
    // A null text inserts nothing and still returns 0.
    if (text == nullptr)
        return S_OK;
    return Insert(pos, StringT(text, count < kWholeText ? count : kWholeText));
}

template <class C, class O> int32_t StringT<C, O>::Insert(uint32_t pos, const O* text)
{
    if (pos > GetLength())
        return E_INVALIDARG;
    return Insert(pos, StringT(text));
}

template <class C, class O> StringT<C, O> operator+(const StringT<C, O>& a, const StringT<C, O>& b)
{
    // The copy shares a's buffer when a is normal. The append then gives it its own buffer.
    StringT<C, O> joined(a);
    joined += b;
    return joined;
}

template <class C, class O> StringT<C, O> operator+(const StringT<C, O>& a, const C* b)
{
    return a + StringT<C, O>(b);
}

template <class C, class O> StringT<C, O> operator+(const C* a, const StringT<C, O>& b)
{
    return StringT<C, O>(a) + b;
}

// ---- comparison ----

template <class C, class O> bool StringT<C, O>::operator==(const C* text) const
{
    if (text == nullptr || text[0] == 0)
        return IsEmpty();
    const C* data = GetData();
    const uint32_t length = GetLength();
    // Mismatches are checked before text[length] is read, so text is never read past its own
    // terminator. "abc" against "ab" fails at index 2, where the text has its zero.
    for (uint32_t i = 0; i < length; ++i)
        if (text[i] != data[i])
            return false;
    return text[length] == 0;
}

template <class C, class O> bool StringT<C, O>::operator==(const StringT& other) const
{
    // Strings sharing one buffer are equal without comparing characters.
    if (mHandle == other.mHandle)
        return true;
    const uint32_t length = GetLength();
    return length == other.GetLength() &&
           std::char_traits<C>::compare(GetData(), other.GetData(), length) == 0;
}

template <class C, class O> bool StringT<C, O>::operator==(const O* text) const
{
    return *this == StringT(text);
}

template <class C, class O> bool StringT<C, O>::operator<(const StringT& other) const
{
    if (mHandle == other.mHandle)
        return false;
    return std::basic_string_view<C>(GetData(), GetLength()) <
           std::basic_string_view<C>(other.GetData(), other.GetLength());
}

template <class C, class O> int32_t StringT<C, O>::CompareNoCase(const StringT& other) const
{
    if (mHandle == other.mHandle)
        return 0;
    const C* a = GetData();
    const C* b = other.GetData();
    const uint32_t lengthA = GetLength();
    const uint32_t lengthB = other.GetLength();
    for (uint32_t i = 0; i < lengthA && i < lengthB; ++i)
    {
        // Units are compared unsigned, so a char of 0xE9 sorts above 'z' instead of below it as a
        // negative value. When all shared positions match, the shorter string is less.
        const auto left = static_cast<std::make_unsigned_t<C>>(ToLowerUnit(a[i]));
        const auto right = static_cast<std::make_unsigned_t<C>>(ToLowerUnit(b[i]));
        if (left != right)
            return left < right ? -1 : 1;
    }
    return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

// ---- search ----

template <class C, class O> int32_t StringT<C, O>::Find(const StringT& s, int32_t start) const
{
    const std::basic_string_view<C> text(GetData(), GetLength());
    const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    // from may equal the length, so an empty s is found at the end, while a non-empty s is not. A
    // start past the end gives -1.
    if (from > text.size())
        return -1;
    const size_t found = text.find(std::basic_string_view<C>(s.GetData(), s.GetLength()), from);
    return found == std::basic_string_view<C>::npos ? -1 : static_cast<int32_t>(found);
}

template <class C, class O> int32_t StringT<C, O>::Find(C c, int32_t start) const
{
    const std::basic_string_view<C> text(GetData(), GetLength());
    const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    // Unlike the string Find, a start at the end gives -1. A zero character is never found, since
    // it is not part of the text.
    if (from >= text.size() || c == 0)
        return -1;
    const size_t found = text.find(c, from);
    return found == std::basic_string_view<C>::npos ? -1 : static_cast<int32_t>(found);
}

template <class C, class O> int32_t StringT<C, O>::ReverseFind(C c) const
{
    if (c == 0)
        return -1;
    const size_t found = std::basic_string_view<C>(GetData(), GetLength()).rfind(c);
    return found == std::basic_string_view<C>::npos ? -1 : static_cast<int32_t>(found);
}

template <class C, class O> int32_t StringT<C, O>::ReverseFind(O c) const requires std::is_same_v<C, char16_t>
{
    const auto byte = static_cast<unsigned char>(c);
    // Only 7-bit bytes are widened; other bytes would be part of a multi-byte UTF-8 sequence.
    return byte >= 0x80 ? -1 : ReverseFind(static_cast<C>(byte));
}

// ---- transformations ----

template <class C, class O> StringT<C, O> StringT<C, O>::ToLower() const
{
    const uint32_t length = GetLength();
    StringT mapped;
    // Always a new buffer, even when no unit changes. Surrogates and multi-byte sequences are
    // mapped one unit at a time.
    mapped.mHandle = NewBuffer(GetData(), length);
    C* data = mapped.GetWritableData();
    for (uint32_t i = 0; i < length; ++i)
        data[i] = ToLowerUnit(data[i]);
    return mapped;
}

template <class C, class O> StringT<C, O> StringT<C, O>::ToUpper() const
{
    const uint32_t length = GetLength();
    StringT mapped;
    mapped.mHandle = NewBuffer(GetData(), length);
    C* data = mapped.GetWritableData();
    for (uint32_t i = 0; i < length; ++i)
        data[i] = ToUpperUnit(data[i]);
    return mapped;
}

template <class C, class O> StringT<C, O>& StringT<C, O>::ReplaceChars(const C* set, C replacement)
{
    // A zero replacement is refused; it would end the text at the first replaced unit.
    if (set == nullptr || set[0] == 0 || replacement == 0)
        return *this;
    const uint32_t length = GetLength();
    const C* data = GetData();
    uint32_t first = 0;
    // Scans before locking, so a string with no unit to replace keeps sharing its buffer.
    while (first < length && !Contains(set, data[first]))
        ++first;
    if (first == length)
        return *this;
    // Shared characters are never written: a normal string writes into a private copy.
    const bool wasLocked = IsLocked();
    C* writable = wasLocked ? GetWritableData() : Lock(length + 1);
    for (uint32_t i = first; i < length; ++i)
        if (Contains(set, writable[i]))
            writable[i] = replacement;
    if (!wasLocked)
        Unlock();
    return *this;
}

template <class C, class O> StringT<C, O> StringT<C, O>::TrimLeft(const C* set) const
{
    if (set == nullptr)
        return *this;
    const uint32_t length = GetLength();
    const C* data = GetData();
    uint32_t first = 0;
    // A first of 0 makes SubString return this string itself, still sharing a normal buffer.
    while (first < length && Contains(set, data[first]))
        ++first;
    if (first == length)
        return *this; // nothing but set units: unchanged
    return SubString(static_cast<int32_t>(first));
}

template <class C, class O> StringT<C, O> StringT<C, O>::TrimLeft() const
{
    return TrimLeft(kBlanks<C>);
}

template <class C, class O> StringT<C, O> StringT<C, O>::TrimRight(const C* set) const
{
    if (set == nullptr)
        return *this;
    const C* data = GetData();
    uint32_t end = GetLength();
    while (end > 0 && Contains(set, data[end - 1]))
        --end;
    // An end of 0 gives the empty string, so an all-set text becomes empty here, unlike in
    // TrimLeft.
    return SubString(0, static_cast<int32_t>(end));
}

template <class C, class O> StringT<C, O> StringT<C, O>::TrimRight() const
{
    return TrimRight(kBlanks<C>);
}

template <class C, class O> StringT<C, O> StringT<C, O>::Trim() const
{
    // A string of blanks only is returned unchanged by TrimLeft, then emptied by TrimRight.
    return TrimLeft().TrimRight();
}

// ---- conversions ----

template <class C, class O> StringT<O, C> StringT<C, O>::ToUTF8() const requires std::is_same_v<C, char16_t>
{
    // Uses the OtherString converting constructor, which converts the terminator too when there is
    // one.
    return OtherString(*this);
}

template <class C, class O>
StringT<O, C> StringT<C, O>::ToUTF16() const requires(!std::is_same_v<C, char16_t>)
{
    return OtherString(*this);
}

template <class C, class O>
int32_t StringT<C, O>::ConvertFromOther(ConstRCPtr<LIBuffer>& handle, const O* text, int32_t length)
{
    // kIsWide picks the direction: UTF-8 into a WString, UTF-16 into an NString.
    if constexpr (kIsWide)
        return FromUTF8(handle, text, length);
    else
        return FromUTF16(handle, text, length);
}

namespace
{

// The units of text to convert: the whole text with its terminator for a negative length; otherwise at
// most length units, with the terminator when the text ends within them. Never reads past either.
template <class C> uint32_t ConversionLength(const C* text, int32_t length)
{
    // Examples for "abc": length -1 gives 4 with the terminator; 2 gives 2; 5 gives 4, since the
    // zero is within the limit.
    const uint32_t limit = length < 0 ? UINT32_MAX - 1 : static_cast<uint32_t>(length);
    const uint32_t found = BoundedLength(text, limit);
    return found < limit ? found + 1 : found;
}

// Sets the buffer to the units before the first zero plus one terminator.
template <class C, class Buffer> void FinishConverted(Buffer* buffer, C* start, C* end)
{
    *end = 0;
    // A zero converted from the source (the terminator) ends the text. The size is then cut to the
    // text plus one terminator, so GetLength reads the right length.
    const uint32_t units = BoundedLength(start, static_cast<uint32_t>(end - start));
    start[units] = 0;
    buffer->SetSize(static_cast<uint32_t>((units + 1) * sizeof(C)));
}

} // namespace

template <class C, class O>
int32_t StringT<C, O>::FromUTF8(ConstRCPtr<LIBuffer>& handle, const char* text,
                                int32_t length) requires std::is_same_v<C, char16_t>
{
    if (text == nullptr || text[0] == 0 || length == 0)
    {
        handle = EmptyBuffer();
        return S_OK;
    }
    // Each UTF-8 byte yields at most one UTF-16 unit, so count units suffice. One more unit holds
    // the zero FinishConverted writes at target.
    const uint32_t count = ConversionLength(text, length);
    ConstRCPtr<LIBuffer> converted = Buffer::Create(BytesFor<char16_t>(uint64_t(count) + 1), 0, false);
    auto* buffer = const_cast<Buffer*>(static_cast<const Buffer*>(converted.Get()));
    auto* start = reinterpret_cast<char16_t*>(buffer->GetTypedData());
    const char* source = text;
    char16_t* target = start;
    const ConversionResult result =
        ConvertUTF8ToUTF16(&source, text + count, &target, start + count, ConversionMode::Lenient);
    FinishConverted(buffer, start, target);
    handle = std::move(converted);
    // Whatever the result, handle holds the text converted before the conversion stopped.
    return result == ConversionResult::Ok ? S_OK : E_FAIL;
}

template <class C, class O>
int32_t StringT<C, O>::FromUTF16(ConstRCPtr<LIBuffer>& handle, const char16_t* text,
                                 int32_t length) requires(!std::is_same_v<C, char16_t>)
{
    if (text == nullptr || text[0] == 0 || length == 0)
    {
        handle = EmptyBuffer();
        return S_OK;
    }
    const uint32_t count = ConversionLength(text, length);
    // At most three bytes per unit (a surrogate pair gives four for two units).
    ConstRCPtr<LIBuffer> converted = Buffer::Create(BytesFor<char>(uint64_t(count) * 3 + 1), 0, false);
    auto* buffer = const_cast<Buffer*>(static_cast<const Buffer*>(converted.Get()));
    char* start = buffer->GetTypedData();
    const char16_t* source = text;
    char* target = start;
    const ConversionResult result = ConvertUTF16ToUTF8(&source, text + count, &target,
                                                       start + uint64_t(count) * 3, ConversionMode::Lenient);
    FinishConverted(buffer, start, target);
    handle = std::move(converted);
    return result == ConversionResult::Ok ? S_OK : E_FAIL;
}

WString StringToString(const WString& text)
{
    // The returned copy shares the buffer of a normal text.
    return text;
}

// Matches the extern template declarations in String.h, so the member definitions here are
// compiled for both forms in this file.
template class StringT<char16_t, char>;
template class StringT<char, char16_t>;
// The free operator+ templates are defined here too, so each needed combination is instantiated
// explicitly.
template WString operator+(const WString&, const WString&);
template WString operator+(const WString&, const char16_t*);
template WString operator+(const char16_t*, const WString&);
template NString operator+(const NString&, const NString&);
template NString operator+(const NString&, const char*);
template NString operator+(const char*, const NString&);

} // namespace Orb
