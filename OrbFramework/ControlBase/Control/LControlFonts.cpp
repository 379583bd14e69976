// Fonts: a control's font set directly, derived from a description (face, size, style) against its
// parent's or the application's default font, and re-derived down the tree when a parent's changes.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Look/Look.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"

namespace Orb
{

int32_t LControl::SetFont(const RCPtr<LFont>& font)
{
    if (!font)
        return E_INVALIDARG;
    const RCPtr<LControl> hold(this);
    for (uint32_t i = mLooks.GetCount(); i-- > 0;)
        if (const RCPtr<LLook>& look = mLooks.GetAt(i))
            look->SetFont(font);
    if (mFont && (mFont == font || !(*mFont != *font)))
        return 1;
    mFont = font;
    mFontNameInherited = mFontSizeInherited = mFontStyleInherited = false;
    OnFontChanged();
    for (uint32_t i = 0; i < mChildren.GetCount(); ++i)
        mChildren.GetAt(i)->ApplyParentFont();
    if (mApplyingDescriptor)
        return S_OK;
    UpdateLayout();
    InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), LayoutClipToParent());
    return S_OK;
}

int32_t LControl::SetFontFromDescription(const WString& face, float size, int32_t style, bool relative)
{
    RCPtr<LFont> base;
    if (mFontInheritsFromParent && mParent)
        base = mParent->mFont;
    else if (IFrameworkApp* app = App())
        base = app->GetDefaultFont();
    const bool nameInherited = face.IsEmpty();
    const bool sizeDerived = !(size > 0.0f) || mFontSizeIsRelative;
    const bool styleInherited = style == -1;
    WString resolvedFace = face;
    float resolvedSize = size;
    int32_t resolvedStyle = style;
    float factor = 1.0f;
    if (base)
    {
        if (nameInherited)
            resolvedFace = base->GetFace();
        if (sizeDerived)
        {
            factor = relative && size > 0.0f ? size : 1.0f;
            resolvedSize = base->GetSize() * factor;
        }
        if (styleInherited)
            resolvedStyle = base->GetStyle();
    }
    else if (sizeDerived)
    {
        factor = relative && size > 0.0f ? size : 1.0f;
    }
    // What is out of range is for the shared font list to limit (a style below -1 gives the regular
    // font); a base font without a face name gives fonts without one.
    RCPtr<LFont> font;
    if (base && resolvedFace == base->GetFace() && resolvedSize == base->GetSize() &&
        resolvedStyle == base->GetStyle())
        font = base;
    else if (base)
        font = LFont::Get(resolvedFace, resolvedSize, resolvedStyle);
    else if (!resolvedFace.IsEmpty() && resolvedSize > 0.0f && !styleInherited)
        font = LFont::Get(resolvedFace, resolvedSize, resolvedStyle); // nothing to inherit from
    if (!font)
        return E_FAIL;
    const int32_t result = SetFont(font);
    if (result >= 0)
    {
        mFontStyleInherited = styleInherited;
        mFontNameInherited = nameInherited;
        mFontSizeInherited = sizeDerived;
        mFontSizeIsRelative = relative;
        mRelativeSizeFactor = relative && size > 0.0f ? factor : 0.0f;
    }
    return result;
}

int32_t LControl::ApplyParentFont()
{
    if (!mFontInheritsFromParent || !(mFontNameInherited || mFontSizeInherited || mFontStyleInherited))
        return S_OK;
    const WString face = mFontNameInherited || !mFont ? WString() : mFont->GetFace();
    float size = 0.0f;
    if (mFontSizeInherited)
        size = mFontSizeIsRelative ? mRelativeSizeFactor : 0.0f;
    else if (mFont)
        size = mFont->GetSize();
    const int32_t style = mFontStyleInherited || !mFont ? -1 : mFont->GetStyle();
    SetFontFromDescription(face, size, style, mFontSizeInherited && mFontSizeIsRelative);
    return S_OK;
}

int32_t LControl::OnFontChanged()
{
    return S_OK;
}

} // namespace Orb
