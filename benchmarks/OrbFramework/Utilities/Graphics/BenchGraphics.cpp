// Word wrap of a long label against fixed metrics, and tinting a 512 x 512 sheet beside a plain loop
// over the same pixels (what the colorizer costs over the bare arithmetic).
#include "OrbFramework/ControlBase/VisualPart/LColorizer.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LFontText.h"
#include "OrbFramework/Renderer/LMeasurementRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Ten pixels a character, sixteen a line.
class FixedMetrics : public Orb::LMeasurementRenderer
{
public:
    // Fixed answers: 16 high, ascent -12, descent 4, whatever the font.
    int32_t GetFontMetrics(const Orb::LFont&, int32_t& height, int32_t& ascent, int32_t& descent) override
    {
        height = 16;
        ascent = -12;
        descent = 4;
        return 0;
    }
    Orb::RectT<float> MeasureText(const Orb::WString& text, const Orb::LFont&) override
    {
        // Width is 10 per UTF-16 unit; the rectangle starts at -12, matching the ascent above.
        return Orb::RectT<float>(0, -12, 10.0f * float(text.GetLength()), 16);
    }
};

Orb::WString LongText(size_t characters)
{
    const std::u16string words[] = {u"program", u"pad",  u"note-repeat", u"tempo",
                                    u"channel", u"bank", u"knob"};
    std::u16string text;
    // Whole words are appended until the length is reached, with a newline after every 40th word
    // (i % 40 == 39). The resize then cuts to the exact length, so the last word may be partial.
    for (size_t i = 0; text.size() < characters; ++i)
    {
        text += words[i % 7];
        text += i % 40 == 39 ? u'\n' : u' ';
    }
    text.resize(characters);
    return Orb::WString(text.c_str());
}

void BM_WordWrapTwoThousandCharacters(benchmark::State& state)
{
    Orb::RCPtr<FixedMetrics> metrics(new FixedMetrics());
    const Orb::RCPtr<Orb::LFont> font = Orb::LFont::Get(u"BenchFace", 9.0f, 0);
    const Orb::WString text = LongText(2000);
    for (auto _ : state)
    {
        Orb::StringArrayT<char16_t, char> lines;
        // At 10 pixels a character, a 300-pixel width holds 30 characters a line.
        Orb::LFontText::WrapText(*metrics, *font, text, 300, lines);
        benchmark::DoNotOptimize(lines.GetCount());
    }
}
BENCHMARK(BM_WordWrapTwoThousandCharacters);

void BM_ColorizeSheet512(benchmark::State& state)
{
    const Orb::RCPtr<Orb::LBitmap> sheet =
        Orb::LBitmap::CreateFilledBitmap({512, 512}, Orb::RGBAColor(0.3f, 0.6f, 0.9f, 0.8f));
    const Orb::RCPtr<Orb::LColorizer> tint = Orb::LColorizer::Create(
        u"tint", Orb::LColorizer::kSolid, Orb::RGBAColor(1.0f, 0.5f, 0.0f, 1.0f), Orb::RGBAColor());
    for (auto _ : state)
    {
        Orb::LBitmap::ApplyColorizer(sheet, tint, 0.5f);
        benchmark::DoNotOptimize(sheet->GetPixelImage()->GetPixels());
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_ColorizeSheet512);

// The same blend written as a bare loop over a pixel array.
void BM_PlainBlendLoop512(benchmark::State& state)
{
    // The starting pixel matches the sheet's colour: 0xCC is 0.8 * 255 in alpha, and 0x4D, 0x99,
    // 0xE6 are about 0.3, 0.6 and 0.9 of 255.
    std::vector<uint32_t> pixels(512 * 512, 0xCC4D99E6);
    const float c = 0.5f, keep = 1.0f - c;
    // The tint is scaled by c beforehand, so each channel becomes v * keep + tint * c. Red 77: 77
    // / 255 * 0.5 + 0.5 = 0.651, then * 255 + 0.5 = 166.5, which truncates to 166.
    const float tint[3] = {1.0f * c, 0.5f * c, 0.0f};
    for (auto _ : state)
    {
        // The array is not reset between iterations, so each pass blends the previous pass's
        // result again.
        for (uint32_t& pixel : pixels)
        {
            // Alpha is carried over untouched; only the three colour channels are blended.
            uint32_t out = pixel & 0xFF000000u;
            for (int channel = 0; channel < 3; ++channel)
            {
                // Shifts 16, 8 and 0 select red, green and blue.
                const int shift = 16 - channel * 8;
                const float value =
                    (float((pixel >> shift) & 0xFF) / 255.0f * keep + tint[channel]) * 255.0f + 0.5f;
                out |= uint32_t(value) << shift;
            }
            pixel = out;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_PlainBlendLoop512);

} // namespace
