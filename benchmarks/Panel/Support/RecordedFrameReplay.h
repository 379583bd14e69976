// A recorded frame of the editor drawn with cairo and pango alone, as a careful program without the
// framework would draw the same thing: the skin images decoded from their PNG files, an image drawn at
// another size scaled once into a picture of that size and then copied (a window-sized stretch of a
// small image stretched each time it is drawn, as the editor does), an image of its own size copied
// from the decoded sheet; each text laid out once in its font and kept; fills, outlines and lines as
// cairo draws them, aliased. Needs only cairo, pango and the C++ library.
#pragma once

#include "RecordedFrame.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace OrbBench
{

// Owns every cairo surface and pango object it creates and keeps them across Draw calls. It holds
// the frame by reference, so the frame must outlive it. Copying is deleted because two copies
// would free the same objects.
class RecordedFrameReplay
{
public:
    // The skin images are read from imageFolder the first time they are drawn.
    RecordedFrameReplay(const RecordedFrame& frame, std::string imageFolder)
        : mFrame(frame), mImageFolder(std::move(imageFolder)), mSheets(frame.images.size(), nullptr),
          mFonts(frame.fonts.size())
    {
    }
    // The caches fill lazily, so entries may still be null; a failed PNG load leaves cairo's error
    // surface in mSheets, and it is destroyed like any other.
    ~RecordedFrameReplay()
    {
        for (auto& [key, layout] : mLayouts)
            g_object_unref(layout);
        for (Font& font : mFonts)
        {
            if (font.description != nullptr)
                pango_font_description_free(font.description);
            if (font.context != nullptr)
                g_object_unref(font.context);
        }
        for (auto& [key, picture] : mPictures)
            if (picture != nullptr)
                cairo_surface_destroy(picture);
        for (cairo_surface_t* sheet : mSheets)
            if (sheet != nullptr)
                cairo_surface_destroy(sheet);
    }
    RecordedFrameReplay(const RecordedFrameReplay&) = delete;
    RecordedFrameReplay& operator=(const RecordedFrameReplay&) = delete;

    // Every recorded call, in order, into the picture (an ARGB32 image of the frame's size).
    void Draw(cairo_surface_t* picture)
    {
        cairo_t* cr = cairo_create(picture);
        // Aliased drawing and the even-odd rule apply to the whole frame; filled paths (shape 3)
        // depend on the even-odd rule.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Starts unplaced, so the first op sets both the matrix and the clip.
        State state;
        for (const RecordedOp& op : mFrame.ops)
        {
            // Set ops ignore translation and clip: with the identity matrix, no clip and SOURCE,
            // the rectangle's pixels are replaced, alpha included. save and restore bring back the
            // matrix and clip, so State still matches cairo afterwards.
            if (op.kind == RecordedOp::Set)
            {
                cairo_save(cr);
                cairo_identity_matrix(cr);
                cairo_reset_clip(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                SetColour(cr, op.argb);
                cairo_rectangle(cr, op.x, op.y, op.width, op.height);
                cairo_fill(cr);
                cairo_restore(cr);
                continue;
            }
            Place(cr, state, op);
            switch (op.kind)
            {
            case RecordedOp::Fill:
                SetColour(cr, op.argb);
                cairo_rectangle(cr, op.x, op.y, op.width, op.height);
                cairo_fill(cr);
                break;
            case RecordedOp::Stroke:
                SetColour(cr, op.argb);
                cairo_set_line_width(cr, op.lineWidth);
                // The half-pixel shift puts a one-pixel line on pixel centres, so an aliased
                // stroke at x 10 covers exactly column 10 instead of straddling two columns.
                cairo_rectangle(cr, op.x + 0.5, op.y + 0.5, op.width, op.height);
                cairo_stroke(cr);
                break;
            case RecordedOp::Line:
                SetColour(cr, op.argb);
                cairo_set_line_width(cr, op.lineWidth);
                // The end point comes from width and height, and both ends get the same half-pixel
                // shift.
                cairo_move_to(cr, op.x + 0.5, op.y + 0.5);
                cairo_line_to(cr, op.width + 0.5, op.height + 0.5);
                cairo_stroke(cr);
                break;
            case RecordedOp::Bitmap:
                DrawBitmap(cr, op);
                break;
            case RecordedOp::Text:
                SetColour(cr, op.argb);
                // The layout's top-left corner goes at (x, y).
                cairo_move_to(cr, op.x, op.y);
                pango_cairo_show_layout(cr, Layout(op));
                break;
            case RecordedOp::Path:
                DrawPath(cr, op);
                break;
            // Set ops are handled before the switch and never reach this case.
            case RecordedOp::Set:
                break;
            }
        }
        cairo_destroy(cr);
    }

private:
    // What was last handed to cairo; placed false forces the first op to set everything.
    struct State
    {
        bool placed = false;
        double tx = 0, ty = 0;
        RecordedClip clip;
    };
    struct Font
    {
        PangoContext* context = nullptr;
        PangoFontDescription* description = nullptr;
    };

    // Alpha sits in the top byte, followed by red, green and blue: 0x80FF0000 gives red at alpha
    // 128/255.
    static void SetColour(cairo_t* cr, uint32_t argb)
    {
        cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                              (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
    }

    // The translation and the clip of the call, handed to cairo only when they change.
    static void Place(cairo_t* cr, State& state, const RecordedOp& op)
    {
        // With the clip off, only the flag is compared, so leftover rectangle values in an off
        // clip don't force a reset.
        const bool clipChanged =
            !state.placed || state.clip.on != op.clip.on ||
            (op.clip.on && (state.clip.x != op.clip.x || state.clip.y != op.clip.y ||
                            state.clip.width != op.clip.width || state.clip.height != op.clip.height));
        if (clipChanged)
        {
            // The clip is given in image pixels, so the matrix is reset before clipping; after a
            // clip change the translation must be set again.
            cairo_identity_matrix(cr);
            cairo_reset_clip(cr);
            if (op.clip.on)
            {
                cairo_rectangle(cr, op.clip.x, op.clip.y, op.clip.width, op.clip.height);
                cairo_clip(cr);
            }
        }
        // The translation is absolute, identity first and then translate, so two ops at tx 5 don't
        // add up to 10.
        if (clipChanged || state.tx != op.tx || state.ty != op.ty)
        {
            cairo_identity_matrix(cr);
            cairo_translate(cr, op.tx, op.ty);
        }
        state.placed = true;
        state.tx = op.tx;
        state.ty = op.ty;
        state.clip = op.clip;
    }

    // Outlines half a pixel in, as the editor strokes them; fills on the points.
    static void DrawPath(cairo_t* cr, const RecordedOp& op)
    {
        const size_t count = op.points.size() / 2;
        // Shape 3 fills whatever its line width; the other shapes need a positive width, and a NaN
        // width also fails this test.
        if (count == 0 || (op.shape != 3 && !(op.lineWidth > 0)))
            return;
        // Fills land on the points themselves, while outlines shift half a pixel after scaling:
        // point (2, 3) at scale 2 strokes at (4.5, 6.5).
        const double offset = op.shape == 3 ? 0 : 0.5;
        const auto point = [&](size_t i, bool move)
        {
            const double x = op.points[2 * i] * op.scaleX + offset;
            const double y = op.points[2 * i + 1] * op.scaleY + offset;
            if (move)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        };
        cairo_new_path(cr);
        // Shape 0 takes points in pairs, and an odd count leaves the last point out: with 5
        // points, 0-1 and 2-3 are drawn.
        if (op.shape == 0)
            for (size_t i = 0; i + 1 < count; i += 2)
            {
                point(i, true);
                point(i + 1, false);
            }
        else
        {
            for (size_t i = 0; i < count; ++i)
                point(i, i == 0);
            // Shapes 2 and 3 close the path; shape 1 stays open.
            if (op.shape >= 2)
                cairo_close_path(cr);
        }
        SetColour(cr, op.argb);
        if (op.shape == 3)
            cairo_fill(cr);
        else
        {
            cairo_set_line_width(cr, op.lineWidth);
            cairo_stroke(cr);
        }
    }

    // Reads the PNG on first use and keeps the result, error surface included, so a missing file
    // is tried only once; Read rejects out-of-range image indexes, so the index fits mSheets.
    cairo_surface_t* Sheet(int image)
    {
        cairo_surface_t*& sheet = mSheets[size_t(image)];
        if (sheet == nullptr)
            sheet = cairo_image_surface_create_from_png(
                (mImageFolder + "/" + mFrame.images[size_t(image)]).c_str());
        return sheet;
    }

    void DrawBitmap(cairo_t* cr, const RecordedOp& op)
    {
        cairo_surface_t* sheet = Sheet(op.image);
        // An undecodable sheet or an empty size draws nothing.
        if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS || op.width <= 0 || op.height <= 0)
            return;
        // Sizes are truncated to whole pixels: a width of 99.7 becomes 99.
        const int width = int(op.width);
        const int height = int(op.height);
        if (op.areaWidth == width && op.areaHeight == height)
        {
            // Its own size: copied from the decoded sheet.
            cairo_set_source_surface(cr, sheet, op.x - op.areaX, op.y - op.areaY);
            // The sheet is placed so the area's corner lands on (x, y): an area at 32 drawn at 100
            // puts the sheet's origin at 68. Nearest filtering keeps the one-to-one copy exact.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_rectangle(cr, op.x, op.y, width, height);
            cairo_fill(cr);
            return;
        }
        const int64_t destination = int64_t(width) * height;
        // Drawn straight from the sheet, without caching, when the resize type is 0, the
        // destination exceeds 262144 pixels and four times the area is at most the destination: a
        // 100 by 100 area at 800 by 600 gives 40000 against 480000.
        if (op.resizeType == 0 && destination > 262144 &&
            int64_t(op.areaWidth) * op.areaHeight * 4 <= destination)
        {
            // A window-sized stretch of a small image: stretched as it is drawn.
            SetStretchSource(cr, sheet, op, op.x, op.y);
            cairo_rectangle(cr, op.x, op.y, width, height);
            cairo_fill(cr);
            // Replacing the stretch pattern as the source means the context no longer holds it or
            // its sheet view.
            cairo_set_source_rgb(cr, 0, 0, 0);
            return;
        }
        // Every value that shapes the picture is part of the key, so each distinct combination is
        // made once and reused in later Draw calls.
        const auto key = std::make_tuple(op.image, op.areaX, op.areaY, op.areaWidth, op.areaHeight, width,
                                         height, op.resizeType);
        cairo_surface_t*& picture = mPictures[key];
        if (picture == nullptr)
            picture = MakePicture(sheet, op, width, height);
        cairo_set_source_surface(cr, picture, op.x, op.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, op.x, op.y, width, height);
        cairo_fill(cr);
    }

    // The area stretched onto (x, y, width, height), as the source of the context.
    static void SetStretchSource(cairo_t* cr, cairo_surface_t* sheet, const RecordedOp& op, double x,
                                 double y)
    {
        cairo_pattern_t* pattern = StretchPattern(sheet, op, x, y);
        // cairo_set_source takes its own reference, so destroying the local pattern leaves the
        // source in place.
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
    }
    static cairo_pattern_t* StretchPattern(cairo_surface_t* sheet, const RecordedOp& op, double x, double y)
    {
        cairo_surface_t* view =
            cairo_surface_create_for_rectangle(sheet, op.areaX, op.areaY, op.areaWidth, op.areaHeight);
        // The pattern keeps its own reference to the view, so the local one can be released.
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(view);
        cairo_surface_destroy(view);
        cairo_matrix_t matrix;
        // Maps destination to area: an area 10 wide drawn 100 wide at x 50 turns user x 150 into
        // (150 - 50) times 0.1, the area's right edge at 10.
        cairo_matrix_init_scale(&matrix, op.areaWidth / op.width, op.areaHeight / op.height);
        cairo_matrix_translate(&matrix, -x, -y);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        // PAD repeats the edge pixels, so bilinear filtering at the border doesn't blend in
        // transparency.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        return pattern;
    }

    // The picture of the image at a size of its own: stretched, tiled or centred, made once.
    static cairo_surface_t* MakePicture(cairo_surface_t* sheet, const RecordedOp& op, int width, int height)
    {
        // A new image surface starts fully transparent, so anything the image doesn't cover stays
        // clear.
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(picture);
        // Type 1 tiles the area from the top-left corner, type 2 centres it, and any other type
        // stretches it over the whole picture.
        if (op.resizeType == 1)
        {
            cairo_surface_t* view =
                cairo_surface_create_for_rectangle(sheet, op.areaX, op.areaY, op.areaWidth, op.areaHeight);
            cairo_set_source_surface(cr, view, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_surface_destroy(view);
        }
        else if (op.resizeType == 2)
        {
            // Integer halving: a 30-pixel area in 100 gives left 35, while a larger area gives a
            // negative offset and is cut at the edges.
            const int left = (width - op.areaWidth) / 2;
            const int top = (height - op.areaHeight) / 2;
            cairo_set_source_surface(cr, sheet, left - op.areaX, top - op.areaY);
            cairo_rectangle(cr, left, top, op.areaWidth, op.areaHeight);
            cairo_fill(cr);
        }
        else
        {
            SetStretchSource(cr, sheet, op, 0, 0);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        return picture;
    }

    PangoLayout* Layout(const RecordedOp& op)
    {
        // Keyed on font index and text, so repeated text in one font is laid out only once; the
        // font's context is made the first time it is needed.
        PangoLayout*& layout = mLayouts[std::make_pair(op.font, op.text)];
        if (layout == nullptr)
        {
            Font& font = mFonts[size_t(op.font)];
            if (font.context == nullptr)
                MakeFont(mFrame.fonts[size_t(op.font)], font);
            layout = pango_layout_new(font.context);
            pango_layout_set_font_description(layout, font.description);
            // Single paragraph mode keeps any separator in the text from starting a new line.
            pango_layout_set_single_paragraph_mode(layout, TRUE);
            pango_layout_set_text(layout, op.text.data(), int(op.text.size()));
        }
        return layout;
    }

    // Whole-pixel text at 96 dpi with grey antialiasing, the family falling back to sans-serif.
    static void MakeFont(const RecordedFont& recorded, Font& font)
    {
        font.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(font.context, options);
        cairo_font_options_destroy(options);
        // At 96 dpi, with an absolute size of pixels times PANGO_SCALE, the recorded pixel size is
        // used as it is; rounded glyph positions keep glyphs on whole pixels.
        pango_cairo_context_set_resolution(font.context, 96.0);
        pango_context_set_round_glyph_positions(font.context, TRUE);
        font.description = pango_font_description_new();
        // The family list ends in sans-serif, so an unknown family falls back to it.
        pango_font_description_set_family(font.description, (recorded.family + ",sans-serif").c_str());
        pango_font_description_set_absolute_size(font.description, recorded.pixelSize * PANGO_SCALE);
        pango_font_description_set_weight(font.description,
                                          recorded.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(font.description,
                                         recorded.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    }

    const RecordedFrame& mFrame;
    std::string mImageFolder;
    // Indexed by frame image index, null until the image is first drawn.
    std::vector<cairo_surface_t*> mSheets;
    // One entry per frame font, filled by MakeFont on first use.
    std::vector<Font> mFonts;
    // Keyed by image, area, drawn size and resize type, matching the key built in DrawBitmap.
    std::map<std::tuple<int, int, int, int, int, int, int, int>, cairo_surface_t*> mPictures;
    std::map<std::pair<int, std::string>, PangoLayout*> mLayouts;
};

} // namespace OrbBench
