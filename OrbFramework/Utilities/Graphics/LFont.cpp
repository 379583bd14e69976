/*
 * Keeps one shared LFont per face, size and style in a process-wide list that is never destroyed.
 * Get limits the request, searches the list and appends a new font only on a miss. Each new font
 * takes the next id, and the first metric query fills the metrics through the measuring renderer.
 * ReleaseInternalReferences is how a font leaves the list.
 */
#include "OrbFramework/Utilities/Graphics/LFont.h"

#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"

namespace Orb
{

namespace
{

// The font list, second of the render layer's globals (after the shared-bitmap map): built on first
// use and never destroyed. Fonts are appended and never reordered.
RCPtrArray<LFont>& FontList()
{
    static auto* list = new RCPtrArray<LFont>();
    return *list;
}

// The process-wide id counter: the first font gets 1.
int32_t gLastFontId = 0;

bool SameFace(const WString& a, const WString& b)
{
    // Equal handles skip the case-insensitive comparison.
    return a.GetHandle() == b.GetHandle() || a.CompareNoCase(b) == 0;
}

} // namespace

LFont::LFont(const WString& face, float size, int32_t style)
    : mFace(face), mSize(size), mStyle(style), mId(++gLastFontId)
{
}

float LFont::LimitSize(float size)
{
    // The negated comparison also sends NaN, for which every comparison is false, to the smallest
    // size. For example, 0.001 gives 1/64 and 2000 gives 1000.
    if (!(size > kSmallestSize))
        return kSmallestSize;
    return size < kLargestSize ? size : kLargestSize;
}

int32_t LFont::LimitStyle(int32_t style)
{
    // Bits beyond bold and italic are dropped: 7 gives 3.
    return style < 0 ? kRegular : style & (kBold | kItalic);
}

RCPtr<LFont> LFont::Get(const WString& face, float requestedSize, int32_t requestedStyle)
{
    const float size = LimitSize(requestedSize);
    const int32_t style = LimitStyle(requestedStyle);
    RCPtrArray<LFont>& list = FontList();
    // Searches from the newest font back. There is one font per key, so the first match is the
    // only one.
    for (uint32_t i = list.GetCount(); i > 0; --i)
    {
        const RCPtr<LFont>& font = list.GetAt(i - 1);
        if (font->mSize == size && font->mStyle == style && SameFace(font->mFace, face))
            return font;
    }
    RCPtr<LFont> font(new LFont(face, size, style));
    list.Append(font);
    return font;
}

uint32_t LFont::GetListCount()
{
    return FontList().GetCount();
}

void LFont::Measure()
{
    if (mHeight >= 0)
        return;
    // Holds a reference to the font while the renderer measures it.
    const RCPtr<LFont> self(this);
    const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
    if (renderer)
        renderer->GetFontMetrics(*this, mHeight, mAscent, mDescent);
}

int32_t LFont::GetHeight()
{
    Measure();
    return mHeight;
}

int32_t LFont::GetAscent()
{
    Measure();
    return mAscent;
}

int32_t LFont::GetDescent()
{
    Measure();
    return mDescent;
}

bool LFont::operator!=(const LFont& other) const
{
    if (mSize != other.mSize || mStyle != other.mStyle)
        return true;
    // Equal handles count as the same face; otherwise the faces are compared with case.
    return mFace.GetHandle() != other.mFace.GetHandle() && !(mFace == other.mFace);
}

int32_t LFont::ReleaseInternalReferences()
{
    RCPtrArray<LFont>& list = FontList();
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i).Get() == this)
        {
            list.Remove(i, 1);
            return 0;
        }
    return E_FAIL;
}

} // namespace Orb
