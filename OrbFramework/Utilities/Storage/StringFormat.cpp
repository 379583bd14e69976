// printf-style formatting of wide and narrow strings with the Windows conventions for text arguments,
// bounded to 16383 units of output, and the number texts built on it.
#include "OrbFramework/Utilities/Storage/String.h"

#include "OrbFramework/Utilities/Storage/TextConversion.h"

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

namespace Orb
{

namespace
{

// The output of one Format: at most kLimit units; what goes beyond is dropped.
template <class C> class FormatOutput
{
public:
    // The cap on the output units of one Format call; it also bounds the decimal places of
    // UnsignedFixedPointToString.
    static constexpr size_t kLimit = 16383;

    FormatOutput() { mText.reserve(64); }

    void Put(C unit)
    {
        // Once the output is full, further units are dropped and the cut is recorded so that
        // Finish can trim a broken sequence.
        if (mText.size() < kLimit)
            mText.push_back(unit);
        else
            mTruncated = true;
    }
    void Put(const C* units, size_t count)
    {
        // Every Put checks the size first, so mText.size() never exceeds kLimit and room cannot
        // wrap below zero.
        const size_t room = kLimit - mText.size();
        if (count > room)
        {
            count = room;
            mTruncated = true;
        }
        mText.append(units, count);
    }
    void PutRepeated(C unit, size_t count)
    {
        const size_t room = kLimit - mText.size();
        if (count > room)
        {
            count = room;
            mTruncated = true;
        }
        mText.append(count, unit);
    }
    void PutAscii(const char* text, size_t count)
    {
        // Number texts from the C library are ASCII, so each byte widens to one wide unit
        // unchanged.
        if constexpr (std::is_same_v<C, char>)
            Put(text, count);
        else
            for (size_t i = 0; i < count; ++i)
                Put(static_cast<C>(static_cast<unsigned char>(text[i])));
    }

    // The text, without a sequence that the cut left incomplete.
    const std::basic_string<C>& Finish()
    {
        // Only a cut can leave half a sequence, so text that was never truncated is returned
        // exactly as it was built.
        if (mTruncated)
        {
            if constexpr (std::is_same_v<C, char16_t>)
            {
                // A high surrogate at the end has lost its low half to the cut.
                if (!mText.empty() && mText.back() >= 0xD800 && mText.back() <= 0xDBFF)
                    mText.pop_back();
            }
            else
            {
                // Back to the lead byte of the last sequence; drop it when its continuation is missing.
                size_t lead = mText.size();
                // Steps back over at most four continuation bytes. If the text ends in E2 82, lead
                // stops after one step at E2, which needs three bytes but has only two, so both
                // bytes are removed.
                while (lead > 0 && mText.size() - lead < 4 &&
                       (static_cast<unsigned char>(mText[lead - 1]) & 0xC0) == 0x80)
                    --lead;
                if (lead > 0)
                {
                    const auto byte = static_cast<unsigned char>(mText[lead - 1]);
                    // The sequence length that the lead byte announces. An ASCII byte or a stray
                    // continuation byte counts as one and is kept.
                    const size_t expected = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                    if (mText.size() - (lead - 1) < expected)
                        mText.resize(lead - 1);
                }
            }
        }
        return mText;
    }

private:
    std::basic_string<C> mText;
    bool mTruncated = false;
};

// Numbers are written with "." whatever the process locale: the C locale for this thread while formatting.
class ClassicLocaleScope
{
public:
    ClassicLocaleScope()
    {
        // Created once per process and then reused. If newlocale fails, formatting runs in the
        // thread's current locale.
        static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (classic != static_cast<locale_t>(nullptr))
            mPrevious = uselocale(classic);
    }
    ~ClassicLocaleScope()
    {
        if (mPrevious != static_cast<locale_t>(nullptr))
            uselocale(mPrevious);
    }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t mPrevious = static_cast<locale_t>(nullptr);
};

// The argument size named by a length modifier, which decides what va_arg reads.
enum class Size
{
    Default,
    Char,     // hh
    Short,    // h
    Long,     // l: 32 bits, as on the platform the texts come from
    LongLong, // ll, I64, j
    Pointer,  // z, t, I
    LongDouble,
    Wide, // w
};

// Which form a %c or %s argument has: the lower-case letter is this format's own, the capital the
// other; h forces narrow, l and w wide.
bool IsWideArgument(bool ownLetter, bool wideFormat, Size size)
{
    // h overrides the letter, and l and w come next; the letter decides only without these. In a
    // wide format %s and %c take wide arguments and %S and %C narrow ones; in a narrow format it
    // is the reverse.
    if (size == Size::Short)
        return false;
    if (size == Size::Long || size == Size::Wide)
        return true;
    return ownLetter == wideFormat;
}

constexpr int kMaxField = 16384; // widths and precisions beyond the output limit only cost memory

template <class C> bool IsDigit(C c)
{
    return c >= C('0') && c <= C('9');
}

// Appends one number formatted by the C library from a narrow conversion spec.
template <class C, class Value> void PutNumber(FormatOutput<C>& output, const std::string& spec, Value value)
{
    char small[256];
    // Most numbers fit in the stack buffer. Because snprintf returns the full length it needs, a
    // longer result is formatted a second time into a buffer of exactly that size. A negative
    // return adds nothing.
    int written = std::snprintf(small, sizeof(small), spec.c_str(), value);
    if (written < 0)
        return;
    if (static_cast<size_t>(written) < sizeof(small))
    {
        output.PutAscii(small, static_cast<size_t>(written));
        return;
    }
    std::vector<char> large(static_cast<size_t>(written) + 1);
    written = std::snprintf(large.data(), large.size(), spec.c_str(), value);
    if (written > 0)
        output.PutAscii(large.data(), static_cast<size_t>(written));
}

// Text of the other form converted to this one (UTF-8 <-> UTF-16), at most limit source units read.
template <class C, class Source> std::basic_string<C> ConvertText(const Source* text, size_t limit)
{
    // The source length stops at the terminator or at the limit, so a precision bounds how much of
    // the argument is read.
    size_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    // Room for the worst case plus one. Each UTF-16 unit becomes at most three UTF-8 bytes (a
    // surrogate pair makes four bytes from two units), and each UTF-8 byte becomes at most one
    // UTF-16 unit.
    std::basic_string<C> converted(length * (std::is_same_v<C, char> ? 3 : 1) + 1, C(0));
    const Source* source = text;
    C* target = converted.data();
    if constexpr (std::is_same_v<C, char16_t>)
        ConvertUTF8ToUTF16(&source, text + length, &target, converted.data() + converted.size(),
                           ConversionMode::Lenient);
    else
        ConvertUTF16ToUTF8(&source, text + length, &target, converted.data() + converted.size(),
                           ConversionMode::Lenient);
    // The converter leaves target after what it wrote, and the string keeps only that part.
    converted.resize(static_cast<size_t>(target - converted.data()));
    return converted;
}

template <class C>
void PutPadded(FormatOutput<C>& output, const C* text, size_t length, int width, bool leftAlign)
{
    // Width counts units, so width 5 with "ab" gives three spaces, placed before the text unless
    // it is left-aligned. A width that does not exceed the length adds nothing.
    const size_t padding =
        width > 0 && static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
    if (!leftAlign)
        output.PutRepeated(C(' '), padding);
    output.Put(text, length);
    if (leftAlign)
        output.PutRepeated(C(' '), padding);
}

template <class C> std::basic_string<C> FormatText(const C* format, va_list arguments)
{
    FormatOutput<C> output;
    // A null format yields an empty text.
    if (format == nullptr)
        return output.Finish();
    // Held for the whole call, so every number conversion below sees the C locale.
    ClassicLocaleScope classicNumbers;
    constexpr bool wide = std::is_same_v<C, char16_t>;

    for (const C* p = format; *p != 0;)
    {
        if (*p != C('%'))
        {
            const C* run = p;
            while (*p != 0 && *p != C('%'))
                ++p;
            output.Put(run, static_cast<size_t>(p - run));
            continue;
        }
        // specStart keeps the "%", so an unknown directive can be copied back unchanged.
        const C* specStart = p++;
        if (*p == C('%'))
        {
            output.Put(C('%'));
            ++p;
            continue;
        }

        // Each flag is kept once, in the order first seen, and passed on in the C library spec;
        // only "-" is also read here, for padding text and pointers.
        std::string flags;
        bool leftAlign = false;
        for (; *p == C('-') || *p == C('+') || *p == C(' ') || *p == C('#') || *p == C('0'); ++p)
        {
            if (flags.find(static_cast<char>(*p)) == std::string::npos)
                flags += static_cast<char>(*p);
            leftAlign = leftAlign || *p == C('-');
        }
        int width = -1;
        if (*p == C('*'))
        {
            // A negative "*" width means left alignment with the width's magnitude. INT32_MIN has
            // no positive counterpart in int, so it becomes kMaxField.
            width = va_arg(arguments, int);
            if (width < 0)
            {
                leftAlign = true;
                if (flags.find('-') == std::string::npos)
                    flags += '-';
                width = width == INT32_MIN ? kMaxField : -width;
            }
            ++p;
        }
        else
        {
            for (; IsDigit(*p); ++p)
            {
                // The first digit turns the "no width" value of -1 into 0. Accumulation stops once
                // the value passes kMaxField, so it peaks at 16384 * 10 + 9, well inside int,
                // before the cap below.
                width = width < 0 ? 0 : width;
                if (width <= kMaxField)
                    width = width * 10 + (*p - C('0'));
            }
        }
        if (width > kMaxField)
            width = kMaxField;
        int precision = -1;
        if (*p == C('.'))
        {
            ++p;
            precision = 0;
            if (*p == C('*'))
            {
                // A negative "*" precision stays negative and so counts as no precision: it is
                // left out of the spec and sets no limit on %s.
                precision = va_arg(arguments, int);
                ++p;
            }
            else
            {
                for (; IsDigit(*p); ++p)
                    if (precision <= kMaxField)
                        precision = precision * 10 + (*p - C('0'));
            }
            if (precision > kMaxField)
                precision = kMaxField;
        }

        // Accepts both printf and Windows spellings. Long falls to the default int read for
        // integers and to double for floating conversions.
        Size size = Size::Default;
        if (*p == C('h'))
            size = *++p == C('h') ? (++p, Size::Char) : Size::Short;
        else if (*p == C('l'))
            size = *++p == C('l') ? (++p, Size::LongLong) : Size::Long;
        else if (*p == C('L'))
            ++p, size = Size::LongDouble;
        else if (*p == C('j'))
            ++p, size = Size::LongLong;
        else if (*p == C('z') || *p == C('t'))
            ++p, size = Size::Pointer;
        else if (*p == C('w'))
            ++p, size = Size::Wide;
        else if (*p == C('I'))
        {
            if (p[1] == C('6') && p[2] == C('4'))
                p += 3, size = Size::LongLong;
            else if (p[1] == C('3') && p[2] == C('2'))
                p += 3, size = Size::Default;
            else
                ++p, size = Size::Pointer;
        }

        // The spec carries flags, width and precision, and each case appends its own length and
        // conversion letter; for "%-8.3hx" the spec is "%-8.3".
        std::string spec = "%" + flags;
        if (width >= 0)
            spec += std::to_string(width);
        if (precision >= 0)
        {
            spec += '.';
            spec += std::to_string(precision);
        }

        const C conversion = *p;
        if (conversion == 0)
            break; // a lone "%" at the end
        ++p;
        // Only ASCII units are conversions: a wider unit cut to a char would turn U+0164 into "d" and
        // read an argument nobody passed.
        const auto unit = static_cast<std::make_unsigned_t<C>>(conversion);
        switch (unit < 0x80 ? static_cast<char>(unit) : '\0')
        {
        case 'd':
        case 'i':
        {
            // Every signed size is widened to long long and printed with "lld", so the C library
            // sees a single type. hh and h first cut the promoted int back, so 300 under %hhd
            // prints 44.
            long long value;
            switch (size)
            {
            case Size::Char:
                value = static_cast<signed char>(va_arg(arguments, int));
                break;
            case Size::Short:
                value = static_cast<short>(va_arg(arguments, int));
                break;
            case Size::LongLong:
                value = va_arg(arguments, long long);
                break;
            case Size::Pointer:
                value = va_arg(arguments, ptrdiff_t);
                break;
            default:
                value = va_arg(arguments, int);
                break;
            }
            PutNumber(output, spec + "lld", value);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        {
            // Unsigned sizes are widened the same way and printed with "ll" plus the letter
            // itself, which keeps o, x and X apart.
            unsigned long long value;
            switch (size)
            {
            case Size::Char:
                value = static_cast<unsigned char>(va_arg(arguments, unsigned int));
                break;
            case Size::Short:
                value = static_cast<unsigned short>(va_arg(arguments, unsigned int));
                break;
            case Size::LongLong:
                value = va_arg(arguments, unsigned long long);
                break;
            case Size::Pointer:
                value = va_arg(arguments, size_t);
                break;
            default:
                value = va_arg(arguments, unsigned int);
                break;
            }
            PutNumber(output, spec + "ll" + static_cast<char>(conversion), value);
            break;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // float arguments arrive promoted to double; only L reads a long double.
            if (size == Size::LongDouble)
                PutNumber(output, spec + "L" + static_cast<char>(conversion), va_arg(arguments, long double));
            else
                PutNumber(output, spec + static_cast<char>(conversion), va_arg(arguments, double));
            break;
        case 'p':
        {
            // A pointer prints as sixteen upper-case hex digits with leading zeros and is then
            // padded like text; flags and precision are not applied.
            const auto address = reinterpret_cast<uintptr_t>(va_arg(arguments, void*));
            char digits[32];
            const int count =
                std::snprintf(digits, sizeof(digits), "%016llX", static_cast<unsigned long long>(address));
            std::basic_string<C> text;
            for (int i = 0; i < count; ++i)
                text.push_back(static_cast<C>(digits[i]));
            PutPadded(output, text.data(), text.size(), width, leftAlign);
            break;
        }
        case 'c':
        case 'C':
        {
            const bool argumentWide = IsWideArgument(conversion == C('c'), wide, size);
            // A character argument arrives promoted to int in either form.
            const int value = va_arg(arguments, int);
            std::basic_string<C> text;
            // In a wide format, a narrow character beyond ASCII cannot be converted on its own and
            // becomes U+FFFD. In a narrow format, a wide character is encoded to UTF-8 through
            // ConvertText.
            if (argumentWide == wide)
                text.push_back(static_cast<C>(value));
            else if constexpr (wide)
                text.push_back(static_cast<unsigned char>(value) < 0x80 ? static_cast<C>(value) : C(0xFFFD));
            else
            {
                const char16_t unit[2] = {static_cast<char16_t>(value), 0};
                text = ConvertText<C>(unit, 1);
            }
            PutPadded(output, text.data(), text.size(), width, leftAlign);
            break;
        }
        case 's':
        case 'S':
        {
            const bool argumentWide = IsWideArgument(conversion == C('s'), wide, size);
            // The precision caps the units taken from the argument; SIZE_MAX means reading up to
            // the terminator.
            const size_t limit = precision >= 0 ? static_cast<size_t>(precision) : SIZE_MAX;
            std::basic_string<C> converted;
            const C* text;
            size_t length = 0;
            if (argumentWide)
            {
                const char16_t* argument = va_arg(arguments, const char16_t*);
                // A null argument prints as "(null)", in either form.
                if (argument == nullptr)
                    argument = u"(null)";
                if constexpr (wide)
                {
                    text = argument;
                    while (length < limit && text[length] != 0)
                        ++length;
                }
                else
                {
                    // The converted text is capped again, so the precision bounds the output units
                    // as well as the source units read.
                    converted = ConvertText<C>(argument, limit);
                    text = converted.data();
                    length = converted.size() < limit ? converted.size() : limit;
                }
            }
            else
            {
                const char* argument = va_arg(arguments, const char*);
                if (argument == nullptr)
                    argument = "(null)";
                if constexpr (!wide)
                {
                    text = argument;
                    while (length < limit && text[length] != 0)
                        ++length;
                }
                else
                {
                    converted = ConvertText<C>(argument, limit);
                    text = converted.data();
                    length = converted.size() < limit ? converted.size() : limit;
                }
            }
            // Strings take only the width and "-"; other flags are not applied.
            PutPadded(output, text, length, width, leftAlign);
            break;
        }
        case 'n':
            // Writing through an argument pointer is what format-string attacks use: consume it only.
            (void)va_arg(arguments, void*);
            break;
        default:
            // Not a conversion: the directive is copied as written.
            output.Put(specStart, static_cast<size_t>(p - specStart));
            break;
        }
    }
    return output.Finish();
}

} // namespace

template <class C, class O> StringT<C, O> StringT<C, O>::FormatV(const C* format, va_list arguments)
{
    va_list copy;
    // FormatText consumes the list it gets. Working on a copy leaves the caller's list usable, and
    // Format then ends its own list after FormatV returns.
    va_copy(copy, arguments);
    const std::basic_string<C> text = FormatText(format, copy);
    va_end(copy);
    // Built from units and length, so the string holds exactly what Finish returned.
    return StringT(text.c_str(), static_cast<uint32_t>(text.size()));
}

template <class C, class O> StringT<C, O> StringT<C, O>::Format(const C* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    StringT text = FormatV(format, arguments);
    va_end(arguments);
    return text;
}

// Explicit instantiations for the wide and the narrow string type, so callers elsewhere link
// against these definitions.
template WString WString::FormatV(const char16_t*, va_list);
template WString WString::Format(const char16_t*, ...);
template NString NString::FormatV(const char*, va_list);
template NString NString::Format(const char*, ...);

// Free variadic forms of WString::Format and NString::Format, chosen by the unit type of the
// format.
WString Format(const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WString text = WString::FormatV(format, arguments);
    va_end(arguments);
    return text;
}

NString Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    NString text = NString::FormatV(format, arguments);
    va_end(arguments);
    return text;
}

WString UnsignedFixedPointToString(uint32_t value, int32_t decimals)
{
    // The value's digits with no point, which is already the result when there are no decimals.
    WString text = WString::Format(u"%u", value);
    if (decimals <= 0)
        return text;
    // No caller asks for more decimals than a formatted text can hold.
    const uint32_t places = decimals > static_cast<int32_t>(FormatOutput<char16_t>::kLimit)
                                ? static_cast<uint32_t>(FormatOutput<char16_t>::kLimit)
                                : static_cast<uint32_t>(decimals);
    // Zeros in front until there are as many digits as decimals; then the point before the last ones.
    const std::u16string_view digits(text.GetData(), text.GetLength());
    std::u16string padded;
    padded.reserve(places + digits.size() + 1);
    if (digits.size() < places)
        padded.append(places - digits.size(), u'0');
    padded.append(digits);
    // 12345 with 2 decimals gives "123.45"; 5 with 3 decimals pads to "005", the point lands at 0,
    // and the result is ".005".
    const size_t point = padded.size() - places;
    std::u16string result;
    result.reserve(padded.size() + 1);
    result.append(padded, 0, point);
    result.push_back(u'.');
    result.append(padded, point, std::u16string::npos);
    return WString(result.c_str(), static_cast<uint32_t>(result.size()));
}

WString FixedPointToString(int32_t value, int32_t decimals)
{
    // Non-negative values go straight through; -150 with 2 decimals gives "-1.50".
    if (value >= 0)
        return UnsignedFixedPointToString(static_cast<uint32_t>(value), decimals);
    // The sign comes first; the digits are those of the magnitude (also for the smallest value).
    return WString(u"-") + UnsignedFixedPointToString(0u - static_cast<uint32_t>(value), decimals);
}

WString DoubleToString(double value, int32_t decimals)
{
    // A negative decimals count uses the default precision of %lf, six places; l is read as Long,
    // which still takes a double.
    if (decimals < 0)
        return WString::Format(u"%lf", value);
    // "%%" leaves a literal percent sign, so 2 decimals builds "%.2lf". That text then formats the
    // value, and 3.14159 gives "3.14".
    const WString format = WString::Format(u"%%.%dlf", decimals);
    return WString::Format(format.GetData(), value);
}

} // namespace Orb
