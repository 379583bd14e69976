// A face for one line of text, found by family name through fontconfig with the generic sans-serif
// family behind it, so that measuring, drawing and the line metrics always use the same real face
// (fontconfig's aliases make "Arial" the metric-compatible Liberation Sans). Pixels are at 96 dpi.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct _cairo;
struct _PangoLayout;

namespace Platform
{

// Design-unit metrics of the face, as the font's tables give them.
struct FontDesignMetrics
{
    int32_t unitsPerEm = 0;
    int32_t cellAscent = 0;  // the Windows ascent of the OS/2 table, positive upwards
    int32_t cellDescent = 0; // the Windows descent, positive downwards
    int32_t lineSpacing = 0; // cell height plus the part of the line gap the cell does not already hold
};

class TextFont
{
public:
    // pixelSize: the em size in pixels; a size of 0 or less, or one that is not a number, is 1.
    TextFont(std::u16string_view family, double pixelSize, bool bold, bool italic);
    ~TextFont();
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    double GetPixelSize() const { return mPixelSize; }
    // The family of the face actually used ("Liberation Sans" for "Arial").
    std::string GetResolvedFamily() const;
    const FontDesignMetrics& GetDesignMetrics() const { return mMetrics; }

    // The logical width in pixels of the text set on one line, trailing spaces included; line breaks
    // in the text are not followed. Widths are remembered: layouts measure the same labels again and
    // again.
    double MeasureWidth(std::u16string_view text) const;
    // Draws the text as one line with the top of its line box at (x, y), in straight ARGB.
    void Draw(_cairo* target, std::u16string_view text, double x, double y, uint32_t argb) const;

    // Laid-out texts are kept, the least recently used going first past this many: a label measured
    // and drawn, or drawn again in the next frame, is shaped once.
    static constexpr size_t kKeptLayouts = 256;
    size_t GetKeptLayoutCount() const { return mLayouts.size(); }

private:
    struct KeptLayout;
    using KeptLayouts = std::list<KeptLayout>;

    // The text laid out on one line, kept (as the most recently used) or made.
    _PangoLayout* Layout(std::u16string_view text) const;

    struct Native;
    std::unique_ptr<Native> mNative;
    mutable std::unordered_map<std::u16string, double> mWidths;
    // Most recently used first; the index finds a text's entry.
    mutable KeptLayouts mLayouts;
    mutable std::unordered_map<std::u16string_view, KeptLayouts::iterator> mLayoutIndex;
    double mPixelSize;
    FontDesignMetrics mMetrics;
};

} // namespace Platform
