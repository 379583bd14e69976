// The string layer beside the standard library's nearest equivalents, in one run so the ratios show:
// UTF-8 <-> UTF-16 conversion, Format, Find, copies and appending.
#include "OrbFramework/Utilities/Storage/String.h"

#include <benchmark/benchmark.h>

#include <codecvt>
#include <cstdio>
#include <cwchar>
#include <locale>
#include <string>

namespace
{

// About 4 KB of mixed text: mostly ASCII with accented letters, symbols and a few pairs.
std::string MixedUtf8()
{
    std::string text;
    // Whole phrases are appended until the size reaches 4096 bytes, so the text ends on a phrase
    // boundary, a little past 4096.
    while (text.size() < 4096)
        text += "Pad 12 velocity curve \xC3\xA9l\xC3\xA9gante, tempo 120 BPM \xE2\x82\xAC \xF0\x9F\x8E\xB9 ";
    return text;
}

std::string AsciiUtf8()
{
    std::string text;
    while (text.size() < 4096)
        text += "Knob 7 controls channel 10 note repeat at a quarter note; ";
    return text;
}

// The hand-written loop a caller would write without the framework (no validation beyond lengths).
std::u16string HandLoopToUtf16(const std::string& text)
{
    std::u16string out;
    // Each sequence of 1 to 4 bytes yields at most 2 units here, never more than its bytes, so
    // this reserve is enough.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        uint32_t codePoint;
        size_t length;
        // The lead byte alone picks the length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four. The mask keeps the lead's payload bits.
        if (lead < 0x80)
            codePoint = lead, length = 1;
        else if (lead < 0xE0)
            codePoint = lead & 0x1F, length = 2;
        else if (lead < 0xF0)
            codePoint = lead & 0x0F, length = 3;
        else
            codePoint = lead & 0x07, length = 4;
        // A sequence cut short at the end of the text is dropped, and the conversion stops there.
        if (i + length > text.size())
            break;
        for (size_t k = 1; k < length; ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (codePoint >= 0x10000)
        {
            // Code points from 0x10000 up become a surrogate pair. For 0x1F600, subtracting
            // 0x10000 gives 0xF600, which yields 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
            // 0xDE00.
            codePoint -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(codePoint);
        }
        i += length;
    }
    return out;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using Utf16Converter = std::wstring_convert<std::codecvt_utf8_utf16<char16_t>, char16_t>;
#pragma GCC diagnostic pop

void Utf8ToUtf16_OrbString(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
    {
        Orb::WString wide(text.c_str());
        benchmark::DoNotOptimize(wide.GetData());
    }
    // All three UTF-8 to UTF-16 variants count input bytes, so their rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Utf8ToUtf16_StdCodecvt(benchmark::State& state, const std::string& text)
{
    // The converter is made once, outside the loop, so only the conversion is timed.
    Utf16Converter converter;
    for (auto _ : state)
    {
        std::u16string wide = converter.from_bytes(text);
        benchmark::DoNotOptimize(wide.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Utf8ToUtf16_HandLoop(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
    {
        std::u16string wide = HandLoopToUtf16(text);
        benchmark::DoNotOptimize(wide.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Each capture builds its text once at registration and passes it by value to the function; the
// ascii and mixed names tell the runs apart.
BENCHMARK_CAPTURE(Utf8ToUtf16_OrbString, ascii, AsciiUtf8());
BENCHMARK_CAPTURE(Utf8ToUtf16_StdCodecvt, ascii, AsciiUtf8());
BENCHMARK_CAPTURE(Utf8ToUtf16_HandLoop, ascii, AsciiUtf8());
BENCHMARK_CAPTURE(Utf8ToUtf16_OrbString, mixed, MixedUtf8());
BENCHMARK_CAPTURE(Utf8ToUtf16_StdCodecvt, mixed, MixedUtf8());
BENCHMARK_CAPTURE(Utf8ToUtf16_HandLoop, mixed, MixedUtf8());

void Utf16ToUtf8_OrbString(benchmark::State& state)
{
    const Orb::WString wide(MixedUtf8().c_str());
    for (auto _ : state)
    {
        Orb::NString narrow(wide);
        benchmark::DoNotOptimize(narrow.GetData());
    }
    // Items are UTF-16 units of the input, not bytes, so these rates are in other units than the
    // UTF-8 to UTF-16 runs.
    state.SetItemsProcessed(int64_t(state.iterations()) * wide.GetLength());
}
BENCHMARK(Utf16ToUtf8_OrbString);

void Utf16ToUtf8_StdCodecvt(benchmark::State& state)
{
    Utf16Converter converter;
    // The input is converted once, before timing, with the same converter that is then timed back
    // to UTF-8.
    const std::u16string wide = converter.from_bytes(MixedUtf8());
    for (auto _ : state)
    {
        std::string narrow = converter.to_bytes(wide);
        benchmark::DoNotOptimize(narrow.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(wide.size()));
}
BENCHMARK(Utf16ToUtf8_StdCodecvt);

void Format_OrbString(benchmark::State& state)
{
    for (auto _ : state)
    {
        Orb::WString text = Orb::Format(u"Pad %d: note %s, velocity %.2f", 12, u"C#3", 0.875);
        benchmark::DoNotOptimize(text.GetData());
    }
}
BENCHMARK(Format_OrbString);

void Format_StdSwprintf(benchmark::State& state)
{
    for (auto _ : state)
    {
        wchar_t buffer[128];
        // %ls takes the wide argument; the returned length builds the string without a second
        // scan. The 128-unit buffer holds this short output.
        const int length = std::swprintf(buffer, 128, L"Pad %d: note %ls, velocity %.2f", 12, L"C#3", 0.875);
        std::wstring text(buffer, static_cast<size_t>(length));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(Format_StdSwprintf);

void Format_StdSnprintfNarrow(benchmark::State& state)
{
    for (auto _ : state)
    {
        char buffer[128];
        // The narrow printf, for comparison with both wide forms.
        const int length = std::snprintf(buffer, 128, "Pad %d: note %s, velocity %.2f", 12, "C#3", 0.875);
        std::string text(buffer, static_cast<size_t>(length));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(Format_StdSnprintfNarrow);

void Find_OrbString(benchmark::State& state)
{
    const Orb::WString text(AsciiUtf8().c_str());
    // The text holds only "Knob 7" after each "quarter note; ", so the needle is never found. Each
    // search scans the whole text, meeting a long partial match once per phrase.
    const Orb::WString needle(u"quarter note; Knob 8");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Find(needle));
    state.SetItemsProcessed(int64_t(state.iterations()) * text.GetLength());
}
BENCHMARK(Find_OrbString);

void Find_StdU16String(benchmark::State& state)
{
    // The ASCII text converts the same way in either loop, so both searches see identical
    // contents.
    const std::u16string text = HandLoopToUtf16(AsciiUtf8());
    const std::u16string needle(u"quarter note; Knob 8");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find(needle));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(Find_StdU16String);

// Copies: the framework's share the characters (one interlocked increment), the standard library's
// copy them (short texts stay inside the object).
void Copy_OrbString(benchmark::State& state)
{
    // The lengths are 8, 64 and 4096 units, from short texts up to ones no object holds inline.
    const std::u16string source(static_cast<size_t>(state.range(0)), u'x');
    const Orb::WString text(source.c_str());
    for (auto _ : state)
    {
        Orb::WString copy(text);
        benchmark::DoNotOptimize(copy.GetData());
    }
}
BENCHMARK(Copy_OrbString)->Arg(8)->Arg(64)->Arg(4096);

void Copy_StdU16String(benchmark::State& state)
{
    const std::u16string text(static_cast<size_t>(state.range(0)), u'x');
    for (auto _ : state)
    {
        std::u16string copy(text);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(Copy_StdU16String)->Arg(8)->Arg(64)->Arg(4096);

// Appending one character at a time: the framework's string grows to exactly the size each time.
void AppendCharacters_OrbString(benchmark::State& state)
{
    for (auto _ : state)
    {
        Orb::WString text;
        // The string starts empty each iteration, so growth from nothing to 16 or 256 units is
        // timed.
        for (int64_t i = 0; i < state.range(0); ++i)
            text += u'a';
        benchmark::DoNotOptimize(text.GetData());
    }
}
BENCHMARK(AppendCharacters_OrbString)->Arg(16)->Arg(256);

void AppendCharacters_StdU16String(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::u16string text;
        for (int64_t i = 0; i < state.range(0); ++i)
            text += u'a';
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(AppendCharacters_StdU16String)->Arg(16)->Arg(256);

} // namespace
