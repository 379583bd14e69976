// The raster renderer, the one the program draws with: every context draws into offscreen pictures
// through the platform's 2D layer, and a finished frame shows only its dirty rectangles. Skin bitmaps
// are resized once per (bitmap, size) and kept; polylines keep their built paths; text goes through
// the platform's fonts at 96 dpi.
#pragma once

#include "OrbFramework/Renderer/Gdi/LGDIRenderContextInfo.h"
#include "OrbFramework/Renderer/Renderer.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Storage/HashedList.h"
#include "OrbFramework/Utilities/Storage/PurgableObjectCache.h"
#include "Platform/Graphics/ImageSurface.h"
#include "Platform/Graphics/ScreenMetrics.h"
#include "Platform/Graphics/TextFont.h"
#include "Platform/Graphics/VectorPath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace Orb
{

class LGDIRenderer : public LRenderer
{
public:
    // The bitmap cache's key: the bitmap (kept alive while its key is cached), the destination size and
    // the resize type. Stretched, tiled and centred pictures of one bitmap at one size differ, so each
    // has an entry of its own; drawn at its own size a bitmap shows the same picture whatever the type,
    // and is keyed as stretched.
    template <uint32_t Bits> struct CashableBitmapDescriptor
    {
        RCPtr<LBitmap> bitmap;
        int32_t width = 0;
        int32_t height = 0;
        int32_t resizeType = kResizeStretch;

        bool operator==(const CashableBitmapDescriptor& other) const
        {
            return bitmap.Get() == other.bitmap.Get() && width == other.width && height == other.height &&
                   resizeType == other.resizeType;
        }
        // The bucket: the address of the pixels the bitmap shows.
        static uint32_t GetHashBits(const CashableBitmapDescriptor& key)
        {
            return GetBits<Bits, 4, uintptr_t>(key.bitmap ? LBitmap::GetHandle(*key.bitmap) : 0);
        }
        static const CashableBitmapDescriptor& Identity(const CashableBitmapDescriptor& key) { return key; }
    };
    using BitmapKey = CashableBitmapDescriptor<8>;

    // A bitmap's picture at one destination size, made for blitting.
    class LCachedBitmap : public virtual LRefCountedObject
    {
    public:
        LCachedBitmap(std::shared_ptr<Platform::ImageSurface> picture, uint32_t generation,
                      bool scaledOnDraw = false)
            : mPicture(std::move(picture)), mGeneration(generation), mScaledOnDraw(scaledOnDraw)
        {
        }
        const Platform::ImageSurface& GetPicture() const { return *mPicture; }
        // The picture is the bitmap's own area, stretched to the destination each time it is drawn: a
        // stretched picture of a window's size is not kept.
        bool IsScaledOnDraw() const { return mScaledOnDraw; }
        // The pixels' change count it was made from: a tinted sheet is resized again.
        uint32_t GetGeneration() const { return mGeneration; }
        // Every pixel of the picture is opaque (looked at once, the first time it is asked).
        bool IsOpaque() const;

    private:
        std::shared_ptr<Platform::ImageSurface> mPicture;
        uint32_t mGeneration;
        bool mScaledOnDraw;
        mutable int8_t mOpaque = -1;
    };

    // What a path is built as from a polyline's points.
    enum class PathShape
    {
        Segments,
        Open,
        Closed,
        Filled,
    };

    // The built path of one polyline (even-odd fill), and what it was built as: the same points make
    // another path for another drawing call.
    class LGraphicsPath : public virtual LRefCountedObject
    {
    public:
        explicit LGraphicsPath(PathShape shape) : mShape(shape) {}
        PathShape GetShape() const { return mShape; }
        Platform::VectorPath& GetPath() { return mPath; }
        // With a scale other than (1, 1) the points are scaled, the pen is not.
        void Draw(Platform::Canvas& canvas, uint32_t argb, float lineWidth,
                  const PointT<double>* scale) const;
        void Fill(Platform::Canvas& canvas, uint32_t argb, const PointT<double>* scale) const;

    private:
        PathShape mShape;
        Platform::VectorPath mPath;
    };

    static uintptr_t HandleIdentity(const uintptr_t& handle) { return handle; }
    using BitmapCache = PurgableObjectCache<LCachedBitmap, BitmapKey, BitmapKey, &BitmapKey::Identity, 8,
                                            &BitmapKey::GetHashBits>;
    using PathCache = PurgableObjectCache<LGraphicsPath, uintptr_t, uintptr_t, &LGDIRenderer::HandleIdentity,
                                          8, &GetBits<8, 4, uintptr_t>>;
    // The millisecond clock the five-minute purge of cached bitmaps runs on.
    using MillisecondClock = uint32_t (*)();

    static constexpr uint32_t kPurgeIntervalMilliseconds = 300000;
    // What the kept pictures of resized bitmaps may take in all: several window-sized backgrounds. The
    // least recently drawn go first when a new one would pass it. A picture above a quarter of it is
    // never kept: only the part the surface shows is made, each time it is drawn.
    static constexpr int64_t kBitmapCacheBudgetBytes = int64_t(128) << 20;

    // clock: the millisecond clock of the purge; null means the application's (ReadRendererClock).
    explicit LGDIRenderer(MillisecondClock clock = nullptr);
    ~LGDIRenderer() override;

    // Installs this renderer as kind 1 of LRenderer::Create.
    static void RegisterRendererKind();

    int32_t GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent) override;
    RectT<float> MeasureText(const WString& text, const LFont& font) override;

    int32_t GetRendererType() const override { return kRendererRaster; }
    int32_t InitRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window, int32_t offscreen,
                                  RCPtr<LRenderContextInfo>& context) override;
    int32_t RenderStart(const RCPtr<LRenderContextInfo>& context) override;
    int32_t RenderFinish(const RCPtr<LRenderContextInfo>& context) override;

    void DrawText(const WString& text, const LFont& font, const PointT<int32_t>& position,
                  const RGBAColor& color) override;
    void StrokeRect(const RectT<int32_t>& rect, const RGBAColor& color, float lineWidth) override;
    void FillRect(const RectT<int32_t>& rect, const RGBAColor& color, bool blend) override;
    void DrawColorRectList(ColorRectListT<float>& list, const PointT<double>& offset, bool cache) override;
    void DrawLine(const PointT<float>& from, const PointT<float>& to, const RGBAColor& color,
                  float lineWidth) override;
    void DrawLineSegments(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                          const PointT<float>& scale, bool cache) override;
    void DrawPolyline(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                      const PointT<float>& scale, bool cache) override;
    void DrawPolygon(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                     const PointT<float>& scale, bool cache) override;
    void FillPolygon(PolylineT<float>& polyline, const RGBAColor& color, const PointT<float>& offset,
                     const PointT<float>& scale, bool cache) override;
    void DrawBitmap(const RCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination,
                    int32_t resizeType) override;
    int32_t CopyContextRect(const RCPtr<LRenderContextInfo>& source, const PointT<int32_t>& destination,
                            const RectT<int32_t>& sourceRect) override;
    int32_t ScrollContext(const RCPtr<LRenderContextInfo>& context, const PointT<int32_t>& offset) override;

    void SetClipRect(const RectT<double>& clip) override;
    void Translate(const PointT<double>& offset) override;

    LGDIRenderContextInfo* GetActiveContext() const { return mActiveContext.Get(); }
    float GetTextScale() const { return mTextScale; }
    int32_t GetScreenDpi() const { return mScreenDpi; }
    BitmapCache& GetBitmapCache() { return mBitmapCache; }
    // The bytes the kept pictures of resized bitmaps take.
    int64_t GetBitmapCacheBytes() const;
    int64_t GetBitmapCacheBudget() const { return mBitmapCacheBudget; }
    // Takes effect with the next picture made.
    void SetBitmapCacheBudget(int64_t bytes) { mBitmapCacheBudget = bytes; }
    PathCache& GetPathCache() { return mPathCache; }
    uint32_t GetLastPurgeTime() const { return mLastPurgeTime; }

private:
    // The platform face of an LFont at a size in points (the sans-serif family stands behind every
    // face). Made once per (face, size, style) and kept.
    const Platform::TextFont& GetTextFont(const LFont& font, float points);
    void DrawPath(PolylineT<float>& polyline, PathShape shape, const RGBAColor& color,
                  const PointT<float>& offset, const PointT<float>& scale, bool cache);
    void PurgeWhenDue();
    // Releases the least recently drawn pictures until bytes more fit in the budget.
    void MakeRoomInBitmapCache(int64_t bytes);
    // Makes and draws, uncached, the part of the resized bitmap the active surface shows.
    void DrawVisiblePartOfBitmap(const Platform::ImageSurface& sheet, const Platform::PixelRect& source,
                                 const RectT<int32_t>& destination, int32_t resizeType);

    MillisecondClock mClock;
    float mTextScale = 1.0f;
    RCPtr<LGDIRenderContextInfo> mActiveContext;
    // Fixed on this platform, so measured widths need no conversion.
    int32_t mScreenDpi = Platform::kScreenDpi;
    BitmapCache mBitmapCache;
    int64_t mBitmapCacheBudget = kBitmapCacheBudgetBytes;
    PathCache mPathCache;
    uint32_t mLastPurgeTime = 0;
    // Keyed by the font's unique id (one per face, size and style) and the size drawn at.
    std::map<std::pair<int32_t, float>, std::unique_ptr<Platform::TextFont>> mTextFonts;
};

} // namespace Orb
