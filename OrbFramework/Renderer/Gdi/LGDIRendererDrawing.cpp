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
    if (mActiveContext)
        mActiveContext->GetGraphics().StrokeRect(ToDrawRect(rect), color.ToARGB(), lineWidth);
}

void LGDIRenderer::FillRect(const RectT<int32_t>& rect, const RGBAColor& color, bool blend)
{
    if (!mActiveContext)
        return;
    if (blend)
    {
        mActiveContext->GetGraphics().FillRect(ToDrawRect(rect), color.ToARGB());
        return;
    }
    // Replaced pixels in the surface's own coordinates (no origin, no clip), and only those inside it.
    mActiveContext->GetCurrentSurface()->GetImage()->FillPixels({rect.x, rect.y, rect.width, rect.height},
                                                                color.ToARGB());
}

void LGDIRenderer::DrawColorRectList(ColorRectListT<float>& list, const PointT<double>& offset, bool)
{
    if (!mActiveContext)
        return;
    Translate(offset);
    const float scaleX = list.GetScaleX();
    const float scaleY = list.GetScaleY();
    for (uint32_t i = list.GetCount(); i-- > 0;)
    {
        const RectT<float>& rect = list.GetRects().GetAt(i);
        const RectT<int32_t> pixels =
            RectT<float>(rect.x * scaleX, rect.y * scaleY, rect.width * scaleX, rect.height * scaleY);
        FillRect(pixels, RGBAColor::FromARGB(list.GetColors().GetAt(i)), true);
    }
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

void LGDIRenderer::DrawPath(PolylineT<float>& polyline, PathShape shape, const RGBAColor& color,
                            const PointT<float>& offset, const PointT<float>& scale, bool cache)
{
    if (!mActiveContext)
        return;
    RCPtr<LGraphicsPath>& entry = mPathCache.Lookup(PolylineT<float>::GetHandle(polyline), false);
    const bool changed = polyline.IsChanged();
    polyline.SetChanged(false);
    if (changed)
        entry = nullptr;
    if (!entry)
    {
        entry = RCPtr<LGraphicsPath>(new LGraphicsPath());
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
    const bool scaled =
        std::fabs(scale.x - 1.0f) >= kScaleTolerance || std::fabs(scale.y - 1.0f) >= kScaleTolerance;
    const PointT<double> factors(scale.x, scale.y);
    Platform::Canvas& canvas = mActiveContext->GetGraphics();
    if (shape == PathShape::Filled)
        path->Fill(canvas, color.ToARGB(), scaled ? &factors : nullptr);
    else
        path->Draw(canvas, color.ToARGB(), polyline.GetLineWidth(), scaled ? &factors : nullptr);
    Translate(PointT<double>(-move.x, -move.y));
    if (!cache)
        mPathCache.Lookup(PolylineT<float>::GetHandle(polyline), false) = nullptr;
}

void LGDIRenderer::DrawBitmap(const RCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination,
                              int32_t resizeType)
{
    if (!mActiveContext)
        ORB_THROW_RUNTIME_ERROR();
    if (!bitmap)
        return; // nothing to draw (the key needs a bitmap)
    const BitmapKey key{bitmap, destination.width, destination.height};
    RCPtr<LCachedBitmap>& entry = mBitmapCache.Lookup(key, false);
    const Platform::ArgbImage* pixels = bitmap->GetPixelImage();
    const uint32_t generation = pixels != nullptr ? pixels->GetGeneration() : 0;
    if (entry && entry->GetGeneration() != generation)
        entry = nullptr;
    if (!entry)
    {
        const RectT<int32_t>& area = bitmap->GetArea();
        std::shared_ptr<Platform::ImageSurface> sheet;
        Platform::PixelRect source{0, 0, area.width, area.height};
        if (pixels != nullptr)
        {
            // Only the bitmap's own area of the sheet is needed, premultiplied.
            const Platform::PixelRect inside =
                Platform::PixelRect{area.x, area.y, area.width, area.height}.Intersect(
                    {0, 0, pixels->GetWidth(), pixels->GetHeight()});
            sheet = Platform::ImageSurface::FromStraightPixels(
                inside.IsEmpty() ? nullptr : pixels->GetRow(inside.y) + inside.x, inside.width, inside.height,
                pixels->GetWidth());
        }
        else
            sheet = std::make_shared<Platform::ImageSurface>(0, 0);
        // A large stretch of a small area (a window's background) keeps the area and stretches it
        // as it is drawn, clipped to what is painted, rather than keeping a picture of the destination.
        const int64_t destinationPixels = int64_t(destination.width) * destination.height;
        if (resizeType == kResizeStretch && destinationPixels > kLargestKeptStretch &&
            int64_t(source.width) * source.height * 4 <= destinationPixels && !source.IsEmpty())
            entry = RCPtr<LCachedBitmap>(new LCachedBitmap(std::move(sheet), generation, true));
        else
        {
            std::shared_ptr<Platform::ImageSurface> picture =
                MakeResizedBitmapPicture(*sheet, source, destination.width, destination.height, resizeType);
            if (!picture)
                ORB_THROW_INVALID_ARGUMENT("Invalid ResizeType passed to DrawBitmap.");
            entry = RCPtr<LCachedBitmap>(new LCachedBitmap(std::move(picture), generation));
        }
    }
    const Platform::ImageSurface& picture = entry->GetPicture();
    if (entry->IsScaledOnDraw())
    {
        const RectT<int32_t>& area = bitmap->GetArea();
        mActiveContext->GetGraphics().DrawImageScaled(picture,
                                                      {0, 0, double(area.width), double(area.height)},
                                                      {double(destination.x), double(destination.y),
                                                       double(destination.width), double(destination.height)},
                                                      Platform::ImageFilter::Bilinear);
        return;
    }
    mActiveContext->GetGraphics().DrawImage(picture, picture.GetBounds(), destination.x, destination.y);
}

} // namespace Orb
