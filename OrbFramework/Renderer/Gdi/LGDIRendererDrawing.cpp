// The raster renderer's shapes, polylines and bitmaps.
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"

#include "OrbFramework/Renderer/Gdi/ResizedBitmapPicture.h"
#include "Platform/Graphics/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Orb
{
namespace
{

// Widens the integer rectangle to the canvas's double coordinates with no rounding, so (3, 4, 10,
// 20) becomes (3.0, 4.0, 10.0, 20.0).
Platform::DrawRect ToDrawRect(const RectT<int32_t>& rect)
{
    return {double(rect.x), double(rect.y), double(rect.width), double(rect.height)};
}

Platform::PathPoint ToPathPoint(const PointT<float>& point)
{
    return {point.x, point.y};
}

// A scale that differs from (1, 1) by at least this much in either coordinate is applied.
constexpr float kScaleTolerance = 1.1920929e-6f;
// Stretched pictures above this many pixels (a quarter of a 1024 x 1024 window) are not kept.
constexpr int64_t kLargestKeptStretch = 262144;

} // namespace

// Strokes the stored path through the canvas, which applies its own translation and clip; a null
// scale strokes at (1, 1), which is how DrawPath asks for no scaling.
void LGDIRenderer::LGraphicsPath::Draw(Platform::Canvas& canvas, uint32_t argb, float lineWidth,
                                       const PointT<double>* scale) const
{
    canvas.StrokePath(mPath, argb, lineWidth, scale ? scale->x : 1.0, scale ? scale->y : 1.0);
}

void LGDIRenderer::LGraphicsPath::Fill(Platform::Canvas& canvas, uint32_t argb,
                                       const PointT<double>* scale) const
{
    canvas.FillPath(mPath, argb, scale ? scale->x : 1.0, scale ? scale->y : 1.0);
}

void LGDIRenderer::StrokeRect(const RectT<int32_t>& rect, const RGBAColor& color, float lineWidth)
{
    // Like the other drawing calls here, this does nothing when no context is active, rather than
    // failing.
    if (mActiveContext)
        mActiveContext->GetGraphics().StrokeRect(ToDrawRect(rect), color.ToARGB(), lineWidth);
}

void LGDIRenderer::FillRect(const RectT<int32_t>& rect, const RGBAColor& color, bool blend)
{
    if (!mActiveContext)
        return;
    // Blended fills go through the canvas, so its translation, clip and alpha compositing all
    // apply, unlike the pixel replacement below.
    if (blend)
    {
        mActiveContext->GetGraphics().FillRect(ToDrawRect(rect), color.ToARGB());
        return;
    }
    // Replaced pixels in the surface's own coordinates (no origin, no clip), and only those inside it.
    mActiveContext->GetCurrentSurface()->GetImage()->FillPixels({rect.x, rect.y, rect.width, rect.height},
                                                                color.ToARGB());
}

// Each rectangle is scaled by the list's factors and filled with its own color, all shifted by the
// offset for the duration of the call; the last parameter is ignored.
void LGDIRenderer::DrawColorRectList(ColorRectListT<float>& list, const PointT<double>& offset, bool)
{
    if (!mActiveContext)
        return;
    Translate(offset);
    const float scaleX = list.GetScaleX();
    const float scaleY = list.GetScaleY();
    // Walks from the last index down to 0, so rectangle 0 is painted last and ends on top; an
    // empty list runs no iterations.
    for (uint32_t i = list.GetCount(); i-- > 0;)
    {
        const RectT<float>& rect = list.GetRects().GetAt(i);
        // Scaling happens in float before the conversion to whole pixels: (2, 3, 4, 5) with scales
        // (2, 2) becomes (4, 6, 8, 10).
        const RectT<int32_t> pixels =
            RectT<float>(rect.x * scaleX, rect.y * scaleY, rect.width * scaleX, rect.height * scaleY);
        FillRect(pixels, RGBAColor::FromARGB(list.GetColors().GetAt(i)), true);
    }
    // Undoes the shift exactly, so later drawing on the same context is not offset.
    Translate(PointT<double>(-offset.x, -offset.y));
}

void LGDIRenderer::DrawLine(const PointT<float>& from, const PointT<float>& to, const RGBAColor& color,
                            float lineWidth)
{
    if (mActiveContext)
        mActiveContext->GetGraphics().DrawLine(from.x, from.y, to.x, to.y, color.ToARGB(), lineWidth);
}

void LGDIRenderer::DrawLineSegments(PolylineT<float>& polyline, const RGBAColor& color,
                                    const PointT<float>& offset, const PointT<float>& scale, bool cache)
{
    // The four polyline entry points differ only in the shape they pass to DrawPath, which also
    // keys the cached path.
    DrawPath(polyline, PathShape::Segments, color, offset, scale, cache);
}

void LGDIRenderer::DrawPolyline(PolylineT<float>& polyline, const RGBAColor& color,
                                const PointT<float>& offset, const PointT<float>& scale, bool cache)
{
    DrawPath(polyline, PathShape::Open, color, offset, scale, cache);
}

void LGDIRenderer::DrawPolygon(PolylineT<float>& polyline, const RGBAColor& color,
                               const PointT<float>& offset, const PointT<float>& scale, bool cache)
{
    DrawPath(polyline, PathShape::Closed, color, offset, scale, cache);
}

void LGDIRenderer::FillPolygon(PolylineT<float>& polyline, const RGBAColor& color,
                               const PointT<float>& offset, const PointT<float>& scale, bool cache)
{
    DrawPath(polyline, PathShape::Filled, color, offset, scale, cache);
}

// Builds the polyline's vector path at most once while it is unchanged, keeps it in mPathCache
// under the polyline's handle, then draws it shifted by the offset and scaled when the scale is
// not (1, 1).
void LGDIRenderer::DrawPath(PolylineT<float>& polyline, PathShape shape, const RGBAColor& color,
                            const PointT<float>& offset, const PointT<float>& scale, bool cache)
{
    if (!mActiveContext)
        return;
    RCPtr<LGraphicsPath>& entry = mPathCache.Lookup(PolylineT<float>::GetHandle(polyline), false);
    // The changed flag is consumed here whether or not caching is asked for, so the next call
    // reuses the path unless the polyline is edited again.
    const bool changed = polyline.IsChanged();
    polyline.SetChanged(false);
    // A polyline drawn first as open and then as filled gets a fresh path, because the entry
    // stores the shape it was built for.
    if (changed || (entry && entry->GetShape() != shape))
        entry = nullptr;
    if (!entry)
    {
        entry = RCPtr<LGraphicsPath>(new LGraphicsPath(shape));
        Platform::VectorPath& path = entry->GetPath();
        const ArrayBuffer<PointT<float>>& vertices = polyline.GetVertices();
        const uint32_t count = vertices.GetCount();
        std::vector<Platform::PathPoint> points;
        points.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            points.push_back(ToPathPoint(vertices.GetAt(i)));
        switch (shape)
        {
        case PathShape::Segments:
            // Vertices pair up as (0, 1), (2, 3) and so on; with 5 vertices two lines are added
            // and the last vertex is ignored.
            for (uint32_t i = 0; i + 1 < count; i += 2)
                path.AddLine(points[i], points[i + 1]);
            break;
        case PathShape::Open:
            path.AddOpenFigure(points.data(), int(points.size()));
            break;
        case PathShape::Closed:
        case PathShape::Filled:
            path.AddClosedFigure(points.data(), int(points.size()));
            break;
        }
    }
    const RCPtr<LGraphicsPath> path = entry; // the slot may be reused by a lookup the drawing causes
    const PointT<double> move = offset.ToDouble();
    Translate(move);
    // A scale of (1, 1.000001) differs by 1e-6, below the tolerance, so it draws unscaled and
    // nothing is passed for the factors.
    const bool scaled =
        std::fabs(scale.x - 1.0f) >= kScaleTolerance || std::fabs(scale.y - 1.0f) >= kScaleTolerance;
    const PointT<double> factors(scale.x, scale.y);
    Platform::Canvas& canvas = mActiveContext->GetGraphics();
    // Fills ignore the polyline's line width; every other shape is stroked with it.
    if (shape == PathShape::Filled)
        path->Fill(canvas, color.ToARGB(), scaled ? &factors : nullptr);
    else
        path->Draw(canvas, color.ToARGB(), polyline.GetLineWidth(), scaled ? &factors : nullptr);
    Translate(PointT<double>(-move.x, -move.y));
    // With caching off, the slot is found again rather than written through entry, for the reason
    // given above, and emptied so the path is not kept.
    if (!cache)
        mPathCache.Lookup(PolylineT<float>::GetHandle(polyline), false) = nullptr;
}

namespace
{

// Four bytes per pixel: a 100 x 50 picture counts as 20000 bytes.
int64_t PictureBytes(int64_t width, int64_t height)
{
    return width * height * 4;
}

} // namespace

// Sums every occupied slot across the cache's whole capacity, so each call costs time in
// proportion to the capacity; a scaled-on-draw entry counts its sheet, not its destination.
int64_t LGDIRenderer::GetBitmapCacheBytes() const
{
    int64_t bytes = 0;
    for (int32_t i = 0; i < mBitmapCache.GetCapacity(); ++i)
        if (const RCPtr<LCachedBitmap>& cached = mBitmapCache.GetEntry(i).object)
            bytes += PictureBytes(cached->GetPicture().GetWidth(), cached->GetPicture().GetHeight());
    return bytes;
}

void LGDIRenderer::MakeRoomInBitmapCache(int64_t bytes)
{
    int64_t kept = GetBitmapCacheBytes();
    // Evicts least-recently-used entries until the new bytes fit in the budget; once the cache
    // holds nothing, the loop stops even if the new picture alone is over budget.
    while (kept > 0 && kept + bytes > mBitmapCacheBudget)
    {
        int32_t oldest = -1;
        for (int32_t i = 0; i < mBitmapCache.GetCapacity(); ++i)
        {
            const BitmapCache::Entry& entry = mBitmapCache.GetEntry(i);
            // Orders stamps by their signed 32-bit difference, so a counter that wraps still ranks
            // recent uses correctly while they lie within 2^31 of each other.
            if (entry.object &&
                (oldest < 0 || int32_t(entry.lastUse - mBitmapCache.GetEntry(oldest).lastUse) < 0))
                oldest = i;
        }
        // kept > 0 means some held entry has a nonzero size, so a slot was found.
        const LCachedBitmap& released = *mBitmapCache.GetEntry(oldest).object;
        kept -= PictureBytes(released.GetPicture().GetWidth(), released.GetPicture().GetHeight());
        mBitmapCache.Remove(mBitmapCache.GetEntry(oldest).id);
    }
}

// Used for pictures too large to cache: only the part of the resized picture that lands on the
// surface is made, then drawn once. The caller has already checked for an active context.
void LGDIRenderer::DrawVisiblePartOfBitmap(const Platform::ImageSurface& sheet,
                                           const Platform::PixelRect& source,
                                           const RectT<int32_t>& destination, int32_t resizeType)
{
    Platform::Canvas& canvas = mActiveContext->GetGraphics();
    const Platform::ImageSurface& surface = canvas.GetTarget();
    // The destination's corner on the surface; its pixels from there that touch the surface.
    const double left = destination.x + canvas.GetTranslationX();
    const double top = destination.y + canvas.GetTranslationY();
    // With translation 0, a destination at x = -30 of width 100 on a surface 50 wide gives firstX
    // = 30 and endX = 80, a window 50 wide.
    const int64_t firstX = std::clamp<int64_t>(int64_t(std::floor(-left)), 0, destination.width);
    const int64_t firstY = std::clamp<int64_t>(int64_t(std::floor(-top)), 0, destination.height);
    const int64_t endX =
        std::clamp<int64_t>(int64_t(std::ceil(surface.GetWidth() - left)), 0, destination.width);
    const int64_t endY =
        std::clamp<int64_t>(int64_t(std::ceil(surface.GetHeight() - top)), 0, destination.height);
    // The destination lies wholly off the surface.
    if (endX <= firstX || endY <= firstY)
        return;
    const Platform::PixelRect window{int32_t(firstX), int32_t(firstY), int32_t(endX - firstX),
                                     int32_t(endY - firstY)};
    const std::shared_ptr<Platform::ImageSurface> part =
        MakeResizedBitmapPicture(sheet, source, destination.width, destination.height, resizeType, window);
    // The part is placed at its offset within the destination, so the example above lands at x = 0
    // on the surface.
    canvas.DrawImage(*part, part->GetBounds(), double(destination.x) + window.x,
                     double(destination.y) + window.y);
}

bool LGDIRenderer::LCachedBitmap::IsOpaque() const
{
    // Opacity is computed once on first use and stored: -1 means not yet known, 1 opaque, 0 not.
    if (mOpaque < 0)
    {
        mOpaque = 1;
        // The outer loop stops at the first row that has a pixel with alpha below 0xFF; the break
        // only leaves that row. A picture with no pixels counts as opaque.
        for (int32_t y = 0; y < mPicture->GetHeight() && mOpaque == 1; ++y)
        {
            const uint32_t* row = mPicture->GetPremultipliedRow(y);
            for (int32_t x = 0; x < mPicture->GetWidth(); ++x)
                if ((row[x] >> 24) != 0xFF)
                {
                    mOpaque = 0;
                    break;
                }
        }
    }
    return mOpaque == 1;
}

namespace
{

// True when a drawing of opaque pixels onto the destination (in the canvas's coordinates) replaces
// every pixel of the canvas's image: the destination and the clip hold the whole image.
bool CoversWholeImage(const Platform::Canvas& canvas, const RectT<int32_t>& destination)
{
    const Platform::ImageSurface& image = canvas.GetTarget();
    const double left = destination.x + canvas.GetTranslationX();
    const double top = destination.y + canvas.GetTranslationY();
    // The destination, moved by the canvas translation, must reach every edge of the image; a
    // corner at (1, 0) fails at once.
    if (left > 0 || top > 0 || left + destination.width < image.GetWidth() ||
        top + destination.height < image.GetHeight())
        return false;
    Platform::DrawRect clip;
    // When the canvas reports no device clip, the destination alone decides; otherwise the clip
    // too must span the image.
    return !canvas.GetDeviceClip(clip) ||
           (clip.x <= 0 && clip.y <= 0 && clip.x + clip.width >= image.GetWidth() &&
            clip.y + clip.height >= image.GetHeight());
}

} // namespace

void LGDIRenderer::DrawBitmap(const RCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination,
                              int32_t resizeType)
{
    // Unlike the other drawing calls, a missing context is an error here rather than a silent
    // return.
    if (!mActiveContext)
        ORB_THROW_RUNTIME_ERROR();
    if (!bitmap)
        return; // nothing to draw (the key needs a bitmap)
    const RectT<int32_t>& area = bitmap->GetArea();
    const bool sameSize = area.width == destination.width && area.height == destination.height;
    // The resize type is checked only when the size changes, so a same-size draw accepts any
    // value.
    if (!sameSize && (resizeType < kResizeStretch || resizeType > kResizeCenter))
        ORB_THROW_INVALID_ARGUMENT("Invalid ResizeType passed to DrawBitmap.");
    // An empty destination shows nothing, and one wider or taller than any surface cannot be shown.
    if (destination.width <= 0 || destination.height <= 0 ||
        destination.width > Platform::kLargestImageSide || destination.height > Platform::kLargestImageSide)
        return;
    const Platform::ArgbImage* pixels = bitmap->GetPixelImage();
    // Builds the premultiplied sheet only when it is needed; it holds the part of the bitmap's
    // area that lies inside its pixel image, and no pixels give a 0 x 0 sheet.
    auto makeSheet = [&]
    {
        if (pixels == nullptr)
            return std::make_shared<Platform::ImageSurface>(0, 0);
        // Only the bitmap's own area of the sheet is needed, premultiplied.
        const Platform::PixelRect inside =
            Platform::PixelRect{area.x, area.y, area.width, area.height}.Intersect(
                {0, 0, pixels->GetWidth(), pixels->GetHeight()});
        return Platform::ImageSurface::FromStraightPixels(
            inside.IsEmpty() ? nullptr : pixels->GetRow(inside.y) + inside.x, inside.width, inside.height,
            pixels->GetWidth());
    };
    const Platform::PixelRect source{0, 0, area.width, area.height};
    const int64_t bytes = PictureBytes(destination.width, destination.height);
    // A picture over a quarter of the budget is never cached: with a 40,000,000-byte budget, 1600
    // x 1600 (10,240,000 bytes) is drawn uncached.
    if (bytes > mBitmapCacheBudget / 4)
    {
        DrawVisiblePartOfBitmap(*makeSheet(), source, destination, resizeType);
        return;
    }
    // Same-size draws all use the stretch key, so they share one entry whatever type was passed,
    // matching the as-is copy MakeResizedBitmapPicture makes.
    const BitmapKey key{bitmap, destination.width, destination.height,
                        sameSize ? int32_t(kResizeStretch) : resizeType};
    RCPtr<LCachedBitmap>& entry = mBitmapCache.Lookup(key, false);
    const uint32_t generation = pixels != nullptr ? pixels->GetGeneration() : 0;
    // A new pixel generation makes the cached picture stale, so it is rebuilt.
    if (entry && entry->GetGeneration() != generation)
        entry = nullptr;
    if (!entry)
    {
        std::shared_ptr<Platform::ImageSurface> sheet = makeSheet();
        // A large stretch of a small area (a window's background) keeps the area and stretches it
        // as it is drawn, clipped to what is painted, rather than keeping a picture of the destination.
        const int64_t destinationPixels = int64_t(destination.width) * destination.height;
        // For example, a 1024 x 768 destination (786432 pixels) from a 256 x 192 area (49152 x 4 =
        // 196608) keeps the sheet and is charged only the sheet's bytes.
        if (resizeType == kResizeStretch && destinationPixels > kLargestKeptStretch &&
            int64_t(source.width) * source.height * 4 <= destinationPixels && !source.IsEmpty())
        {
            MakeRoomInBitmapCache(PictureBytes(sheet->GetWidth(), sheet->GetHeight()));
            entry = RCPtr<LCachedBitmap>(new LCachedBitmap(std::move(sheet), generation, true));
        }
        else
        {
            std::shared_ptr<Platform::ImageSurface> picture =
                MakeResizedBitmapPicture(*sheet, source, destination.width, destination.height, resizeType);
            MakeRoomInBitmapCache(bytes);
            entry = RCPtr<LCachedBitmap>(new LCachedBitmap(std::move(picture), generation));
        }
    }
    const Platform::ImageSurface& picture = entry->GetPicture();
    Platform::Canvas& canvas = mActiveContext->GetGraphics();
    // An opaque picture over the whole image (a window's background) replaces every pixel: the
    // picture needs no clearing before it.
    if (canvas.IsClearOwed() && CoversWholeImage(canvas, destination) && !picture.GetBounds().IsEmpty() &&
        entry->IsOpaque())
        canvas.DropOwedClear();
    if (entry->IsScaledOnDraw())
    {
        // Scaled-on-draw entries stretch the sheet's area into the destination with bilinear
        // filtering each time they are drawn.
        canvas.DrawImageScaled(picture, {0, 0, double(area.width), double(area.height)},
                               {double(destination.x), double(destination.y), double(destination.width),
                                double(destination.height)},
                               Platform::ImageFilter::Bilinear);
        return;
    }
    // Every other entry is already at the destination's size, so it is copied unscaled.
    canvas.DrawImage(picture, picture.GetBounds(), destination.x, destination.y);
}

} // namespace Orb
