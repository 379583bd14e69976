// One skin appearance of one control at one size: a look descriptor bound to pixel rectangles (client
// part, non-client parts, text box), drawn per update-region piece inside the caller's render pass.
#pragma once

#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"
#include "OrbFramework/ControlBase/VisualPart/VisualPart.h"
#include "OrbFramework/Renderer/LStencil.h"
#include "OrbFramework/Renderer/RectRegion.h"
#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Graphics/Bitmap.h"
#include "OrbFramework/Utilities/Graphics/LFontText.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"
#include "OrbFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <vector>

namespace Orb
{

class LRenderer;

class LLook : public virtual LRefCountedObject
{
public:
    LLook() = default;

    // wrap: the control's horizontal text overflow is "Wrap".
    static RCPtr<LLook> Create(const RCPtr<LLookDescriptor>& descriptor, bool wrap);

    int32_t SetDescriptor(const RCPtr<LLookDescriptor>& descriptor, bool wrap);
    // true when the size is already the stored one; else lays out and returns whether that succeeded.
    bool SetSize(const PointT<int32_t>& size);
    // Forwarded to the text layout; a look without text answers true.
    bool SetText(const WString& text);
    bool SetFont(const RCPtr<LFont>& font);
    // An extra part made from the bitmap, drawn over (or, with replace, instead of) the client part;
    // a null bitmap removes it.
    void SetImage(const RCPtr<LBitmap>& bitmap, int32_t resizeType, bool replace);
    // When not empty, the look draws only inside it.
    RectRegion& GetLookRegion() { return mLookRegion; }

    // Drawing, in the look's own coordinates within the caller's pass. The part operations return 1 when
    // a part's Draw returned non-zero; DrawLabelText returns 1 when the look has no text.
    virtual int32_t DrawNonClientParts(LRenderer& renderer, const RectRegion& updateRegion);
    virtual int32_t DrawClientParts(LRenderer& renderer, const RectRegion& updateRegion);
    virtual int32_t DrawLabelText(LRenderer& renderer, const RectRegion& updateRegion, double offsetX,
                                  double offsetY);
    // The packed colour of the first opaque part at the point; kNoColorAtPoint when none.
    uint32_t GetColorAtPoint(const PointT<int32_t>& point) const;

    const PointT<int32_t>& GetSize() const { return mSize; }
    const RectT<int32_t>& GetClientRect() const { return mClientRect; }
    const ArrayBuffer<RectT<int32_t>>& GetNonClientRects() const { return mNonClientRects; }
    const ConstRCPtrArray<LVisualPart>& GetNonClientParts() const { return mNonClientParts; }
    const RCPtr<LVisualPart>& GetClientPart() const { return mClientPart; }
    const RCPtr<LVisualPart>& GetImagePart() const { return mImagePart; }
    const RCPtr<LVisualPart>& GetTextForegroundPart() const { return mTextForegroundPart; }
    // Another part paints the text from now on (a label that takes its colour from its row's look).
    void SetTextForegroundPart(const RCPtr<LVisualPart>& part) { mTextForegroundPart = part; }
    const RCPtr<LFontText>& GetText() const { return mText; }
    const PointT<int32_t>& GetTextOrigin() const { return mTextOrigin; }
    const RCPtr<LLookDescriptor>& GetDescriptor() const { return mDescriptor; }

private:
    int32_t Layout();
    // The update region's rectangles (inside the look region when one is set) in look coordinates.
    std::vector<RectT<double>> GetPieces(const LRenderer& renderer, const RectRegion& updateRegion) const;

    RCPtr<LLookDescriptor> mDescriptor;
    RCPtr<LVisualPart> mTextForegroundPart;
    PointT<int32_t> mSize;
    RectT<int32_t> mClientRect;
    ArrayBuffer<RectT<int32_t>> mNonClientRects;
    ConstRCPtrArray<LVisualPart> mNonClientParts;
    RCPtr<LVisualPart> mClientPart;
    RCPtr<LVisualPart> mImagePart;
    bool mImageReplacesClientPart = false;
    RCPtr<LStencil> mStencil;
    RCPtr<LFontText> mText;
    PointT<int32_t> mTextOrigin;
    RectRegion mLookRegion;
};

} // namespace Orb
