// A text face (name, size in points, style bits 1 bold and 2 italic) with a process-wide id and line
// metrics measured once by the measuring renderer. Every face, size and style has one shared instance,
// handed out by Get from the process-wide font list.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LFont : public virtual LRefCountedObject
{
public:
    enum Style : int32_t
    {
        kRegular = 0,
        kBold = 1,
        kItalic = 2,
    };

    // Sizes are kept between these. Below the smallest the text engines' fixed-point sizes (1/64 pt)
    // become 0. The largest is a line taller than any screen (1000 pt are 1333 px at 96 dpi), far
    // below the sizes at which the engines' sizes or line heights times line counts overflow.
    static constexpr float kSmallestSize = 1.0f / 64.0f;
    static constexpr float kLargestSize = 1000.0f;
    // The size a font of that size gets: within the range above; not a number gives the smallest.
    static float LimitSize(float size);
    // The style a font of that style gets: its bold and italic bits (0..3); a negative one is regular.
    static int32_t LimitStyle(int32_t style);

    // The listed font of that face (compared without case), size and style, or a new listed one. The
    // first request decides the letter case the face keeps. Size and style are limited as above first
    // (they come from skins and system settings).
    static RCPtr<LFont> Get(const WString& face, float size, int32_t style);
    // How many fonts the list holds.
    static uint32_t GetListCount();

    // The cached metrics; the first call measures with the measuring renderer, and while there is none
    // the height stays -1 and the next call tries again.
    int32_t GetHeight();
    int32_t GetAscent();
    int32_t GetDescent();
    // Whether the metrics were measured.
    bool HasMetrics() const { return mHeight >= 0; }

    // Face compared case-sensitively, size exactly, style.
    bool operator!=(const LFont& other) const;

    const WString& GetFace() const { return mFace; }
    float GetSize() const { return mSize; }
    int32_t GetStyle() const { return mStyle; }
    int32_t GetUniqueID() const { return mId; }

    // Removes the font from the list: 0 when it was listed, else E_FAIL.
    int32_t ReleaseInternalReferences() override;

private:
    LFont(const WString& face, float size, int32_t style);
    void Measure();

    // Written by GetFontMetrics of the measuring renderer.
    int32_t mHeight = -1;
    int32_t mAscent = 0;
    int32_t mDescent = 0;

    WString mFace;
    float mSize;
    int32_t mStyle;
    int32_t mId;
};

} // namespace Orb
