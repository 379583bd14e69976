/*
 * Draws onto an image surface through one cairo context, keeping its own translation and clip and
 * handing them to cairo only when a drawing call needs them. Each drawing call first runs
 * PrepareTransformedDrawing or PrepareDeviceDrawing. These pay any clear still owed to the target
 * and bring cairo's clip and matrix in line with the canvas, skipping cairo calls when the cached
 * mCairo values already match. Fills and image copies that fall on whole pixels take a device path
 * that clips the box itself; everything else is drawn under the translation with cairo's clip.
 */
#include "Platform/Graphics/Canvas.h"

#include "Platform/Graphics/TextFont.h"
#include "Platform/Graphics/VectorPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace Platform
{
namespace
{

// Strokes are moved by half a pixel: a line on a whole coordinate then covers that pixel row alone.
constexpr double kStrokeOffset = 0.5;

// Scaling comes before the offset, so paths are shifted half a pixel after scaling. Each figure's
// first point starts a new subpath, and a figure with no points adds nothing.
void AddPath(cairo_t* cairo, const VectorPath& path, double scaleX, double scaleY, double offset)
{
    cairo_new_path(cairo);
    for (const VectorPath::Figure& figure : path.GetFigures())
    {
        bool first = true;
        for (const PathPoint& point : figure.points)
        {
            const double x = point.x * scaleX + offset;
            const double y = point.y * scaleY + offset;
            if (first)
                cairo_move_to(cairo, x, y);
            else
                cairo_line_to(cairo, x, y);
            first = false;
        }
        if (figure.closed)
            cairo_close_path(cairo);
    }
}

// cairo keeps device coordinates in 24.8 fixed point: edges further out than this are moved in to it
// (they lie far outside any image, so what is drawn does not change).
constexpr double kFarthestEdge = 4194304.0;

// The rectangle with each edge brought into the range cairo can hold, in the drawing coordinates of a
// translation by (dx, dy).
DrawRect ClampToDeviceRange(const DrawRect& rect, double dx, double dy)
{
    // Clamps in device space (value plus translation) and then shifts back, so the result stays in
    // drawing coordinates. For example, x = 5e6 with dx = 10 becomes 4194294.
    auto clamp = [](double value, double shift)
    { return std::clamp(value + shift, -kFarthestEdge, kFarthestEdge) - shift; };
    const double left = clamp(rect.x, dx);
    const double top = clamp(rect.y, dy);
    const double right = clamp(rect.x + rect.width, dx);
    const double bottom = clamp(rect.y + rect.height, dy);
    // Clamping keeps the edges' order, so a size that was zero or negative stays so.
    return {left, top, right - left, bottom - top};
}

} // namespace

Canvas::Canvas(ImageSurface& target) : mTarget(target), mCairo(cairo_create(target.GetNative()))
{
    // A failed context is destroyed and reported as an allocation failure, so a constructed Canvas
    // starts with a working context.
    if (cairo_status(mCairo) != CAIRO_STATUS_SUCCESS)
    {
        cairo_destroy(mCairo);
        throw std::bad_alloc();
    }
    // No method here changes these four settings afterwards, so they hold for every drawing call;
    // with antialiasing off, edges fall on whole pixels.
    cairo_set_antialias(mCairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(mCairo, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(mCairo, CAIRO_LINE_JOIN_MITER);
    cairo_set_fill_rule(mCairo, CAIRO_FILL_RULE_EVEN_ODD);
}

Canvas::~Canvas()
{
    cairo_destroy(mCairo);
}

bool Canvas::IsValid() const
{
    return cairo_status(mCairo) == CAIRO_STATUS_SUCCESS;
}

void Canvas::SetTranslation(double x, double y)
{
    // Only recorded here; cairo's matrix changes at the next drawing call.
    mTranslationX = x;
    mTranslationY = y;
}

void Canvas::SetClip(const DrawRect& clip)
{
    // Stored in device pixels, shifted by the translation in force now, so a later SetTranslation
    // does not move the clip. A negative size becomes an empty clip.
    const DrawRect inside = ClampToDeviceRange(clip, mTranslationX, mTranslationY);
    mHasClip = true;
    mDeviceClip = {inside.x + mTranslationX, inside.y + mTranslationY, std::max(inside.width, 0.0),
                   std::max(inside.height, 0.0)};
}

void Canvas::CopyStateFrom(const Canvas& other)
{
    // Resetting first zeroes the translation, so SetClip takes the other canvas's clip, already in
    // device pixels, without shifting it again; the translation is copied only afterwards.
    ResetState();
    if (other.mHasClip)
        SetClip(other.mDeviceClip);
    SetTranslation(other.mTranslationX, other.mTranslationY);
}

void Canvas::ResetClip()
{
    mHasClip = false;
}

void Canvas::ResetState()
{
    SetTranslation(0, 0);
    ResetClip();
}

void Canvas::ApplyMatrix(double x, double y)
{
    // An exact match with the cached translation skips the cairo calls.
    if (mCairoTranslationX == x && mCairoTranslationY == y)
        return;
    cairo_identity_matrix(mCairo);
    cairo_translate(mCairo, x, y);
    mCairoTranslationX = x;
    mCairoTranslationY = y;
}

void Canvas::PayOwedClear()
{
    if (!mClearOwed)
        return;
    // Cleared before the target is cleared, so the owed clear runs once.
    mClearOwed = false;
    mTarget.Clear();
}

void Canvas::PrepareTransformedDrawing()
{
    PayOwedClear();
    // Only a difference between the wanted clip and the one cairo holds resets and rebuilds
    // cairo's clip.
    const bool sameClip =
        mHasClip == mCairoHasClip &&
        (!mHasClip || (mDeviceClip.x == mCairoClip.x && mDeviceClip.y == mCairoClip.y &&
                       mDeviceClip.width == mCairoClip.width && mDeviceClip.height == mCairoClip.height));
    if (!sameClip)
    {
        cairo_reset_clip(mCairo);
        if (mHasClip)
        {
            // Given in image pixels, with no translation in force.
            ApplyMatrix(0, 0);
            cairo_new_path(mCairo);
            cairo_rectangle(mCairo, mDeviceClip.x, mDeviceClip.y, mDeviceClip.width, mDeviceClip.height);
            cairo_clip(mCairo);
        }
        mCairoHasClip = mHasClip;
        mCairoClip = mDeviceClip;
    }
    // The translation is applied last, since building the clip may have set the identity.
    ApplyMatrix(mTranslationX, mTranslationY);
}

void Canvas::PrepareDeviceDrawing(const DeviceBox& box)
{
    PayOwedClear();
    // The box is already clipped by ClipWholePixelBox, so a cairo clip that contains it can stay.
    // One that does not is dropped and marked so, and the next transformed call rebuilds it.
    if (mCairoHasClip &&
        (box.left < mCairoClip.x || box.top < mCairoClip.y || box.right > mCairoClip.x + mCairoClip.width ||
         box.bottom > mCairoClip.y + mCairoClip.height))
    {
        cairo_reset_clip(mCairo);
        mCairoHasClip = false;
    }
    ApplyMatrix(0, 0);
}

bool Canvas::ClipWholePixelBox(const DrawRect& inside, DeviceBox& box) const
{
    auto whole = [](double value) { return std::trunc(value) == value; };
    box = {inside.x + mTranslationX, inside.y + mTranslationY, 0, 0};
    box.right = box.left + inside.width;
    box.bottom = box.top + inside.height;
    auto held = [](double value) { return std::fabs(value) <= kFarthestEdge; };
    // Any fractional edge or size, or an edge beyond cairo's range, sends the caller to the
    // transformed path under cairo's own clip.
    if (!whole(box.left) || !whole(box.top) || !whole(inside.width) || !whole(inside.height) ||
        !held(box.left) || !held(box.top) || !held(box.right) || !held(box.bottom))
        return false;
    if (mHasClip)
    {
        // A fractional clip cannot be applied by whole-pixel intersection, so such a clip also
        // falls back.
        if (!whole(mDeviceClip.x) || !whole(mDeviceClip.y) || !whole(mDeviceClip.width) ||
            !whole(mDeviceClip.height))
            return false;
        // A box from 0 to 20 under a clip at x 5 with width 10 becomes 5..15. A box wholly outside
        // the clip ends with right at or below left, which callers skip.
        box.left = std::max(box.left, mDeviceClip.x);
        box.top = std::max(box.top, mDeviceClip.y);
        box.right = std::min(box.right, mDeviceClip.x + mDeviceClip.width);
        box.bottom = std::min(box.bottom, mDeviceClip.y + mDeviceClip.height);
    }
    return true;
}

void Canvas::SetColor(uint32_t argb)
{
    // Each colour call restores OVER, since Clear switches the operator to SOURCE.
    cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
    // Splits 0xAARRGGBB into four 0..1 channels, with alpha straight rather than premultiplied.
    cairo_set_source_rgba(mCairo, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void Canvas::FillRect(const DrawRect& rect, uint32_t argb)
{
    // A rectangle with no area draws nothing.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const DrawRect inside = ClampToDeviceRange(rect, mTranslationX, mTranslationY);
    DeviceBox box;
    if (ClipWholePixelBox(inside, box))
    {
        if (box.right <= box.left || box.bottom <= box.top)
            return;
        PrepareDeviceDrawing(box);
        SetColor(argb);
        cairo_new_path(mCairo);
        cairo_rectangle(mCairo, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_fill(mCairo);
        return;
    }
    PrepareTransformedDrawing();
    SetColor(argb);
    cairo_new_path(mCairo);
    cairo_rectangle(mCairo, inside.x, inside.y, inside.width, inside.height);
    cairo_fill(mCairo);
}

void Canvas::StrokeRect(const DrawRect& rect, uint32_t argb, double lineWidth)
{
    if (lineWidth <= 0 || rect.width < 0 || rect.height < 0)
        return;
    PrepareTransformedDrawing();
    SetColor(argb);
    cairo_set_line_width(mCairo, lineWidth);
    cairo_new_path(mCairo);
    const DrawRect inside = ClampToDeviceRange(rect, mTranslationX, mTranslationY);
    // With the half-pixel shift, a 1-wide outline of a 10 by 10 rectangle at (0,0) covers pixel
    // rows 0 and 10 and columns 0 and 10.
    cairo_rectangle(mCairo, inside.x + kStrokeOffset, inside.y + kStrokeOffset, inside.width, inside.height);
    cairo_stroke(mCairo);
}

void Canvas::DrawLine(double x1, double y1, double x2, double y2, uint32_t argb, double lineWidth)
{
    if (lineWidth <= 0)
        return;
    PrepareTransformedDrawing();
    SetColor(argb);
    cairo_set_line_width(mCairo, lineWidth);
    cairo_new_path(mCairo);
    // Both endpoints are in drawing coordinates and take the same half-pixel shift as the other
    // strokes.
    cairo_move_to(mCairo, x1 + kStrokeOffset, y1 + kStrokeOffset);
    cairo_line_to(mCairo, x2 + kStrokeOffset, y2 + kStrokeOffset);
    cairo_stroke(mCairo);
}

void Canvas::StrokePath(const VectorPath& path, uint32_t argb, double lineWidth, double scaleX, double scaleY)
{
    if (lineWidth <= 0 || path.IsEmpty())
        return;
    PrepareTransformedDrawing();
    SetColor(argb);
    cairo_set_line_width(mCairo, lineWidth);
    AddPath(mCairo, path, scaleX, scaleY, kStrokeOffset);
    cairo_stroke(mCairo);
}

void Canvas::FillPath(const VectorPath& path, uint32_t argb, double scaleX, double scaleY)
{
    if (path.IsEmpty())
        return;
    PrepareTransformedDrawing();
    SetColor(argb);
    // A fill takes no half-pixel shift and follows the even-odd rule set at construction.
    AddPath(mCairo, path, scaleX, scaleY, 0);
    cairo_fill(mCairo);
}

void Canvas::DrawImage(const ImageSurface& image, const PixelRect& source, double x, double y)
{
    const PixelRect inside = source.Intersect(image.GetBounds());
    if (inside.IsEmpty())
        return;
    // Cutting the source to the image moves the placement by the same amount; a source x of -3
    // moves left by 3.
    const double left = x + (inside.x - source.x);
    const double top = y + (inside.y - source.y);
    DeviceBox box;
    const DrawRect placed{left, top, double(inside.width), double(inside.height)};
    if (ClipWholePixelBox(placed, box))
    {
        if (box.right <= box.left || box.bottom <= box.top)
            return;
        PrepareDeviceDrawing(box);
        cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
        // The surface origin is given in device pixels, so source pixel inside.x lands on the
        // box's left edge.
        cairo_set_source_surface(mCairo, image.GetNative(), left + mTranslationX - inside.x,
                                 top + mTranslationY - inside.y);
        // Nearest sampling copies whole pixels unchanged.
        cairo_pattern_set_filter(cairo_get_source(mCairo), CAIRO_FILTER_NEAREST);
        cairo_new_path(mCairo);
        cairo_rectangle(mCairo, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_fill(mCairo);
        return;
    }
    PrepareTransformedDrawing();
    cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
    // Here the origin is in drawing coordinates, because the translation is in cairo's matrix.
    cairo_set_source_surface(mCairo, image.GetNative(), left - inside.x, top - inside.y);
    cairo_pattern_set_filter(cairo_get_source(mCairo), CAIRO_FILTER_NEAREST);
    cairo_new_path(mCairo);
    cairo_rectangle(mCairo, left, top, inside.width, inside.height);
    cairo_fill(mCairo);
}

void Canvas::DrawImageScaled(const ImageSurface& image, const DrawRect& source, const DrawRect& destination,
                             ImageFilter filter)
{
    if (source.width <= 0 || source.height <= 0 || destination.width <= 0 || destination.height <= 0)
        return;
    PrepareTransformedDrawing();
    // A view of the source rectangle alone, so that the filter's edge rule stays inside it.
    cairo_surface_t* view = cairo_surface_create_for_rectangle(image.GetNative(), source.x, source.y,
                                                               source.width, source.height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(view);
    cairo_matrix_t matrix;
    // The pattern matrix maps destination to source: a 10-wide source drawn 20 wide gives scale
    // 0.5. Translating after the scale removes destination.x before scaling.
    cairo_matrix_init_scale(&matrix, source.width / destination.width, source.height / destination.height);
    cairo_matrix_translate(&matrix, -destination.x, -destination.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern,
                             filter == ImageFilter::Nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    // PAD repeats the view's edge pixels, so bilinear samples at the border take no colour from
    // outside the source rectangle.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
    cairo_set_source(mCairo, pattern);
    cairo_new_path(mCairo);
    cairo_rectangle(mCairo, destination.x, destination.y, destination.width, destination.height);
    cairo_fill(mCairo);
    cairo_set_source_rgb(mCairo, 0, 0, 0); // lets the pattern go with this call
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(view);
}

void Canvas::DrawImageTiled(const ImageSurface& image, const PixelRect& source, const DrawRect& destination)
{
    const PixelRect inside = source.Intersect(image.GetBounds());
    if (inside.IsEmpty() || destination.width <= 0 || destination.height <= 0)
        return;
    PrepareTransformedDrawing();
    cairo_surface_t* view = cairo_surface_create_for_rectangle(image.GetNative(), inside.x, inside.y,
                                                               inside.width, inside.height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(view);
    cairo_matrix_t matrix;
    // Tiles start at the destination's top-left corner, one source-sized tile after another.
    cairo_matrix_init_translate(&matrix, -destination.x, -destination.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
    cairo_set_source(mCairo, pattern);
    cairo_new_path(mCairo);
    cairo_rectangle(mCairo, destination.x, destination.y, destination.width, destination.height);
    cairo_fill(mCairo);
    cairo_set_source_rgb(mCairo, 0, 0, 0);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(view);
}

void Canvas::Clear(uint32_t argb)
{
    PrepareTransformedDrawing();
    SetColor(argb);
    // SOURCE replaces every pixel inside the current clip, alpha included, instead of blending
    // over it.
    cairo_set_operator(mCairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(mCairo);
    cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
}

void Canvas::DrawText(const TextFont& font, std::u16string_view text, double x, double y, uint32_t argb)
{
    if (text.empty())
        return;
    PrepareTransformedDrawing();
    // The font draws with the translation and clip that were just brought into cairo.
    font.Draw(mCairo, text, x, y, argb);
}

} // namespace Platform
