/*
 * Binds a look descriptor to a pixel size and draws it. SetDescriptor resolves the descriptor's
 * visual parts and text, then forces SetSize, which computes the client rectangle, one rectangle
 * per non-client part, and the text box. Each Draw method cuts the update region into pieces in
 * look coordinates through GetPieces. ForEachPiece then pushes one clip per piece before drawing,
 * and StatePop pops it again. mNonClientRects and mNonClientParts are index-parallel, and every
 * loop over them stops at the shorter one. GetColorAtPoint hit-tests the same rectangles:
 * non-client parts first, then the image, then the client part.
 */
#include "OrbFramework/ControlBase/Look/Look.h"

#include "OrbFramework/Renderer/Renderer.h"

#include <algorithm>
#include <vector>

namespace Orb
{

namespace
{

// Intersections whose width or height does not exceed this count as empty in ClipPiece.
constexpr double kEpsilon = 2.220446049250313e-16;

// Pops the state a draw operation pushed, also when a part throws.
class StatePop
{
public:
    // Holds the renderer by reference and pops exactly one state in its destructor, so it must not
    // outlive the renderer.
    explicit StatePop(LRenderer& renderer) : mRenderer(renderer) {}
    ~StatePop() { mRenderer.PopState(); }
    StatePop(const StatePop&) = delete;
    StatePop& operator=(const StatePop&) = delete;

private:
    LRenderer& mRenderer;
};

// Clamps in 64-bit before narrowing, so sums of int32 offsets cannot wrap; e.g. Limit(-5, 0, 100)
// gives 0 and Limit(150, 0, 100) gives 100.
int32_t Limit(int64_t value, int64_t low, int64_t high)
{
    return int32_t(std::max(low, std::min(value, high)));
}

RectT<double> ToDouble(const RectT<int32_t>& rect)
{
    return RectT<double>(rect);
}

PointT<double> CurrentOrigin(const LRenderer& renderer)
{
    // With no render context, the origin is (0, 0), so pieces stay in update-region coordinates.
    const LRenderContextInfo* context = renderer.GetTopContext();
    return context != nullptr ? context->GetState().GetOrigin() : PointT<double>();
}

RectT<double> CurrentClip(const LRenderer& renderer)
{
    const LRenderContextInfo* context = renderer.GetTopContext();
    // With no render context, the clip is a default RenderState's.
    return context != nullptr ? context->GetState().clip : RenderState().clip;
}

// The piece intersected with the rectangle, when that has an area and meets the current clip.
bool ClipPiece(const RectT<double>& piece, const RectT<double>& rect, const RectT<double>& clip,
               RectT<double>& result)
{
    RectT<double>::Intersect(result, piece, rect);
    if (!(result.width > kEpsilon && result.height > kEpsilon))
        return false;
    // The comparisons are strict: a piece that only touches the clip's edge, e.g. result.x equal
    // to clip.x + clip.width, is skipped.
    return result.x < clip.x + clip.width && result.x + result.width > clip.x &&
           result.y < clip.y + clip.height && result.y + result.height > clip.y;
}

// Runs draw for every piece that meets the area and the current clip, inside a clip of that piece with
// frame as the drawing frame; the clip is popped again also when draw throws.
template <class Draw>
void ForEachPiece(LRenderer& renderer, const std::vector<RectT<double>>& pieces, const RectT<double>& area,
                  const RectT<double>& frame, const RCPtr<LStencil>& stencil, Draw draw)
{
    for (const RectT<double>& piece : pieces)
    {
        RectT<double> clip;
        // The clip is re-read for each piece, so it is the clip in force outside the per-piece
        // push.
        if (!ClipPiece(piece, area, CurrentClip(renderer), clip))
            continue;
        renderer.PushClip(frame, clip, stencil, true);
        // Declared after the push, so each iteration's scope end pops that piece's clip before the
        // next one, even when draw throws.
        StatePop pop(renderer);
        draw();
    }
}

// A size for drawing: rounded to whole pixels and kept in the float range.
PointT<float> DrawSize(double width, double height)
{
    // Each axis is rounded to int32 and then clamped for float use, so a part's Draw gets
    // whole-pixel sizes from double rectangles.
    return PointT<float>(ClampToFloatCoordinate(RoundToInt32(width)),
                         ClampToFloatCoordinate(RoundToInt32(height)));
}

} // namespace

RCPtr<LLook> LLook::Create(const RCPtr<LLookDescriptor>& descriptor, bool wrap)
{
    // Create always returns a look; SetDescriptor's result goes unchecked, as it returns 0 on
    // every path.
    RCPtr<LLook> look(new LLook());
    look->SetDescriptor(descriptor, wrap);
    return look;
}

int32_t LLook::SetDescriptor(const RCPtr<LLookDescriptor>& descriptor, bool wrap)
{
    mDescriptor = descriptor;
    // Both cached parts are reset first, so a new descriptor without a foreground or client part
    // does not keep the previous look's.
    mTextForegroundPart = nullptr;
    mClientPart = nullptr;
    if (!mDescriptor)
    {
        // A null descriptor empties the text and both arrays but keeps mSize and the last
        // mClientRect.
        mText = nullptr;
        mNonClientRects.SetCount(0);
        mNonClientParts.SetCount(0);
        return 0;
    }
    if (mDescriptor->mTextForegroundPart)
        mTextForegroundPart = mDescriptor->mTextForegroundPart->GetVisualPart();
    if (!mDescriptor->mHasTextProperties)
        mText = nullptr;
    else
    {
        // An existing text layout is reused, so its text and font survive a descriptor change;
        // wrap and alignment are reapplied either way.
        if (!mText)
            mText = RCPtr<LFontText>(new LFontText());
        mText->SetWrap(wrap);
        mText->SetAlignment(mDescriptor->mTextHAlign, mDescriptor->mTextVAlign);
    }
    if (mDescriptor->mClientPart)
        mClientPart = mDescriptor->mClientPart->GetVisualPart();
    const uint32_t count = mDescriptor->mNonClientParts.GetCount();
    // Both arrays take the descriptor's part count before SetSize fills them.
    mNonClientRects.SetCount(count);
    mNonClientParts.SetCount(count);
    const PointT<int32_t> size = mSize;
    // SetSize returns early on an unchanged size, so mSize is zeroed to force a relayout with the
    // new descriptor; when the stored size was already (0, 0), the call still returns early and no
    // rectangles are computed.
    mSize = PointT<int32_t>(0, 0);
    SetSize(size);
    return 0;
}

bool LLook::SetSize(const PointT<int32_t>& size)
{
    if (size == mSize)
        return true;
    mSize = size;
    const int64_t width = size.x;
    const int64_t height = size.y;
    // Without a descriptor, only mSize changes.
    if (!mDescriptor)
        return Layout() >= 0;

    const LDockedPart* client = mDescriptor->mClientPart.Get();
    // Left and top are clamped into the look, and the width is mRight + width - left, clamped to
    // [0, width - left], since right offsets are negative inwards. Example: width 100, left 4,
    // right -4 gives x 4 and width 92. With no client part, the rectangle is the whole look.
    const int64_t left = Limit(client != nullptr ? client->mLeft : 0, 0, std::max<int64_t>(width, 0));
    const int64_t top = Limit(client != nullptr ? client->mTop : 0, 0, std::max<int64_t>(height, 0));
    mClientRect = RectT<int32_t>(
        int32_t(left), int32_t(top),
        Limit((client != nullptr ? client->mRight : 0) + width - left, 0, std::max<int64_t>(width - left, 0)),
        Limit((client != nullptr ? client->mBottom : 0) + height - top, 0,
              std::max<int64_t>(height - top, 0)));

    // The shorter count is used, so a descriptor array that grew after SetDescriptor sized
    // mNonClientRects cannot index past it.
    const uint32_t count = std::min(mDescriptor->mNonClientParts.GetCount(), mNonClientRects.GetCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        const RCPtr<LDockedPart>& docked = mDescriptor->mNonClientParts.GetAt(i);
        // A null entry keeps whatever rect and part its slot already held.
        if (!docked)
            continue;
        const PointT<int32_t> natural = docked->mPart ? docked->mPart->mSize : PointT<int32_t>();
        // An explicit width or height, set only when greater than 0, overrides the part
        // descriptor's natural size.
        const int64_t partWidth = docked->mHasWidth ? docked->mWidth : natural.x;
        const int64_t partHeight = docked->mHasHeight ? docked->mHeight : natural.y;
        // Places one axis from the offsets given. With both edges, the span is fixed and length is
        // ignored. With one edge, the other lies length away. With neither, the part is centred.
        // Example: extent 100, length 30, right -10 alone gives far 90 and near 60.
        auto place = [](bool hasNear, bool hasFar, int64_t nearOffset, int64_t farOffset, int64_t extent,
                        int64_t length, int64_t& nearEdge, int64_t& farEdge)
        {
            nearEdge = hasNear ? nearOffset : 0;
            farEdge = hasFar ? extent + farOffset : extent;
            if (hasFar && !hasNear)
                nearEdge = farEdge - length;
            else if (hasNear && !hasFar)
                farEdge = nearEdge + length;
            else if (!hasNear && !hasFar)
            {
                // Integer division truncates; e.g. extent 100 and length 31 gives near 34 and far
                // 65.
                nearEdge = (extent - length) / 2;
                farEdge = nearEdge + length;
            }
        };
        int64_t partLeft, partRight, partTop, partBottom;
        place(docked->HasOffset(LDockedPart::kLeft), docked->HasOffset(LDockedPart::kRight), docked->mLeft,
              docked->mRight, width, partWidth, partLeft, partRight);
        place(docked->HasOffset(LDockedPart::kTop), docked->HasOffset(LDockedPart::kBottom), docked->mTop,
              docked->mBottom, height, partHeight, partTop, partBottom);
        // Edges stay 64-bit until here; each field is then clamped to the int32 range rather than
        // wrapped.
        mNonClientRects.GetAt(i) =
            RectT<int32_t>(Limit(partLeft, INT32_MIN, INT32_MAX), Limit(partTop, INT32_MIN, INT32_MAX),
                           Limit(partRight - partLeft, INT32_MIN, INT32_MAX),
                           Limit(partBottom - partTop, INT32_MIN, INT32_MAX));
        mNonClientParts.GetAt(i) = docked->GetVisualPart();
    }

    if (mText)
    {
        // The text box follows the look size; its size goes through RoundToInt32 but its origin
        // through TruncateToInt32.
        const RectT<float> box = mDescriptor->GetTextRect(float(width), float(height));
        mText->SetBoxSize(RoundToInt32(box.width), RoundToInt32(box.height));
        mTextOrigin = PointT<int32_t>(TruncateToInt32(box.x), TruncateToInt32(box.y));
    }
    // Layout as shown always returns 0, so SetSize answers true here.
    return Layout() >= 0;
}

int32_t LLook::Layout()
{
    // The look installs no stencil: the clip rectangles alone confine its drawing.
    mStencil = nullptr;
    return 0;
}

bool LLook::SetText(const WString& text)
{
    // Without text, true is answered and nothing is stored.
    return mText ? mText->SetText(text) : true;
}

bool LLook::SetFont(const RCPtr<LFont>& font)
{
    return mText ? mText->SetFont(font) : true;
}

void LLook::SetImage(const RCPtr<LBitmap>& bitmap, int32_t resizeType, bool replace)
{
    if (bitmap)
    {
        // The image part has no colorizer, alpha 1 and no mask. replace is stored only with a
        // non-null bitmap, and it has no effect once the part is removed.
        mImagePart = LVisualPart::Create(WString(), bitmap, resizeType, nullptr, 1.0f, nullptr);
        mImageReplacesClientPart = replace;
    }
    else
        mImagePart = nullptr;
}

std::vector<RectT<double>> LLook::GetPieces(const LRenderer& renderer, const RectRegion& updateRegion) const
{
    const PointT<double> origin = CurrentOrigin(renderer);
    ArrayBuffer<RectT<int32_t>> rects;
    // With no look region, the update region is used as is. Otherwise the look region is moved by
    // the truncated origin into the update region's coordinates and intersected with it.
    if (mLookRegion.IsEmpty())
        updateRegion.GetRects(rects);
    else
    {
        RectRegion region;
        region.Append(mLookRegion);
        region.Offset(TruncateToInt32(origin.x), TruncateToInt32(origin.y));
        region.Intersect(updateRegion);
        region.Normalize();
        region.GetRects(rects);
    }
    std::vector<RectT<double>> pieces;
    pieces.reserve(rects.GetCount());
    for (uint32_t i = 0; i < rects.GetCount(); ++i)
    {
        const RectT<int32_t>& rect = rects.GetAt(i);
        // Shifts back into look coordinates: origin (10, 20) and update rect (15, 25, 5, 5) give
        // piece (5, 5, 5, 5).
        pieces.emplace_back(rect.x - origin.x, rect.y - origin.y, rect.width, rect.height);
    }
    return pieces;
}

int32_t LLook::DrawNonClientParts(LRenderer& renderer, const RectRegion& updateRegion)
{
    int32_t result = 0;
    // Pieces are computed once and shared by all parts.
    const std::vector<RectT<double>> pieces = GetPieces(renderer, updateRegion);
    for (uint32_t i = 0; i < mNonClientParts.GetCount() && i < mNonClientRects.GetCount(); ++i)
    {
        const ConstRCPtr<LVisualPart>& part = mNonClientParts.GetAt(i);
        // A part the skin could not build is left out.
        if (!part)
            continue;
        const RectT<double> rect = ToDouble(mNonClientRects.GetAt(i));
        // The part rectangle is both the clipped area and the drawing frame, with no stencil; a
        // failing part sets result to 1 but the others still draw.
        ForEachPiece(renderer, pieces, rect, rect, nullptr,
                     [&]
                     {
                         if (ConstPointerCast(part)->Draw(renderer, DrawSize(rect.width, rect.height)) != 0)
                             result = 1;
                     });
    }
    return result;
}

int32_t LLook::DrawClientParts(LRenderer& renderer, const RectRegion& updateRegion)
{
    int32_t result = 0;
    const RectT<double> rect = ToDouble(mClientRect);
    const PointT<float> size = DrawSize(rect.width, rect.height);
    // An image that replaces the client part is drawn alone; otherwise it is drawn after, and so
    // over, the client part. Both are drawn at the client rectangle's size.
    const bool drawClient = mClientPart && !(mImagePart && mImageReplacesClientPart);
    // mStencil here is the one Layout left, which is null.
    ForEachPiece(renderer, GetPieces(renderer, updateRegion), rect, rect, mStencil,
                 [&]
                 {
                     if (drawClient && mClientPart->Draw(renderer, size) != 0)
                         result = 1;
                     if (mImagePart && mImagePart->Draw(renderer, size) != 0)
                         result = 1;
                 });
    return result;
}

int32_t LLook::DrawLabelText(LRenderer& renderer, const RectRegion& updateRegion, double offsetX,
                             double offsetY)
{
    // No text gives 1, while text with no foreground part draws nothing and gives 0.
    if (!mText)
        return 1;
    const RectT<double> textBox(mTextOrigin.x, mTextOrigin.y, mText->GetBoxWidth(), mText->GetBoxHeight());
    const RectT<double> frame(0, 0, mSize.x, mSize.y);
    // Pieces are clipped to the text box, while the drawing frame stays the whole look.
    ForEachPiece(renderer, GetPieces(renderer, updateRegion), textBox, frame, mStencil,
                 [&]
                 {
                     if (!mTextForegroundPart)
                         return;
                     if (mTextForegroundPart->GetBitmap())
                         ORB_THROW_DOMAIN_ERROR("Bitmap fill for text foreground part not yet implemented.");
                     const RCPtr<LColorizer>& colorizer = mTextForegroundPart->GetColorizer();
                     if (!colorizer)
                         return;
                     if (colorizer->GetKind() != LColorizer::kSolid)
                         ORB_THROW_DOMAIN_ERROR(
                             "Gradient fill for text foreground part not yet implemented.");
                     // A second clip to the text box alone; popInner pops it at the end of the
                     // lambda, before the piece's own clip.
                     renderer.PushClip(textBox, textBox, nullptr, true);
                     StatePop popInner(renderer);
                     const RGBAColor color =
                         RGBAColor::FromARGB(mTextForegroundPart->GetColorAtPoint(PointT<int32_t>(0, 0)));
                     const uint32_t count = mText->GetLineCount();
                     for (uint32_t line = 0; line < count; ++line)
                     {
                         const RectT<float> lineRect = mText->GetLineRect(line);
                         // Each line goes to its layout position minus the caller's offset,
                         // rounded; e.g. line x 12.4 with offsetX 2 draws at 10.
                         const PointT<int32_t> position(RoundToInt32(double(lineRect.x) - offsetX),
                                                        RoundToInt32(double(lineRect.y) - offsetY));
                         renderer.DrawText(mText->GetLines().GetAt(line), *mText->GetFont(), position, color);
                     }
                 });
    return 0;
}

uint32_t LLook::GetColorAtPoint(const PointT<int32_t>& point) const
{
    // Non-client parts are tested in array order, and the first colour with a non-zero top byte
    // wins.
    for (uint32_t i = 0; i < mNonClientParts.GetCount() && i < mNonClientRects.GetCount(); ++i)
    {
        const ConstRCPtr<LVisualPart>& part = mNonClientParts.GetAt(i);
        if (!part)
            continue;
        const RectT<int32_t>& rect = mNonClientRects.GetAt(i);
        // Offsets are subtracted in 64-bit before conversion to float, so a far point cannot
        // overflow int32.
        const uint32_t color = part->GetColorAtPoint(
            PointT<float>(float(int64_t(point.x) - rect.x), float(int64_t(point.y) - rect.y)),
            PointT<float>(float(rect.width), float(rect.height)));
        if ((color >> 24) != 0)
            return color;
    }
    const PointT<float> inClient(float(int64_t(point.x) - mClientRect.x),
                                 float(int64_t(point.y) - mClientRect.y));
    const PointT<float> clientSize(float(mClientRect.width), float(mClientRect.height));
    // The image is tested before the client part, matching its drawing over it. The client part's
    // colour is returned even when its top byte is zero.
    if (mImagePart)
    {
        const uint32_t color = mImagePart->GetColorAtPoint(inClient, clientSize);
        if ((color >> 24) != 0)
            return color;
    }
    return mClientPart ? mClientPart->GetColorAtPoint(inClient, clientSize) : kNoColorAtPoint;
}

} // namespace Orb
