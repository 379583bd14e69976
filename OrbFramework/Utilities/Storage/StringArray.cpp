/*
 * Splits a string into a StringArrayT at every unit found in a set of separators, for both the
 * wide and the narrow string type. A leading separator and adjacent separators yield empty pieces.
 * A positive maxCount caps the number of pieces, and the last piece then keeps the rest of the
 * text unsplit.
 */
#include "OrbFramework/Utilities/Storage/StringArray.h"

#include <string_view>

namespace Orb
{

template <class C, class O>
StringArrayT<C, O> StringT<C, O>::Split(const StringT& separators, int32_t maxCount) const
{
    StringArrayT<C, O> pieces;
    // Zero asks for no pieces at all; any negative count means no cap.
    if (maxCount == 0)
        return pieces;
    const C* data = GetData();
    const uint32_t length = GetLength();
    const std::basic_string_view<C> separatorSet(separators.GetData(), separators.GetLength());
    auto isSeparator = [&separatorSet](C unit) { return separatorSet.find(unit) != separatorSet.npos; };

    uint32_t first = 0;
    while (first < length && !isSeparator(data[first]))
        ++first;
    // With no separator anywhere the result is a single element, the whole string, even when it is
    // empty.
    if (first == length)
    {
        pieces.Append(*this);
        return pieces;
    }

    uint32_t position = 0;
    while (position < length)
    {
        // With maxCount 2, "a,b,,c" split at "," gives "a" and then "b,,c"; with no cap it gives
        // "a", "b", "" and "c".
        if (maxCount > 0 && pieces.GetCount() == static_cast<uint32_t>(maxCount) - 1)
        {
            pieces.Append(SubString(static_cast<int32_t>(position)));
            break;
        }
        uint32_t end = position;
        while (end < length && !isSeparator(data[end]))
            ++end;
        pieces.Append(end == position
                          ? StringT()
                          : SubString(static_cast<int32_t>(position), static_cast<int32_t>(end - position)));
        position = end + 1; // past the separator; a separator at the very end adds no piece
    }
    return pieces;
}

template StringArrayT<char16_t, char> StringT<char16_t, char>::Split(const StringT&, int32_t) const;
template StringArrayT<char, char16_t> StringT<char, char16_t>::Split(const StringT&, int32_t) const;

} // namespace Orb
