/*
 * Loads a font through pango and fontconfig, reads its design metrics with HarfBuzz, and measures
 * and draws single lines of UTF-16 text. Each TextFont has its own context with fixed hinting at
 * 96 dpi, on one shared font map. Text is converted by ToUtf8 before it reaches pango. Layout
 * keeps up to kKeptLayouts laid-out texts in a most-recently-used list that MeasureWidth and Draw
 * share, and MeasureWidth also remembers widths in a map that is emptied whole when it fills up.
 */
#include "Platform/Graphics/TextFont.h"

#include <cairo.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform
{
namespace
{

// The font map of the process: built on first use and never destroyed, so every font shares
// fontconfig's one configuration (which a test may pin through FONTCONFIG_FILE before first use).
PangoFontMap* GetFontMap()
{
    static PangoFontMap* fontMap = pango_cairo_font_map_new();
    return fontMap;
}

// Whole-pixel, repeatable text: hinted metrics, grey antialiasing, rounded glyph positions.
PangoContext* CreateTextContext()
{
    PangoContext* context = pango_font_map_create_context(GetFontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // 96 is the same value as kScreenDpi, so sizes resolve to the pixels the rest of the drawing
    // layer works in.
    pango_cairo_context_set_resolution(context, 96.0);
    pango_context_set_round_glyph_positions(context, TRUE);
    return context;
}

// A valid surrogate pair becomes one code point: for example D83D DE00 gives 0x10000 + (0x3D <<
// 10) + 0x200 = 0x1F600, which is then written as four bytes.
std::string ToUtf8(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD; // a lone surrogate is not text pango accepts
        if (code == 0)
            break; // the text ends at its first NUL, as a C string would
        // The byte count follows the code point's range: one byte below 0x80, two below 0x800
        // (0xE9 becomes C3 A9), three below 0x10000, and four otherwise.
        if (code < 0x80)
            result += char(code);
        else if (code < 0x800)
        {
            result += char(0xC0 | (code >> 6));
            result += char(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            result += char(0xE0 | (code >> 12));
            result += char(0x80 | ((code >> 6) & 0x3F));
            result += char(0x80 | (code & 0x3F));
        }
        else
        {
            result += char(0xF0 | (code >> 18));
            result += char(0x80 | ((code >> 12) & 0x3F));
            result += char(0x80 | ((code >> 6) & 0x3F));
            result += char(0x80 | (code & 0x3F));
        }
    }
    return result;
}

FontDesignMetrics ReadDesignMetrics(PangoFont* font)
{
    FontDesignMetrics metrics;
    if (font == nullptr)
        return metrics;
    // The font pango hands out is scaled to the pixel size and stays owned by pango; only the
    // design-unit font made below is destroyed here.
    hb_font_t* scaled = pango_font_get_hb_font(font);
    if (scaled == nullptr)
        return metrics;
    // A font of the bare face has the design units as its scale.
    hb_font_t* design = hb_font_create(hb_font_get_face(scaled));
    metrics.unitsPerEm = int32_t(hb_face_get_upem(hb_font_get_face(scaled)));
    hb_position_t ascent = 0, descent = 0, hheaAscender = 0, hheaDescender = 0, lineGap = 0;
    hb_ot_metrics_get_position(design, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT, &ascent);
    hb_ot_metrics_get_position(design, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT, &descent);
    hb_ot_metrics_get_position(design, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &hheaAscender);
    hb_ot_metrics_get_position(design, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &hheaDescender);
    hb_ot_metrics_get_position(design, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &lineGap);
    hb_font_destroy(design);
    if (ascent == 0 && descent == 0)
    {
        // A face without Windows extents: the ascender and descender stand in.
        ascent = hheaAscender;
        descent = -hheaDescender;
    }
    metrics.cellAscent = ascent;
    // abs makes the descent positive downwards, whichever sign the value arrives with.
    metrics.cellDescent = std::abs(descent);
    const int32_t cell = metrics.cellAscent + metrics.cellDescent;
    const int32_t typographic = hheaAscender - hheaDescender;
    // The line gap counts only where it goes beyond what the cell already adds over the
    // typographic height. With a cell of 2400, an ascender minus descender of 2200 and a gap of
    // 300, the spacing is 2400 + max(0, 300 - 200) = 2500. When the two heights are equal, the
    // whole gap is added.
    metrics.lineSpacing = cell + std::max(0, lineGap - std::max(0, cell - typographic));
    return metrics;
}

// This bounds the width memo; reaching it clears the memo entirely rather than evicting single
// entries.
constexpr size_t kRememberedWidths = 4096;

} // namespace

// One text and its layout; the text's characters stay where they are while the entry lives (the
// index's key looks at them).
struct TextFont::KeptLayout
{
    // Owns the characters that mLayoutIndex's string_view key points into. List nodes never move,
    // so the view stays valid until the entry is erased.
    std::u16string text;
    PangoLayout* layout = nullptr;

    KeptLayout(std::u16string_view kept, PangoLayout* made) : text(kept), layout(made) {}
    ~KeptLayout()
    {
        if (layout != nullptr)
            g_object_unref(layout);
    }
    KeptLayout(const KeptLayout&) = delete;
    KeptLayout& operator=(const KeptLayout&) = delete;
};

struct TextFont::Native
{
    PangoContext* context = nullptr;
    PangoFontDescription* description = nullptr;
    PangoFont* font = nullptr;

    ~Native()
    {
        if (font != nullptr)
            g_object_unref(font);
        if (description != nullptr)
            pango_font_description_free(description);
        if (context != nullptr)
            g_object_unref(context);
    }
};

// A size that is not finite or not positive becomes 1: NaN or -3 both give a 1-pixel font.
TextFont::TextFont(std::u16string_view family, double pixelSize, bool bold, bool italic)
    : mNative(std::make_unique<Native>()),
      mPixelSize(std::isfinite(pixelSize) && pixelSize > 0 ? pixelSize : 1.0)
{
    mNative->context = CreateTextContext();
    mNative->description = pango_font_description_new();
    // The family list ends in the generic family: a name fontconfig does not know falls back to it.
    std::string families = ToUtf8(family);
    // Commas are dropped because pango reads the family as a comma-separated list. "Arial" becomes
    // "Arial,sans-serif", and an empty name becomes just "sans-serif".
    families.erase(std::remove(families.begin(), families.end(), ','), families.end());
    families += families.empty() ? "sans-serif" : ",sans-serif";
    pango_font_description_set_family(mNative->description, families.c_str());
    pango_font_description_set_absolute_size(mNative->description, mPixelSize * PANGO_SCALE);
    pango_font_description_set_weight(mNative->description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(mNative->description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // The font may be null; in that case ReadDesignMetrics leaves every metric at zero and
    // GetResolvedFamily returns an empty string.
    mNative->font = pango_font_map_load_font(GetFontMap(), mNative->context, mNative->description);
    mMetrics = ReadDesignMetrics(mNative->font);
}

TextFont::~TextFont()
{
    // The index looks at the kept texts: it goes first.
    mLayoutIndex.clear();
    mLayouts.clear();
}

std::string TextFont::GetResolvedFamily() const
{
    if (mNative->font == nullptr)
        return {};
    // pango_font_describe returns a new description that is freed here, so the family is copied
    // into a std::string before that.
    PangoFontDescription* described = pango_font_describe(mNative->font);
    std::string family =
        pango_font_description_get_family(described) ? pango_font_description_get_family(described) : "";
    pango_font_description_free(described);
    return family;
}

PangoLayout* TextFont::Layout(std::u16string_view text) const
{
    // A hit moves the entry to the front by splicing, which keeps the iterator stored in the index
    // valid.
    const auto known = mLayoutIndex.find(text);
    if (known != mLayoutIndex.end())
    {
        mLayouts.splice(mLayouts.begin(), mLayouts, known->second);
        return known->second->layout;
    }
    PangoLayout* layout = pango_layout_new(mNative->context);
    pango_layout_set_font_description(layout, mNative->description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    const std::string utf8 = ToUtf8(text);
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    // Eviction removes the least recently used entry at the back of the list. Its index key is
    // erased first, because that key views the text about to be destroyed.
    if (mLayouts.size() >= kKeptLayouts)
    {
        mLayoutIndex.erase(mLayouts.back().text);
        mLayouts.pop_back();
    }
    mLayouts.emplace_front(text, layout);
    // The key views the copy of the text held in the new entry, not the caller's text, which need
    // not outlive this call.
    mLayoutIndex.emplace(mLayouts.front().text, mLayouts.begin());
    return layout;
}

double TextFont::MeasureWidth(std::u16string_view text) const
{
    if (text.empty())
        return 0;
    const auto known = mWidths.find(std::u16string(text));
    if (known != mWidths.end())
        return known->second;
    PangoRectangle logical{};
    pango_layout_get_extents(Layout(text), nullptr, &logical);
    // Logical extents are in pango units: x 0 and width 51200 give 51200 / 1024 = 50 pixels.
    // Adding x counts any leading offset of the layout.
    const double width = double(logical.x + logical.width) / PANGO_SCALE;
    // Bounded: a program that measures ever new texts starts the memory afresh.
    if (mWidths.size() >= kRememberedWidths)
        mWidths.clear();
    mWidths.emplace(text, width);
    return width;
}

void TextFont::Draw(cairo_t* target, std::u16string_view text, double x, double y, uint32_t argb) const
{
    if (target == nullptr || text.empty())
        return;
    PangoLayout* layout = Layout(text);
    // Saving and restoring keeps the operator and source set here from carrying over into the
    // caller's later drawing on the same context.
    cairo_save(target);
    cairo_set_operator(target, CAIRO_OPERATOR_OVER);
    // The channels come from straight ARGB: 0x80FF0000 gives red 1.0, green and blue 0, and alpha
    // 128/255, about 0.5.
    cairo_set_source_rgba(target, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
    // pango_cairo_show_layout puts the layout's top left at the current point, so (x, y) becomes
    // the top of the line box.
    cairo_move_to(target, x, y);
    pango_cairo_show_layout(target, layout);
    cairo_restore(target);
}

} // namespace Platform
