// The GL renderer's drawing operations and the display-list and texture caches behind them.
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"

#include "OrbFramework/Renderer/OpenGL/CGLPolygon.h"
#include "OrbFramework/Renderer/OpenGL/GLHeaders_p.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderContextInfo.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orb
{

namespace
{

void SetColor(const RGBAColor& color)
{
    glColor4f(color.red, color.green, color.blue, color.alpha);
}

// Lines are drawn through pixel centres, so a one-pixel outline of (x, y, w, h) covers the columns x
// to x + w and the rows y to y + h, as in the raster renderer.
constexpr float kPixelCentre = 0.5f;

std::vector<float> PackVertices(const PolylineT<float>& polyline)
{
    const auto& vertices = polyline.GetVertices();
    std::vector<float> xy;
    xy.reserve(size_t(vertices.GetCount()) * 2);
    for (uint32_t i = 0; i < vertices.GetCount(); ++i)
    {
        xy.push_back(vertices.GetAt(i).x);
        xy.push_back(vertices.GetAt(i).y);
    }
    return xy;
}

void DrawVertexArray(const std::vector<float>& xy, GLenum mode)
{
    if (xy.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy.data());
    glDrawArrays(mode, 0, GLsizei(xy.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

template <class Shape, class Commands>
void LGLRenderer::DrawCached(Shape& shape, DisplayListCache& own, DisplayListCache* partner,
                             const PointT<float>& offset, const PointT<float>* scale, bool cache,
                             Commands&& commands)
{
    glPushMatrix();
    glTranslatef(offset.x, offset.y, 0);
    if (scale != nullptr)
        glScalef(scale->x, scale->y, 1);
    const uintptr_t handle = Shape::GetHandle(shape);
    if (!cache)
    {
        own.Remove(handle);
        if (partner != nullptr)
            partner->Remove(handle);
        commands();
        glPopMatrix();
        return;
    }
    const bool changed = shape.IsChanged();
    shape.SetChanged(false);
    if (changed && partner != nullptr)
        partner->Remove(handle);
    RCPtr<LGLDisplayList>& slot = own.Lookup(handle, changed);
    if (slot && slot->Call(0, 1) == S_OK)
    {
        glPopMatrix();
        return;
    }
    RCPtr<LGLDisplayList> list = LGLDisplayList::Create(1);
    if (list->Begin(0) == S_OK)
    {
        commands();
        list->End();
        list->Call(0, 1);
        slot = list;
    }
    else
    {
        // No list to be had: draw directly and keep nothing, so the next frame tries again.
        slot = nullptr;
        commands();
    }
    glPopMatrix();
}

void LGLRenderer::DrawText(const WString& text, const LFont& font, const PointT<int32_t>& position,
                           const RGBAColor& color)
{
    if (!mFontRenderer || text.IsEmpty() || GetTopContext() == nullptr)
        return;
    SetColor(color);
    Translate(position.ToDouble());
    mFontRenderer->ProcessText(text, font, mFontRenderer->GetSecondProcessor(), 0, 0,
                               LGlyphProcessor::kFontRendererOwn | LGlyphProcessor::kMeasure |
                                   LGlyphProcessor::kUploadAtOnce | LGlyphProcessor::kDraw);
    Translate(PointT<double>(-position.x, -position.y));
}

void LGLRenderer::StrokeRect(const RectT<int32_t>& rect, const RGBAColor& color, float lineWidth)
{
    if (GetTopContext() == nullptr)
        return;
    glLineWidth(lineWidth);
    SetColor(color);
    // Texturing off: a new surface's set-up turns it on with the last texture still bound, which
    // tinted the outline with that texture's colour.
    glDisable(GL_TEXTURE_2D);
    RectT<double> r = rect;
    r.SnapToPixels();
    const double x = r.x + kPixelCentre;
    const double y = r.y + kPixelCentre;
    glBegin(GL_LINE_STRIP);
    glVertex2d(x, y);
    glVertex2d(x + r.width, y);
    glVertex2d(x + r.width, y + r.height);
    glVertex2d(x, y + r.height);
    glVertex2d(x, y);
    glEnd();
}

void LGLRenderer::FillRect(const RectT<int32_t>& rect, const RGBAColor& color, bool blend)
{
    LGLRenderContextInfo* context = GetTopGLContext();
    if (context == nullptr)
        return;
    if (blend)
    {
        SetColor(color);
        glDisable(GL_TEXTURE_2D);
        RectT<double> r = rect;
        r.SnapToPixels();
        glBegin(GL_QUADS);
        glVertex2d(r.x, r.y);
        glVertex2d(r.x + r.width, r.y);
        glVertex2d(r.x + r.width, r.y + r.height);
        glVertex2d(r.x, r.y + r.height);
        glEnd();
        return;
    }
    // The rectangle's pixels take the colour as it is: in the surface's own coordinates (neither the
    // origin nor the clip applies, as in the raster renderer), cut to the surface. Then the clip's
    // scissor box comes back as it was.
    GLint clipBox[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, clipBox);
    SetScissor(RectT<double>(rect.x, rect.y, rect.width, rect.height));
    glClearColor(color.red, color.green, color.blue, color.alpha);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glScissor(clipBox[0], clipBox[1], clipBox[2], clipBox[3]);
}

void LGLRenderer::DrawColorRectList(ColorRectListT<float>& list, const PointT<double>& offset, bool cache)
{
    if (GetTopContext() == nullptr)
        return;
    DrawCached(list, mRectListLists, nullptr, PointT<float>(float(offset.x), float(offset.y)), nullptr, cache,
               [&]
               {
                   const float scaleX = list.GetScaleX();
                   const float scaleY = list.GetScaleY();
                   for (uint32_t i = list.GetCount(); i-- > 0;)
                   {
                       const RectT<float>& r = list.GetRects().GetAt(i);
                       const RectT<float> scaled(r.x * scaleX, r.y * scaleY, r.width * scaleX,
                                                 r.height * scaleY);
                       FillRect(RectT<int32_t>(scaled), RGBAColor::FromARGB(list.GetColors().GetAt(i)), true);
                   }
               });
}

void LGLRenderer::DrawLine(const PointT<float>& from, const PointT<float>& to, const RGBAColor& color,
                           float lineWidth)
{
    if (GetTopContext() == nullptr)
        return;
    glLineWidth(lineWidth);
    SetColor(color);
    // Texturing off: a new surface's set-up turns it on with the last texture still bound, which
    // tinted the line with that texture's colour.
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    glVertex2d(double(from.x) + kPixelCentre, double(from.y) + kPixelCentre);
    glVertex2d(double(to.x) + kPixelCentre, double(to.y) + kPixelCentre);
    glEnd();
}

void LGLRenderer::DrawLineSegments(PolylineT<float>& polyline, const RGBAColor& color,
                                   const PointT<float>& offset, const PointT<float>& scale, bool cache)
{
    DrawLines(polyline, GL_LINES, mLineSegmentLists, color, offset, scale, cache);
}

void LGLRenderer::DrawPolyline(PolylineT<float>& polyline, const RGBAColor& color,
                               const PointT<float>& offset, const PointT<float>& scale, bool cache)
{
    DrawLines(polyline, GL_LINE_STRIP, mLineStripLists, color, offset, scale, cache);
}

void LGLRenderer::DrawLines(PolylineT<float>& polyline, uint32_t mode, DisplayListCache& lists,
                            const RGBAColor& color, const PointT<float>& offset, const PointT<float>& scale,
                            bool cache)
{
    if (GetTopContext() == nullptr)
        return;
    SetColor(color);
    glDisable(GL_TEXTURE_2D);
    DrawCached(polyline, lists, nullptr, PointT<float>(offset.x + kPixelCentre, offset.y + kPixelCentre),
               &scale, cache,
               [&]
               {
                   glLineWidth(polyline.GetLineWidth());
                   DrawVertexArray(PackVertices(polyline), mode);
               });
}

void LGLRenderer::DrawPolygon(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                              const PointT<float>& scale, bool cache)
{
    if (GetTopContext() == nullptr)
        return;
    SetColor(color);
    glLineWidth(polyline.GetLineWidth());
    // Texturing off: a new surface's set-up turns it on with the last texture still bound, which
    // tinted the outline with that texture's colour.
    glDisable(GL_TEXTURE_2D);
    // The outline is closed, as the interface and the raster renderer draw it.
    DrawCached(polyline, mPolygonOutlineLists, &mPolygonFillLists,
               PointT<float>(offset.x + kPixelCentre, offset.y + kPixelCentre), &scale, cache,
               [&] { DrawVertexArray(PackVertices(polyline), GL_LINE_LOOP); });
}

void LGLRenderer::FillPolygon(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                              const PointT<float>& scale, bool cache)
{
    if (GetTopContext() == nullptr)
        return;
    SetColor(color);
    glDisable(GL_TEXTURE_2D);
    DrawCached(polyline, mPolygonFillLists, &mPolygonOutlineLists, offset, &scale, cache,
               [&]
               {
                   const std::vector<float> xy = PackVertices(polyline);
                   CGLPolygon polygon;
                   polygon.Fill(xy.data(), int32_t(xy.size() / 2));
               });
}

void LGLRenderer::DrawBitmap(const RCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination,
                             int32_t resizeType)
{
    if (!bitmap)
        ORB_THROW_FAILED_RESULT(E_INVALIDARG);
    if (GetTopContext() == nullptr)
        return;
    const RectT<int32_t>& area = bitmap->GetArea();
    if (!bitmap->HasPixels())
    {
        // Nothing to draw, but the resize type is checked as for any bitmap.
        if (PointT<double>(area.width, area.height).ToInt() !=
                PointT<double>(destination.width, destination.height).ToInt() &&
            (resizeType < kResizeStretch || resizeType > kResizeCenter))
            ORB_THROW_LOGIC_ERROR("Invalid ResizeType passed to DrawBitmap!");
        return;
    }
    const uintptr_t sheet = reinterpret_cast<uintptr_t>(bitmap->GetPixelImage());
    RCPtr<LGLTexture>& slot = mBitmapTextures.Lookup(sheet, false);
    if (!slot || !slot->IsLive() || slot->IsStale())
        slot = LGLTexture::CreateFromBitmap(ConstRCPtr<LBitmap>(bitmap));
    const RCPtr<LGLTexture> texture = slot;
    glColor4f(1, 1, 1, 1);
    const PointT<int32_t> sourceSize = PointT<double>(area.width, area.height).ToInt();
    if (sourceSize == PointT<double>(destination.width, destination.height).ToInt())
        resizeType = kResizeStretch;
    const float sx = float(area.x);
    const float sy = float(area.y);
    // Tiles and centred images are cut at the destination, as in the raster renderer: a part never
    // paints outside its rectangle.
    auto drawCut = [&](float left, float top, float width, float height)
    {
        const float right = std::min(left + width, float(destination.x + destination.width));
        const float bottom = std::min(top + height, float(destination.y + destination.height));
        const float cutLeft = std::max(left, float(destination.x));
        const float cutTop = std::max(top, float(destination.y));
        if (right <= cutLeft || bottom <= cutTop)
            return;
        texture->Draw({sx + (cutLeft - left), sy + (cutTop - top), sx + (right - left), sy + (bottom - top)},
                      {cutLeft, cutTop, right, bottom});
    };
    switch (resizeType)
    {
    case kResizeStretch:
        texture->Draw({sx, sy, sx + float(area.width), sy + float(area.height)},
                      {float(destination.x), float(destination.y), float(destination.x + destination.width),
                       float(destination.y + destination.height)});
        break;
    case kResizeTile:
        if (sourceSize.x <= 0 || sourceSize.y <= 0)
            break;
        for (int32_t x = destination.x; x < destination.x + destination.width; x += sourceSize.x)
            for (int32_t y = destination.y; y < destination.y + destination.height; y += sourceSize.y)
                drawCut(float(x), float(y), float(sourceSize.x), float(sourceSize.y));
        break;
    case kResizeCenter:
        // Whole pixels, as in the raster renderer: the odd pixel of a margin goes right and below, the
        // odd pixel a smaller destination cuts off goes on the left and at the top.
        drawCut(float(destination.x) + std::floor(float(destination.width - area.width) * 0.5f),
                float(destination.y) + std::floor(float(destination.height - area.height) * 0.5f),
                float(sourceSize.x), float(sourceSize.y));
        break;
    default:
        ORB_THROW_LOGIC_ERROR("Invalid ResizeType passed to DrawBitmap!");
    }
}

} // namespace Orb
