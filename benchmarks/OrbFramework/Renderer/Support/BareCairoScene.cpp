/*
 * Draws the shared RenderScene with cairo and pango alone. The constructor converts the
 * straight-alpha sheet into cairo's premultiplied ARGB32. It pre-renders each part at its drawn
 * size, except those ScaledOnDraw picks, and sets up one pango layout for the scene font. PaintAll
 * and PaintAndPresentArea draw into the ARGB32 picture, then copy it, or just the area, to the
 * RGB24 framebuffer. MeasureWidth reuses the same layout, and Probe reads back one pixel. Native
 * owns every surface and pango object, and the destructor releases them.
 */
#include "OrbFramework/Renderer/Support/BareCairoScene.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <vector>

namespace OrbBench
{

// Keeps cairo and pango out of the header. partPictures is index-aligned with scene.parts, and a
// null entry means that part is drawn from the sheet on each draw.
struct BareCairoScene::Native
{
    cairo_surface_t* sheet = nullptr;
    cairo_surface_t* picture = nullptr;
    cairo_surface_t* framebuffer = nullptr;
    std::vector<cairo_surface_t*> partPictures;
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
};

namespace
{

// The editor keeps no stretched picture of a window's size made from a small area: it stretches such
// a part each time it draws it. The bare side does the same scaling work.
bool ScaledOnDraw(const ScenePart& part)
{
    // The products are taken in 64 bits. Background: 1200 x 750 = 900000 > 262144, and its 8 x 256
    // cell gives 2048 * 4 = 8192 <= 900000, so it is stretched on each draw. A 560 x 316 section
    // gives 176960, which is not above 262144, so it gets a picture.
    const int64_t destination = int64_t(part.width) * part.height;
    return part.resizeType == 0 && destination > 262144 &&
           int64_t(part.sheetWidth) * part.sheetHeight * 4 <= destination;
}

// The part's cell of the sheet as a source placed at the part's place (stretched or tiled).
cairo_pattern_t* MakePartPattern(cairo_surface_t* sheet, const ScenePart& part, cairo_surface_t*& cell)
{
    // The cell is a sub-surface over the sheet's pixels; the caller gets it back through the
    // reference and must destroy it once the pattern is set or used.
    cell = cairo_surface_create_for_rectangle(sheet, part.sheetX, part.sheetY, part.sheetWidth,
                                              part.sheetHeight);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    // Tiling repeats the cell unscaled. Any other type, centre (2) included, is stretched. The
    // pattern matrix maps user space to cell space, so the factor is cell over destination: an
    // 8-wide column drawn 1200 wide gives 8 / 1200. PAD repeats the edge pixels, so bilinear
    // sampling at the borders does not fade into transparency.
    if (part.resizeType == 1)
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    else
    {
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, double(part.sheetWidth) / part.width,
                                double(part.sheetHeight) / part.height);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    }
    return pattern;
}

void DrawPart(cairo_t* cr, cairo_surface_t* sheet, cairo_surface_t* picture, const ScenePart& part)
{
    if (picture != nullptr)
        cairo_set_source_surface(cr, picture, part.x, part.y);
    else
    {
        cairo_surface_t* cell = nullptr;
        cairo_pattern_t* pattern = MakePartPattern(sheet, part, cell);
        cairo_matrix_t matrix;
        cairo_pattern_get_matrix(pattern, &matrix);
        // The translation is applied before the existing scale, so user point (part.x, part.y)
        // maps to the cell's origin.
        cairo_matrix_translate(&matrix, -part.x, -part.y);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_set_source(cr, pattern);
        // cairo_set_source keeps its own reference to the pattern, which in turn refers to the
        // cell, so both can be released before the fill.
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(cell);
    }
    cairo_rectangle(cr, part.x, part.y, part.width, part.height);
    cairo_fill(cr);
}

void DrawFill(cairo_t* cr, const SceneFill& fill)
{
    // The channels are split out of argb with alpha in the top byte; cairo premultiplies the RGBA
    // source itself.
    cairo_set_source_rgba(cr, ((fill.argb >> 16) & 0xFF) / 255.0, ((fill.argb >> 8) & 0xFF) / 255.0,
                          (fill.argb & 0xFF) / 255.0, (fill.argb >> 24) / 255.0);
    cairo_rectangle(cr, fill.x, fill.y, fill.width, fill.height);
    cairo_fill(cr);
}

cairo_surface_t* MakePartPicture(cairo_surface_t* sheet, const ScenePart& part)
{
    // Null here makes DrawPart stretch the cell at draw time; the destructor skips null entries.
    if (ScaledOnDraw(part))
        return nullptr;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.width, part.height);
    cairo_t* cr = cairo_create(picture);
    cairo_surface_t* cell = nullptr;
    cairo_pattern_t* pattern = MakePartPattern(sheet, part, cell);
    // The pattern's coordinates already start at the picture's origin, so no translation is needed
    // before painting.
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(cell);
    cairo_destroy(cr);
    return picture;
}

std::string ToUtf8(const std::u16string& text)
{
    // Each UTF-16 unit is narrowed to one byte, which keeps the text only while every unit is
    // below 0x80.
    return std::string(text.begin(), text.end()); // the scene's texts are ASCII
}

} // namespace

BareCairoScene::BareCairoScene() : mNative(std::make_unique<Native>())
{
    const RenderScene& scene = RenderScene::Get();
    const int32_t size = RenderScene::kSheetSize;
    mNative->sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    // Pixel data is written directly, so pending drawing is flushed before the writes and
    // mark_dirty follows them.
    cairo_surface_flush(mNative->sheet);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(mNative->sheet));
    // The stride is in bytes and may pad rows; dividing by 4 gives pixels per row.
    const int stride = cairo_image_surface_get_stride(mNative->sheet) / 4;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const uint32_t straight = scene.sheetPixels[size_t(y) * size + x];
            const uint32_t alpha = straight >> 24;
            // Premultiplies with rounding. A channel of 0x80 under alpha 0xC0: (128 * 192 + 127) /
            // 255 = 24703 / 255 = 96.
            auto scale = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
            data[y * stride + x] = (alpha << 24) | (scale((straight >> 16) & 0xFF) << 16) |
                                   (scale((straight >> 8) & 0xFF) << 8) | scale(straight & 0xFF);
        }
    cairo_surface_mark_dirty(mNative->sheet);
    mNative->picture =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, RenderScene::kWidth, RenderScene::kHeight);
    mNative->framebuffer =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, RenderScene::kWidth, RenderScene::kHeight);
    for (const ScenePart& part : scene.parts)
        mNative->partPictures.push_back(MakePartPicture(mNative->sheet, part));

    PangoFontMap* fontMap = pango_cairo_font_map_get_default();
    mNative->context = pango_font_map_create_context(fontMap);
    // At 96 DPI, 9.75 points is 9.75 * 96 / 72 = 13 pixels; the absolute size is given in Pango
    // units, hence the PANGO_SCALE factor.
    pango_cairo_context_set_resolution(mNative->context, 96);
    mNative->layout = pango_layout_new(mNative->context);
    PangoFontDescription* font = pango_font_description_from_string("Arial");
    pango_font_description_set_absolute_size(font, RenderScene::kFontPoints * 96 / 72 * PANGO_SCALE);
    pango_layout_set_font_description(mNative->layout, font);
    pango_font_description_free(font);
}

BareCairoScene::~BareCairoScene()
{
    g_object_unref(mNative->layout);
    g_object_unref(mNative->context);
    for (cairo_surface_t* picture : mNative->partPictures)
        if (picture != nullptr)
            cairo_surface_destroy(picture);
    cairo_surface_destroy(mNative->framebuffer);
    cairo_surface_destroy(mNative->picture);
    cairo_surface_destroy(mNative->sheet);
}

void BareCairoScene::PaintAll()
{
    const RenderScene& scene = RenderScene::Get();
    cairo_t* cr = cairo_create(mNative->picture);
    // The picture is cleared to transparent first, so nothing from an earlier paint survives; OVER
    // is then restored for the scene. With antialiasing off, rectangle edges stay hard.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (size_t i = 0; i < scene.parts.size(); ++i)
        DrawPart(cr, mNative->sheet, mNative->partPictures[i], scene.parts[i]);
    for (const SceneFill& fill : scene.fills)
        DrawFill(cr, fill);
    // One source colour serves every text; 0.1 is close to the 0x1A channels FrameworkScene uses.
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1);
    for (const SceneText& text : scene.texts)
    {
        const std::string utf8 = ToUtf8(text.text);
        pango_layout_set_text(mNative->layout, utf8.data(), int(utf8.size()));
        // pango_cairo_show_layout puts the layout's top-left at the current point, here one pixel
        // above text.y.
        cairo_move_to(cr, text.x, text.y - 1);
        pango_cairo_show_layout(cr, mNative->layout);
    }
    cairo_destroy(cr);
    cairo_t* window = cairo_create(mNative->framebuffer);
    cairo_set_source_surface(window, mNative->picture, 0, 0);
    cairo_paint(window);
    cairo_destroy(window);
    cairo_surface_flush(mNative->framebuffer);
}

void BareCairoScene::PaintAndPresentArea(int32_t x, int32_t y)
{
    const RenderScene& scene = RenderScene::Get();
    cairo_t* cr = cairo_create(mNative->picture);
    // Only the clip limits drawing here. The area is not cleared, so parts and fills land over the
    // picture's previous content, and no texts are drawn.
    cairo_rectangle(cr, x, y, 100, 100);
    cairo_clip(cr);
    for (size_t i = 0; i < scene.parts.size(); ++i)
    {
        const ScenePart& part = scene.parts[i];
        // Skips parts whose rectangle does not overlap the 100 x 100 area; the fill test below is
        // the same overlap test, written positively.
        if (part.x >= x + 100 || part.y >= y + 100 || part.x + part.width <= x || part.y + part.height <= y)
            continue;
        DrawPart(cr, mNative->sheet, mNative->partPictures[i], part);
    }
    for (const SceneFill& fill : scene.fills)
        if (fill.x < x + 100 && fill.y < y + 100 && fill.x + fill.width > x && fill.y + fill.height > y)
            DrawFill(cr, fill);
    cairo_destroy(cr);
    cairo_t* window = cairo_create(mNative->framebuffer);
    cairo_set_source_surface(window, mNative->picture, 0, 0);
    // Only the repainted area is copied to the framebuffer.
    cairo_rectangle(window, x, y, 100, 100);
    cairo_fill(window);
    cairo_destroy(window);
    cairo_surface_flush(mNative->framebuffer);
}

double BareCairoScene::MeasureWidth(const std::u16string& text)
{
    const std::string utf8 = ToUtf8(text);
    pango_layout_set_text(mNative->layout, utf8.data(), int(utf8.size()));
    PangoRectangle logical;
    pango_layout_get_extents(mNative->layout, nullptr, &logical);
    // Logical extents come in Pango units; dividing by PANGO_SCALE gives pixels.
    return double(logical.width) / PANGO_SCALE;
}

uint32_t BareCairoScene::Probe() const
{
    // Flushes so pending drawing reaches memory before the read; index 100 is pixel (100, 0) of
    // the first row.
    cairo_surface_flush(mNative->picture);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(mNative->picture))[100];
}

} // namespace OrbBench
